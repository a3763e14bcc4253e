// The load-image decoder: a PNG's header and chunk lengths are checked
// before libpng sees the file, so a file that lies about its size costs
// nothing; a picture of the screen's size keeps its pixels.
#include "host/png_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "host/script.h"
#include "tests/host/png_bytes.h"

namespace host {
namespace {

using namespace test;

const pc::ImageFormat kMode4{"mode 4", 320, 200};
const pc::ImageFormat kHercules{"Hercules graphics", 720, 348};

std::string failureOf(const std::string& bytes, const pc::ImageFormat& format) {
  try {
    decodePng(bytes, "pic.png", format);
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "";
}

TEST(PngReaderRefusals, NameTheFileAndTheFaultBeforeDecoding) {
  const std::string header = kPngSignature + ihdr(320, 200);  // IHDR ends at byte 33
  const std::string idat = chunk("IDAT", "0123456789");
  struct Case {
    const char* name;
    std::string bytes;
    pc::ImageFormat format;
    std::string message;
  } cases[] = {
      {"a header far larger than any screen", claimingPng(37000, 37000), kMode4,
       "pic.png: a picture of 37000 x 37000 is larger than any screen (720 x 350)"},
      {"just wider than any screen", claimingPng(721, 200), kMode4,
       "pic.png: a picture of 721 x 200 is larger than any screen (720 x 350)"},
      {"another mode's size", claimingPng(640, 200), kMode4,
       "pic.png: mode 4 needs a picture of 320 x 200, not 640 x 200"},
      {"the MDA text size on Hercules graphics", claimingPng(720, 350), kHercules,
       "pic.png: Hercules graphics needs a picture of 720 x 348, not 720 x 350"},
      {"an empty file", "", kMode4, "pic.png: not a PNG file (no PNG signature)"},
      {"a GIF", "GIF89a\x01\x00\x01\x00", kMode4, "pic.png: not a PNG file (no PNG signature)"},
      {"another chunk first", kPngSignature + chunk("tEXt", "a\0b") + ihdr(320, 200) + iend(), kMode4,
       "pic.png: not a PNG file (it does not begin with an IHDR chunk of 13 bytes)"},
      {"IHDR of the wrong length", kPngSignature + chunk("IHDR", std::string(14, '\0')) + iend(), kMode4,
       "pic.png: not a PNG file (it does not begin with an IHDR chunk of 13 bytes)"},
      {"the file ends inside IHDR", header.substr(0, 15), kMode4,
       "pic.png: the file ends at byte 15, inside the chunk at byte 8"},
      {"IHDR claims more than the file holds", kPngSignature + chunk("IHDR", "", 0x1000), kMode4,
       "pic.png: the chunk IHDR at byte 8 claims 4096 bytes and runs past the end of the file"},
      {"a chunk runs past the end", header + chunk("IDAT", "0123456789", 1000) + iend(), kMode4,
       "pic.png: the chunk IDAT at byte 33 claims 1000 bytes and runs past the end of the file"},
      {"a chunk length of 2^31", header + chunk("IDAT", "", 0x80000000) + iend(), kMode4,
       "pic.png: the chunk IDAT at byte 33 claims 2147483648 bytes, more than a PNG chunk may hold"},
      {"a chunk length of 2^32 - 1", header + idat + chunk("IDAT", "", 0xFFFFFFFF) + iend(), kMode4,
       "pic.png: the chunk IDAT at byte 55 claims 4294967295 bytes, more than a PNG chunk may hold"},
      {"a chunk type of other bytes than letters is not repeated", header + chunk("\x01\xFF\x02\n", "", 99), kMode4,
       "pic.png: the chunk at byte 33 claims 99 bytes and runs past the end of the file"},
      {"the file ends after a chunk", header + idat, kMode4, "pic.png: the file ends at byte 55 without an IEND chunk"},
      {"the file ends inside a chunk's frame", header + idat + std::string(3, '\0'), kMode4,
       "pic.png: the file ends at byte 58, inside the chunk at byte 55"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf(c.bytes, c.format), c.message);
  }
}

TEST(PngReaderRefusals, WhatLibpngRefusesIsAScriptErrorNamingTheFile) {
  std::string good = encodedPng(patternImage(320, 200));
  ASSERT_GT(good.size(), 100u);
  std::string badCrc = good;
  badCrc[29] = char(badCrc[29] ^ 1);  // the IHDR CRC
  std::string badData = kPngSignature + ihdr(320, 200) + chunk("IDAT", std::string(40, '\x55')) + iend();
  std::string noData = kPngSignature + ihdr(320, 200) + iend();
  for (const std::string* bytes : {&badCrc, &badData, &noData}) {
    std::string message = failureOf(*bytes, kMode4);
    EXPECT_EQ(message.rfind("pic.png: ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("pic.png: ").size()) << "a reason";
  }
}

TEST(PngReaderDecode, APictureOfTheScreensSizeKeepsItsPixels) {
  const pc::ImageFormat formats[] = {kMode4, {"mode 16", 640, 350}, kHercules};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.modeName);
    pc::DisplayImage image = patternImage(format.width, format.height);
    std::string bytes = encodedPng(image);
    // Bytes after IEND are not part of the picture.
    pc::DisplayImage decoded = decodePng(bytes + "trailing", "pic.png", format);
    EXPECT_EQ(decoded.width, format.width);
    EXPECT_EQ(decoded.height, format.height);
    EXPECT_EQ(decoded.rgb, image.rgb);
  }
}

}  // namespace
}  // namespace host
