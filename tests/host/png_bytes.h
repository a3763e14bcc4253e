// PNG files built byte by byte: a header that claims what the test needs,
// chunks of any length, with correct CRCs so that only the claim is wrong.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/host_files.h"
#include "platform/video/display_image.h"
#include "host/png_writer.h"

namespace host::test {

inline const std::string kPngSignature("\x89PNG\r\n\x1A\n", 8);

inline std::string bigEndian32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline uint32_t crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (char c : bytes) {
    crc ^= uint8_t(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A chunk whose length field says `length` (its data's own size unless
// given), with the CRC of its type and data.
inline std::string chunk(const std::string& type, const std::string& data, int64_t length = -1) {
  uint32_t field = length < 0 ? uint32_t(data.size()) : uint32_t(length);
  return bigEndian32(field) + type + data + bigEndian32(crc32(type + data));
}

// 8-bit RGB, no interlace.
inline std::string ihdr(uint32_t width, uint32_t height) {
  return chunk("IHDR", bigEndian32(width) + bigEndian32(height) + std::string("\x08\x02\x00\x00\x00", 5));
}

inline std::string iend() { return chunk("IEND", ""); }

// A whole file that claims width x height and holds a few bytes of data.
inline std::string claimingPng(uint32_t width, uint32_t height) {
  return kPngSignature + ihdr(width, height) + chunk("IDAT", std::string("\x78\x9C\x63\x00\x00\x00\x01\x00\x01", 9)) +
         iend();
}

// A real picture as libpng writes it, for the cases that must decode. The
// scratch file is the process's own: ctest runs tests side by side.
inline std::string encodedPng(const pc::DisplayImage& image) {
  std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("png_bytes_" + std::to_string(::getpid()) + ".png");
  host::writePng(scratch, image);
  std::string bytes = readHostFile(scratch).value_or("");
  std::filesystem::remove(scratch);
  return bytes;
}

// A test pattern in which every dot's colour depends on where it is.
inline pc::DisplayImage patternImage(int width, int height) {
  pc::DisplayImage image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.rgb.push_back(uint32_t((x * 7) << 16 | (y * 3) << 8 | ((x + y) & 255)) & 0xFFFFFF);
    }
  }
  return image;
}

}  // namespace host::test
