// The fast packing of printout pages: whatever packing a picture allows
// (grey, a palette, RGB), it reads back dot for dot as it was.
#include "host/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "host/host_files.h"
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

// The file writer is the encoder's bytes put into a file, in both packings.
TEST(PngEncoding, TheFileHoldsExactlyTheEncodedBytes) {
  const pc::DisplayImage image = test::patternImage(97, 31);
  const fs::path file = fs::temp_directory_path() / ("png-encoded-" + std::to_string(::getpid()) + ".png");
  for (PngPacking packing : {PngPacking::Small, PngPacking::Fast}) {
    SCOPED_TRACE(packing == PngPacking::Small ? "small" : "fast");
    const std::string bytes = encodePng(image, packing);
    ASSERT_EQ(bytes.substr(0, test::kPngSignature.size()), test::kPngSignature);
    writePng(file, image, packing);
    EXPECT_EQ(readHostFile(file), bytes);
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

// A full disk fails at the end of the file; a device in the file's place
// is never removed.
TEST(PngFastPacking, AFullDiskIsNamedAndTheDeviceStays) {
  for (PngPacking packing : {PngPacking::Small, PngPacking::Fast}) {
    try {
      writePng("/dev/full", test::patternImage(64, 64), packing);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "cannot write /dev/full: No space left on device");
    }
    EXPECT_TRUE(fs::exists("/dev/full"));
  }
}

}  // namespace
}  // namespace host
