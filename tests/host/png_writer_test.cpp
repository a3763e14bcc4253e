// The fast packing of printout pages: whatever packing a picture allows
// (grey, a palette, RGB), it reads back dot for dot as it was.
#include "host/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "tests/host/png_bytes.h"
#include "tests/png_read_back.h"

namespace host {
namespace {

namespace fs = std::filesystem;

pc::DisplayImage picture(int width, int height, uint32_t (*colourAt)(int x, int y)) {
  pc::DisplayImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.rgb.push_back(colourAt(x, y));
  }
  return image;
}

TEST(PngFastPacking, EveryPackingReadsBackAsItWas) {
  struct Case {
    const char* name;
    pc::DisplayImage image;
  } cases[] = {
      {"white paper", picture(40, 30, [](int, int) { return 0xFFFFFFu; })},
      {"grey levels", picture(300, 7, [](int x, int) { return uint32_t(x & 0xFF) * 0x010101u; })},
      {"256 colours: a palette", picture(256, 3, [](int x, int y) { return uint32_t(x) << 16 | uint32_t(y); })},
      {"257 colours: RGB", picture(257, 3, [](int x, int y) { return uint32_t(x) << 8 | uint32_t(y); })},
      {"a pattern of many colours", test::patternImage(123, 45)},
      {"one dot", picture(1, 1, [](int, int) { return 0x123456u; })},
  };
  const fs::path file = fs::temp_directory_path() / ("png-fast-" + std::to_string(::getpid()) + ".png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writePng(file, c.image, PngPacking::Fast);
    pc::DisplayImage back = pc::test::readPngFile(file);
    EXPECT_EQ(back.width, c.image.width);
    EXPECT_EQ(back.height, c.image.height);
    EXPECT_EQ(back.rgb, c.image.rgb);
  }
  fs::remove(file);
}

TEST(PngFastPacking, AFileThatCannotBeMadeIsNamedWithTheReason) {
  const fs::path file = fs::temp_directory_path() / "no-such-folder-for-png" / "page.png";
  try {
    writePng(file, picture(2, 2, [](int, int) { return 0u; }), PngPacking::Fast);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write " + file.string() + ": No such file or directory");
  }
}

}  // namespace
}  // namespace host
