// Screens in the shape the monitor showed them: 640 x 480 from any screen,
// each output pixel the dot under its centre; save-screen ... aspect.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/monitor_shape.h"
#include "host/script.h"
#include "host/session.h"
#include "tests/png_read_back.h"

namespace host {
namespace {

// A picture whose every pixel says where it is: x in the high bits, y low.
pc::DisplayImage numbered(int width, int height) {
  pc::DisplayImage image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.rgb.push_back(uint32_t(x) << 12 | uint32_t(y));
  }
  return image;
}

TEST(MonitorShape, EveryScreenFillsTheSame4To3Picture) {
  struct Case {
    int width, height;
  } cases[] = {{640, 200}, {640, 350}, {720, 348}, {720, 350}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
    pc::DisplayImage shaped = toMonitorShape(numbered(k.width, k.height));
    ASSERT_EQ(shaped.width, 640);
    ASSERT_EQ(shaped.height, 480);
    EXPECT_EQ(shaped.rgb.front(), 0u) << "the top left dot stays top left";
    EXPECT_EQ(shaped.rgb.back(), uint32_t(k.width - 1) << 12 | uint32_t(k.height - 1)) << "and the bottom right";
    // Row 240 of 480 shows the dot row under its centre.
    uint32_t middle = shaped.rgb[240 * 640];
    EXPECT_EQ(int(middle & 0xFFF), (2 * 240 + 1) * k.height / 960);
  }
}

TEST(MonitorShape, SaveScreenAspectWritesTheShapedPicture) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / ("monitor_shape_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "out");
  ParseResult parsed = parseScriptChecked("adapter cga\nmode 6\nsave-screen a.png aspect\nsave-screen b.png\n");
  std::ostringstream transcript, errors;
  {
    Session session(SessionOptions{dir, dir / "out", std::nullopt}, transcript);
    ASSERT_EQ(session.run(parsed.commands, errors), 0) << errors.str();
  }
  pc::DisplayImage shaped = pc::test::readPngFile(dir / "out" / "a.png");
  pc::DisplayImage plain = pc::test::readPngFile(dir / "out" / "b.png");
  EXPECT_EQ(shaped.width, 640);
  EXPECT_EQ(shaped.height, 480);
  EXPECT_EQ(plain.height, 200);
  EXPECT_EQ(shaped.rgb, toMonitorShape(plain).rgb);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace host
