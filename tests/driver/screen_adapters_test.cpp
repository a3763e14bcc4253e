// Screen access against the simulated adapters and video BIOS: Hercules
// detection on the card's own timing, and direct pixel access that agrees
// with the BIOS in every graphics format.
#include "driver/screen/access.h"
#include "platform/video/video_system.h"
#include "screen_fixture.h"

namespace dumpo::screen_test {
namespace {

// A PC with just the display adapters and the video BIOS, and a driver.
class ScreenOnAdapters : public ::testing::Test {
 protected:
  void powerOn(std::vector<pc::AdapterKind> adapters) {
    video = std::make_unique<pc::VideoSystem>(m, pc::VideoConfig{adapters});
    video->powerOn();
    m.setVector(0x08, m.registerRomRoutine([this](pc::Regs&) { m.out(0x20, 0x20); }));
    loadImageScreen(ctx);
  }
  void setMode(uint8_t mode) {
    pc::Regs r;
    r.ax = mode;
    m.intr(0x10, r);
  }
  uint8_t biosReadPixel(uint16_t x, uint16_t y, uint8_t page = 0) {
    pc::Regs r;
    r.ax = 0x0D00;
    r.setBh(page);
    r.cx = x;
    r.dx = y;
    m.intr(0x10, r);
    return r.al();
  }
  void biosWritePixel(uint16_t x, uint16_t y, uint8_t value, uint8_t page = 0) {
    pc::Regs r;
    r.ax = uint16_t(0x0C00 | value);
    r.setBh(page);
    r.cx = x;
    r.dx = y;
    m.intr(0x10, r);
  }

  pc::Machine m;
  std::unique_ptr<pc::VideoSystem> video;
  DriverContext ctx = loadDriverImage(m, kProfile24H, 0x1000);
};

TEST_F(ScreenOnAdapters, HerculesCardIsCalibratedAndTellsGraphicsFromText) {
  powerOn({pc::AdapterKind::Hgc});
  ASSERT_TRUE(calibrateHercules(ctx));
  uint16_t text = ctx.get(dv::herculesTextTiming);
  EXPECT_EQ(ctx.get(dv::herculesGraphicsTiming), text - text / 51);

  const std::pair<int, bool> screens[] = {{-1, false}, {0, true}, {1, true}, {-1, false}};
  for (auto [graphicsPage, graphics] : screens) {
    video->setHercules(graphics, graphics ? graphicsPage : 0);
    EXPECT_EQ(herculesGraphicsShown(ctx), graphics) << "graphics page " << graphicsPage;
  }
}

TEST_F(ScreenOnAdapters, MonochromeDisplayAdapterIsNoHerculesCard) {
  powerOn({pc::AdapterKind::Mda});
  EXPECT_FALSE(retraceToggles(ctx));
  EXPECT_FALSE(separateUpperVideoMemory(ctx));
  EXPECT_FALSE(calibrateHercules(ctx));
}

struct FormatCase {
  pc::AdapterKind adapter;
  uint8_t mode;
  uint16_t width, height;
  uint8_t colours;
  uint8_t page;
};

// Pixel by pixel over a few lines at the top and bottom of the screen:
// what the BIOS wrote the driver reads, and what the driver writes the
// BIOS reads.
TEST_F(ScreenOnAdapters, DirectPixelsAgreeWithTheBios) {
  const FormatCase cases[] = {
      {pc::AdapterKind::Cga, 4, 320, 200, 4, 0},        {pc::AdapterKind::Cga, 6, 640, 200, 2, 0},
      {pc::AdapterKind::Ega64, 5, 320, 200, 4, 0},      {pc::AdapterKind::Ega64, 0x0D, 320, 200, 16, 0},
      {pc::AdapterKind::Ega64, 0x0D, 320, 200, 16, 1},  {pc::AdapterKind::Ega64, 0x0E, 640, 200, 16, 1},
      {pc::AdapterKind::Ega64, 0x10, 640, 350, 16, 1},  {pc::AdapterKind::EgaMono, 0x0F, 640, 350, 4, 0},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " page " << int(c.page));
    powerOn({c.adapter});
    setMode(c.mode);
    ctx.set(dv::mode, c.mode);
    ctx.set(dv::page, c.page);
    ctx.set(dv::directScreen, 1);
    ctx.set(dv::egaActive, 0);
    deriveGeometry(ctx);
    const uint16_t lines[] = {0, 1, 2, 3, uint16_t(c.height - 2), uint16_t(c.height - 1)};
    for (uint16_t y : lines) {
      for (uint16_t x = 0; x < c.width; ++x) {
        uint8_t value = uint8_t((x * 7 + y * 3) % c.colours);
        biosWritePixel(x, y, value, c.page);
        ASSERT_EQ(readPixel(ctx, x, y), value) << "BIOS wrote (" << x << ", " << y << ")";
        uint8_t other = uint8_t((value + 1) % c.colours);
        writePixel(ctx, x, y, other);
        ASSERT_EQ(biosReadPixel(x, y, c.page), other) << "driver wrote (" << x << ", " << y << ")";
      }
    }
  }
}

TEST_F(ScreenOnAdapters, HerculesPixelsLandWhereTheCardShowsThem) {
  powerOn({pc::AdapterKind::Hgc});
  video->setHercules(true, 1);
  ctx.set(dv::mode, 0x12);
  ctx.set(dv::page, 1);
  deriveGeometry(ctx);
  const uint16_t lastByte = 0x8000 + 0x6000 + 90 * 86 + 89;
  m.write8(0xB000, lastByte, 0x00);
  writePixel(ctx, 719, 347, 1);
  EXPECT_EQ(m.read8(0xB000, lastByte), 0x01);
  EXPECT_EQ(readPixel(ctx, 719, 347), 1);
  EXPECT_EQ(readPixel(ctx, 718, 347), 0);
  // The card's second page is what page 1 of the driver addresses.
  EXPECT_EQ(m.read8(0xB800, lastByte - 0x8000), 0x01);
}

}  // namespace
}  // namespace dumpo::screen_test
