// What the host sees of the display: screen lines, pictures, loaded images.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/png_writer.h"
#include "platform/guest/bios_data.h"
#include "tests/platform/video_fixture.h"
#include "tests/png_read_back.h"

namespace pc {
namespace {

using test::VideoPc;
using K = AdapterKind;

std::filesystem::path tempFile(const std::string& name) {
  return std::filesystem::path(::testing::TempDir()) / ("video_" + name);
}

void putText(Machine& m, uint32_t address, const std::string& bytes, uint8_t attr) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    m.write8(uint32_t(address + 2 * i), uint8_t(bytes[i]));
    m.write8(uint32_t(address + 2 * i + 1), attr);
  }
}

TEST(VideoScreenLines, ShowTheActivePageAsUtf8WithoutTrailingBlanks) {
  VideoPc pc({K::Cga});
  putText(pc.m, 0xB8000, std::string("Gr\x81\xE1" "e\x00x\x10  ", 10), 0x07);
  auto lines = pc.video->screenLines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "Grüße x►");
  EXPECT_EQ(lines[1], "");

  putText(pc.m, 0xB9000 + 160, "page 1", 0x07);
  pc.int10(0x0501);
  lines = pc.video->screenLines();
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "page 1");
}

TEST(VideoScreenLines, FollowTheActiveDisplay) {
  VideoPc pc({K::Mda, K::Cga});
  putText(pc.m, 0xB0000, "mono", 0x07);
  putText(pc.m, 0xB8000, "color", 0x07);
  EXPECT_EQ(pc.video->screenLines()[0], "mono");
  pc.video->setActiveDisplay(false);
  EXPECT_EQ(bda::biosData(pc.m).get(bda::kEquipment) & 0x30, 0x20);
  EXPECT_EQ(bda::biosData(pc.m).get(bda::kVideoMode), 3);
  putText(pc.m, 0xB8000, "color", 0x07);  // the mode set cleared it
  EXPECT_EQ(pc.video->screenLines()[0], "color");
  VideoPc cgaOnly({K::Cga});
  EXPECT_THROW(cgaOnly.video->setActiveDisplay(true), std::runtime_error);
}

struct PictureCase {
  std::string name;
  std::vector<K> adapters;
  int mode;  // -1: the power-on mode; 0x11: Hercules graphics
  int width, height;
};

TEST(VideoSavePng, HasOnePixelPerDisplayDot) {
  const PictureCase cases[] = {
      {"mda text", {K::Mda}, -1, 720, 350},
      {"hgc graphics", {K::Hgc}, 0x11, 720, 348},
      {"cga 80 columns", {K::Cga}, 3, 640, 200},
      {"cga 40 columns", {K::Cga}, 1, 640, 200},
      {"cga 320 x 200", {K::Cga}, 4, 640, 200},
      {"ega-color text", {K::EgaColour}, 3, 640, 200},
      {"ega-64 text", {K::Ega64}, 3, 640, 350},
      {"ega-64 10h", {K::Ega64}, 0x10, 640, 350},
      {"ega 0Dh", {K::EgaColour}, 0x0D, 640, 200},
      {"ega-mono 0Fh", {K::EgaMono}, 0x0F, 640, 350},
      {"ega-mono text", {K::EgaMono}, 7, 720, 350},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VideoPc pc(c.adapters);
    if (c.mode == 0x11) {
      pc.video->setHercules(true, 0);
    } else if (c.mode >= 0) {
      pc.int10(uint16_t(c.mode));
    }
    auto file = tempFile("size.png");
    host::writePng(file, pc.video->displayImage());
    DisplayImage image = test::readPngFile(file);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
  }
}

TEST(VideoSavePng, TextCellsInTheAdaptersColours) {
  VideoPc pc({K::Cga});
  pc.int10(0x0200, 0, 0, 0x1800);  // the cursor out of the way, on row 24
  putText(pc.m, 0xB8000, "\xDB ", 0x1E);  // full block: yellow on blue
  auto file = tempFile("cells.png");
  host::writePng(file, pc.video->displayImage());
  DisplayImage image = test::readPngFile(file);
  EXPECT_EQ(image.rgb[0], 0xFFFF55u);
  EXPECT_EQ(image.rgb[8 + 3 * 640], 0x0000AAu);
  // The cursor: lines 6-7 of its cell, in the cell's foreground colour.
  EXPECT_EQ(image.rgb[size_t((24 * 8 + 7) * 640)], 0xAAAAAAu);
  EXPECT_EQ(image.rgb[size_t((24 * 8 + 5) * 640)], 0x000000u);

  VideoPc mono({K::Mda});
  mono.int10(0x0200, 0, 0, 0x1800);
  // Bright; C0h-DFh continue into the ninth dot, other characters do not.
  putText(mono.m, 0xB0000, "\xDB\xC4\xB1", 0x0F);
  host::writePng(file, mono.video->displayImage());
  image = test::readPngFile(file);
  EXPECT_EQ(image.rgb[0], 0x55FF55u);
  EXPECT_EQ(image.rgb[8], 0x55FF55u);
  for (int r = 0; r < 14; ++r) EXPECT_EQ(image.rgb[size_t(r * 720 + 26)], 0x000000u) << r;
  uint8_t lineRow = 0;
  while (lineRow < 14 && image.rgb[size_t(lineRow * 720 + 9)] == 0) ++lineRow;
  ASSERT_LT(lineRow, 14);
  EXPECT_EQ(image.rgb[size_t(lineRow * 720 + 17)], 0x55FF55u);
}

TEST(VideoSavePng, HerculesShowsThePageItWasSwitchedTo) {
  VideoPc pc({K::Hgc});
  pc.video->setHercules(true, 1);
  pc.m.write8(0xB8000, 0x80);  // page 1, line 0, first dot
  EXPECT_EQ(bda::biosData(pc.m).get(bda::kVideoMode), 7);
  auto file = tempFile("hgc.png");
  host::writePng(file, pc.video->displayImage());
  DisplayImage image = test::readPngFile(file);
  EXPECT_NE(image.rgb[0], 0u);
  EXPECT_EQ(image.rgb[1], 0u);
}

TEST(VideoLoadImage, EveryPixelBecomesTheNearestColourOfTheMode) {
  VideoPc pc({K::Cga});
  pc.int10(0x0004);  // palette 1: black, cyan, magenta, white
  DisplayImage image;
  image.width = 320;
  image.height = 200;
  image.rgb.assign(320 * 200, 0x000000);
  image.rgb[0] = 0x55FFFF;       // near cyan
  image.rgb[1] = 0xA000B0;       // near magenta
  image.rgb[320 * 5 + 7] = 0xFFFFFF;
  pc.video->loadImage(image);
  EXPECT_EQ(pc.int10(0x0D00, 0, 0, 0).al(), 1);
  EXPECT_EQ(pc.int10(0x0D00, 0, 1, 0).al(), 2);
  EXPECT_EQ(pc.int10(0x0D00, 0, 7, 5).al(), 3);
  EXPECT_EQ(pc.int10(0x0D00, 0, 8, 5).al(), 0);

  VideoPc ega({K::Ega64});
  ega.int10(0x0010);
  image.width = 640;
  image.height = 350;
  image.rgb.assign(640 * 350, 0x000000);
  image.rgb[640 + 2] = 0xAA5500;  // brown: palette register 6 holds 14h
  ega.video->loadImage(image);
  EXPECT_EQ(ega.int10(0x0D00, 0, 2, 1).al(), 6);
}

// The planar modes take a picture eight pixels at a time: every pixel
// reads back as the BIOS would have written it, on the active page only.
TEST(VideoLoadImage, PlanarModesTakeEveryPixelOnTheActivePage) {
  struct Case {
    uint16_t mode;
    uint8_t page;
    int width, height;
  };
  for (Case c : {Case{0x10, 0, 640, 350}, Case{0x0D, 1, 320, 200}}) {
    SCOPED_TRACE(c.mode);
    VideoPc pc({K::Ega64});
    pc.m.cli();  // this PC has no timer routine, and the reads take ticks
    pc.int10(c.mode);
    pc.int10(uint16_t(0x0500 | c.page));
    DisplayImage image;
    image.width = c.width;
    image.height = c.height;
    auto colour = [](int x, int y) { return (x * 7 + y * 3 + x / 5) % 16; };
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) image.rgb.push_back(rgbOf16(colour(x, y)));
    }
    pc.video->loadImage(image);
    int wrong = 0;
    for (int y = 0; y < c.height; y += 3) {
      for (int x = 0; x < c.width; ++x) {
        uint16_t bx = uint16_t(c.page << 8);
        if (pc.int10(0x0D00, bx, uint16_t(x), uint16_t(y)).al() != colour(x, y)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    if (c.page != 0) {
      EXPECT_EQ(pc.int10(0x0D00, 0, 9, 4).al(), 0) << "the other page stays as it was";
    }
  }
}

TEST(VideoLoadImage, HerculesGraphicsTakesThePictureIntoTheShownPage) {
  VideoPc pc({K::Hgc});
  pc.video->setHercules(true, 1);
  DisplayImage image;
  image.width = 720;
  image.height = 348;
  image.rgb.assign(720 * 348, 0x000000);
  image.rgb[0] = 0xFFFFFF;
  image.rgb[720 + 9] = 0xAAAAAA;  // row 1 lies in the second 8 KB bank
  uint8_t pageZero = pc.m.read8(0xB0000);
  pc.video->loadImage(image);
  EXPECT_EQ(pc.m.read8(0xB8000), 0x80);
  EXPECT_EQ(pc.m.read8(0xB8000 + 0x2000 + 1), 0x40);
  EXPECT_EQ(pc.m.read8(0xB0000), pageZero) << "page 0 is not shown";
}

// What load-image asks of the display before it decodes a picture.
TEST(VideoImageFormat, IsTheShownGraphicsSizeAndNothingInText) {
  struct Case {
    const char* name;
    std::vector<K> adapters;
    int mode;  // -1: the power-on mode; 0x11: Hercules graphics
    std::optional<ImageFormat> format;
  } cases[] = {
      {"cga text", {K::Cga}, -1, std::nullopt},
      {"cga 4", {K::Cga}, 4, ImageFormat{"mode 4", 320, 200}},
      {"cga 6", {K::Cga}, 6, ImageFormat{"mode 6", 640, 200}},
      {"ega 0Dh", {K::EgaColour}, 0x0D, ImageFormat{"mode 13", 320, 200}},
      {"ega-64 10h", {K::Ega64}, 0x10, ImageFormat{"mode 16", 640, 350}},
      {"ega-mono 0Fh", {K::EgaMono}, 0x0F, ImageFormat{"mode 15", 640, 350}},
      {"mda text", {K::Mda}, -1, std::nullopt},
      {"hgc text", {K::Hgc}, -1, std::nullopt},
      {"hgc graphics", {K::Hgc}, 0x11, ImageFormat{"Hercules graphics", 720, 348}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VideoPc pc(c.adapters);
    if (c.mode == 0x11) {
      pc.video->setHercules(true, 0);
    } else if (c.mode >= 0) {
      pc.int10(uint16_t(c.mode));
    }
    std::optional<ImageFormat> format = pc.video->imageFormat();
    ASSERT_EQ(format.has_value(), c.format.has_value());
    if (!format) continue;
    EXPECT_EQ(format->modeName, c.format->modeName);
    EXPECT_EQ(format->width, c.format->width);
    EXPECT_EQ(format->height, c.format->height);
  }
}

TEST(VideoLoadImage, RefusesWrongSizesAndTextModes) {
  VideoPc pc({K::Cga});
  DisplayImage image;
  image.width = 640;
  image.height = 200;
  image.rgb.assign(640 * 200, 0xFFFFFF);
  EXPECT_THROW(pc.video->loadImage(image), std::runtime_error);  // text mode
  pc.int10(0x0004);
  try {
    pc.video->loadImage(image);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("320 x 200"), std::string::npos) << e.what();
  }
  // The size it claims, with pixels missing.
  image.width = 320;
  image.rgb.resize(100);
  EXPECT_THROW(pc.video->loadImage(image), std::runtime_error);
  EXPECT_EQ(pc.m.read8(0xB8000), 0);  // nothing loaded
}

// The live view's blink: the cursor and blinking characters shown or not;
// save-screen's picture is the phase with both shown.
TEST(VideoDisplayPhase, TheCursorAndBlinkingCharactersFollowThePhase) {
  VideoPc pc(VideoConfig{{AdapterKind::Cga}});
  pc.int10(0x0003);
  pc.int10(0x0200, 0, 0, 0x0000);         // cursor at the top left
  pc.int10(0x0941, 0x0087, 1);            // a blinking "A" there
  pc.int10(0x0200, 0, 0, 0x0005);         // the cursor moved away, row 0 column 5
  DisplayImage shown = pc.video->displayImage();
  auto inked = [](const DisplayImage& image, int x0, int y0) {
    int dots = 0;
    for (int y = y0; y < y0 + 8; ++y) {
      for (int x = x0; x < x0 + 8; ++x) dots += image.rgb[size_t(y * image.width + x)] != 0;
    }
    return dots;
  };
  struct Case {
    DisplayPhase phase;
    bool letter, cursor;
  } cases[] = {{{true, true}, true, true}, {{false, true}, true, false}, {{true, false}, false, true},
               {{false, false}, false, false}};
  for (const Case& k : cases) {
    DisplayImage image = pc.video->displayImage(k.phase);
    EXPECT_EQ(inked(image, 0, 0) > 0, k.letter) << k.phase.cursorOn << k.phase.blinkingOn;
    EXPECT_EQ(inked(image, 5 * 8, 0) > 0, k.cursor) << k.phase.cursorOn << k.phase.blinkingOn;
  }
  EXPECT_EQ(shown.rgb, pc.video->displayImage(DisplayPhase{true, true}).rgb);
}

}  // namespace
}  // namespace pc
