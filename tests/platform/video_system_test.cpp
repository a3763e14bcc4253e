// What the host sees of the display: screen lines, pictures, loaded images.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/png_file.h"
#include "tests/platform/video_fixture.h"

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
  EXPECT_EQ(pc.m.read16(0x0410) & 0x30, 0x20);
  EXPECT_EQ(pc.m.read8(0x0449), 3);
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
      {"ega-color text", {K::EgaColor}, 3, 640, 200},
      {"ega-64 text", {K::Ega64}, 3, 640, 350},
      {"ega-64 10h", {K::Ega64}, 0x10, 640, 350},
      {"ega 0Dh", {K::EgaColor}, 0x0D, 640, 200},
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
    pc.video->savePng(file);
    DisplayImage image = readPng(file);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
  }
}

TEST(VideoSavePng, TextCellsInTheAdaptersColours) {
  VideoPc pc({K::Cga});
  pc.int10(0x0200, 0, 0, 0x1800);  // the cursor out of the way, on row 24
  putText(pc.m, 0xB8000, "\xDB ", 0x1E);  // full block: yellow on blue
  auto file = tempFile("cells.png");
  pc.video->savePng(file);
  DisplayImage image = readPng(file);
  EXPECT_EQ(image.rgb[0], 0xFFFF55u);
  EXPECT_EQ(image.rgb[8 + 3 * 640], 0x0000AAu);
  // The cursor: lines 6-7 of its cell, in the cell's foreground colour.
  EXPECT_EQ(image.rgb[size_t((24 * 8 + 7) * 640)], 0xAAAAAAu);
  EXPECT_EQ(image.rgb[size_t((24 * 8 + 5) * 640)], 0x000000u);

  VideoPc mono({K::Mda});
  mono.int10(0x0200, 0, 0, 0x1800);
  // Bright; C0h-DFh continue into the ninth dot, other characters do not.
  putText(mono.m, 0xB0000, "\xDB\xC4\xB1", 0x0F);
  mono.video->savePng(file);
  image = readPng(file);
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
  EXPECT_EQ(pc.m.read8(0x0449), 7);
  auto file = tempFile("hgc.png");
  pc.video->savePng(file);
  DisplayImage image = readPng(file);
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
  auto file = tempFile("load.png");
  writePng(file, image);
  pc.video->loadImage(file);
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
  writePng(file, image);
  ega.video->loadImage(file);
  EXPECT_EQ(ega.int10(0x0D00, 0, 2, 1).al(), 6);
}

TEST(VideoLoadImage, RefusesWrongSizesTextModesAndMissingFiles) {
  VideoPc pc({K::Cga});
  DisplayImage image;
  image.width = 640;
  image.height = 200;
  image.rgb.assign(640 * 200, 0);
  auto file = tempFile("wrong.png");
  writePng(file, image);
  EXPECT_THROW(pc.video->loadImage(file), std::runtime_error);  // text mode
  pc.int10(0x0004);
  try {
    pc.video->loadImage(file);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("320 x 200"), std::string::npos) << e.what();
  }
  EXPECT_EQ(pc.m.read8(0xB8000), 0);  // nothing loaded
  EXPECT_THROW(pc.video->loadImage(tempFile("missing.png")), std::runtime_error);
}

}  // namespace
}  // namespace pc
