#include "host/web/plain_png.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace host::web {

namespace {

// ---- deflate with the fixed codes (block type 1) ----------------------

// Bits go out from the lowest of each byte up.
class BitWriter {
 public:
  void bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) put((value >> i) & 1);
  }
  // A Huffman code goes out from its highest bit down.
  void code(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) put((value >> i) & 1);
  }
  std::string take() {
    if (used_ > 0) out_ += char(pending_);
    return std::move(out_);
  }

 private:
  void put(uint32_t bit) {
    pending_ = uint8_t(pending_ | bit << used_);
    if (++used_ == 8) {
      out_ += char(pending_);
      pending_ = 0;
      used_ = 0;
    }
  }
  std::string out_;
  uint8_t pending_ = 0;
  int used_ = 0;
};

// The fixed literal/length code of a symbol 0..287.
void writeSymbol(BitWriter& out, int symbol) {
  if (symbol < 144) {
    out.code(uint32_t(0x30 + symbol), 8);
  } else if (symbol < 256) {
    out.code(uint32_t(0x190 + symbol - 144), 9);
  } else if (symbol < 280) {
    out.code(uint32_t(symbol - 256), 7);
  } else {
    out.code(uint32_t(0xC0 + symbol - 280), 8);
  }
}

struct LengthCode {
  int base;
  int extraBits;
};
// Length symbols 257..285.
constexpr std::array<LengthCode, 29> kLengthCodes = {{
    {3, 0},   {4, 0},   {5, 0},   {6, 0},   {7, 0},   {8, 0},   {9, 0},   {10, 0},  {11, 1},  {13, 1},
    {15, 1},  {17, 1},  {19, 2},  {23, 2},  {27, 2},  {31, 2},  {35, 3},  {43, 3},  {51, 3},  {59, 3},
    {67, 4},  {83, 4},  {99, 4},  {115, 4}, {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0},
}};
constexpr int kShortestRun = 3;
constexpr int kLongestRun = 258;

// A copy of the byte before, `length` times (distance 1: code 0, no
// extra bits).
void writeRun(BitWriter& out, int length) {
  size_t i = kLengthCodes.size() - 1;
  while (kLengthCodes[i].base > length) --i;
  writeSymbol(out, 257 + int(i));
  out.bits(uint32_t(length - kLengthCodes[i].base), kLengthCodes[i].extraBits);
  out.code(0, 5);
}

std::string deflateRuns(std::string_view data) {
  BitWriter out;
  out.bits(1, 1);  // the last block
  out.bits(1, 2);  // fixed codes
  size_t at = 0;
  while (at < data.size()) {
    writeSymbol(out, uint8_t(data[at]));
    size_t run = 0;
    while (at + 1 + run < data.size() && data[at + 1 + run] == data[at]) ++run;
    at += 1 + run;
    while (run >= size_t(kShortestRun)) {
      int length = int(std::min(run, size_t(kLongestRun)));
      writeRun(out, length);
      run -= size_t(length);
    }
    for (; run > 0; --run) writeSymbol(out, uint8_t(data[at - 1]));  // a run's tail too short to copy
  }
  writeSymbol(out, 256);
  return out.take();
}

uint32_t adler32(std::string_view data) {
  uint32_t a = 1, b = 0;
  for (char c : data) {
    a = (a + uint8_t(c)) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// ---- PNG chunks ---------------------------------------------------------

uint32_t crc32(std::string_view data) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : data) c = table[(c ^ uint8_t(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char(uint8_t(value >> shift));
}

void appendChunk(std::string& png, std::string_view type, std::string_view data) {
  appendBigEndian(png, uint32_t(data.size()));
  std::string typed = std::string(type) + std::string(data);
  png += typed;
  appendBigEndian(png, crc32(typed));
}

// ---- the picture's rows -------------------------------------------------

constexpr uint8_t kColourPalette = 3, kColourRgb = 2;
constexpr size_t kMostPaletteColours = 256;

struct Layout {
  uint8_t colourType = kColourRgb;
  int bitDepth = 8;
  std::vector<uint32_t> palette;      // in the order the colours first appear
  std::map<uint32_t, uint8_t> index;  // of each palette colour
};

Layout layoutOf(const pc::DisplayImage& image) {
  Layout layout;
  for (uint32_t rgb : image.rgb) {
    if (layout.index.count(rgb)) continue;
    if (layout.palette.size() == kMostPaletteColours) return Layout{};
    layout.index[rgb] = uint8_t(layout.palette.size());
    layout.palette.push_back(rgb);
  }
  layout.colourType = kColourPalette;
  size_t colours = layout.palette.size();
  layout.bitDepth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
  return layout;
}

std::string rowBytes(const pc::DisplayImage& image, const Layout& layout, int y) {
  const uint32_t* row = &image.rgb[size_t(y) * size_t(image.width)];
  std::string bytes;
  if (layout.colourType == kColourRgb) {
    for (int x = 0; x < image.width; ++x) {
      for (int shift = 16; shift >= 0; shift -= 8) bytes += char(uint8_t(row[x] >> shift));
    }
    return bytes;
  }
  int perByte = 8 / layout.bitDepth;
  bytes.assign(size_t((image.width + perByte - 1) / perByte), '\0');
  for (int x = 0; x < image.width; ++x) {
    int shift = 8 - layout.bitDepth * (x % perByte + 1);
    bytes[size_t(x / perByte)] = char(uint8_t(bytes[size_t(x / perByte)]) | layout.index.at(row[x]) << shift);
  }
  return bytes;
}

// How often a byte differs from the one before it: fewer changes, longer runs.
size_t changes(std::string_view bytes) {
  size_t n = 0;
  for (size_t i = 1; i < bytes.size(); ++i) n += bytes[i] != bytes[i - 1];
  return n;
}

constexpr char kFilterNone = 0, kFilterUp = 2;

// Every row with its filter byte: None, or Up where that gives fewer changes.
std::string filteredRows(const pc::DisplayImage& image, const Layout& layout) {
  std::string data, above;
  for (int y = 0; y < image.height; ++y) {
    std::string row = rowBytes(image, layout, y);
    std::string up = row;
    if (!above.empty()) {
      for (size_t i = 0; i < up.size(); ++i) up[i] = char(uint8_t(row[i] - above[i]));
    }
    bool useUp = !above.empty() && changes(up) < changes(row);
    data += useUp ? kFilterUp : kFilterNone;
    data += useUp ? up : row;
    above = std::move(row);
  }
  return data;
}

}  // namespace

std::string plainPng(const pc::DisplayImage& image) {
  Layout layout = layoutOf(image);
  std::string png = "\x89PNG\r\n\x1A\n";
  std::string header;
  appendBigEndian(header, uint32_t(image.width));
  appendBigEndian(header, uint32_t(image.height));
  header += char(layout.bitDepth);
  header += char(layout.colourType);
  header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  appendChunk(png, "IHDR", header);
  if (layout.colourType == kColourPalette) {
    std::string palette;
    for (uint32_t rgb : layout.palette) {
      for (int shift = 16; shift >= 0; shift -= 8) palette += char(uint8_t(rgb >> shift));
    }
    appendChunk(png, "PLTE", palette);
  }
  std::string rows = filteredRows(image, layout);
  std::string zlib = "\x78\x01" + deflateRuns(rows);
  appendBigEndian(zlib, adler32(rows));
  appendChunk(png, "IDAT", zlib);
  appendChunk(png, "IEND", "");
  return png;
}

}  // namespace host::web
