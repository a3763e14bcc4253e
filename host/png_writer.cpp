#include "host/png_writer.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef DUMPO_HAVE_PNG
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#endif

namespace host {

#ifdef DUMPO_HAVE_PNG

namespace {

void writeSmall(const std::filesystem::path& file, const pc::DisplayImage& image) {
  std::vector<uint8_t> bytes;
  bytes.reserve(image.rgb.size() * 3);
  for (uint32_t c : image.rgb) {
    bytes.push_back(uint8_t(c >> 16));
    bytes.push_back(uint8_t(c >> 8));
    bytes.push_back(uint8_t(c));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&png, file.string().c_str(), 0, bytes.data(), 0, nullptr)) {
    std::string reason = png.message;
    png_image_free(&png);
    throw std::runtime_error("cannot write " + file.string() + ": " + reason);
  }
}

// The colours of a picture, as far as a palette holds them: an open
// hash table of 1024 places for at most 256 colours, so that a lookup
// stays a probe or two. Colour 0xFFFFFFFF marks an empty place.
class ColourTable {
 public:
  static constexpr size_t kMostColours = 256;

  ColourTable() : places_(kPlaces, kEmpty) {}

  // The palette index of `rgb`, entered when new; -1 once the palette
  // would take more than 256 colours.
  int indexOf(uint32_t rgb) {
    if (rgb == lastColour_) return lastIndex_;
    size_t at = (rgb * 2654435761u) >> 22;
    while (places_[at] != kEmpty && colours_[places_[at]] != rgb) at = (at + 1) % kPlaces;
    if (places_[at] == kEmpty) {
      if (colours_.size() == kMostColours) return -1;
      places_[at] = uint16_t(colours_.size());
      colours_.push_back(rgb);
    }
    lastColour_ = rgb;
    lastIndex_ = places_[at];
    return lastIndex_;
  }
  const std::vector<uint32_t>& colours() const { return colours_; }

 private:
  static constexpr size_t kPlaces = 1024;
  static constexpr uint16_t kEmpty = 0xFFFF;
  std::vector<uint16_t> places_;
  std::vector<uint32_t> colours_;
  uint32_t lastColour_ = 0xFFFFFFFF;
  int lastIndex_ = -1;
};

bool isGrey(uint32_t c) { return (c >> 16 & 0xFF) == (c & 0xFF) && (c >> 8 & 0xFF) == (c & 0xFF); }

// The picture's rows in the packing a page allows: grey where every dot is
// grey, else palette indices where 256 colours suffice, else RGB.
struct PackedRows {
  int colourType = PNG_COLOR_TYPE_RGB;
  std::vector<png_color> palette;
  std::vector<uint8_t> bytes;
  size_t rowBytes = 0;
};

// Runs are followed eight dots at a time, a test the compiler turns into
// a few vector instructions.
constexpr size_t kRunBlock = 8;
bool sameColour(const uint32_t* dots, uint32_t colour) {
  uint32_t differ = 0;
  for (size_t k = 0; k < kRunBlock; ++k) differ |= dots[k] ^ colour;
  return differ == 0;
}

PackedRows pack(const pc::DisplayImage& image) {
  PackedRows packed;
  bool grey = true;
  for (uint32_t c : image.rgb) {
    if (!isGrey(c)) {
      grey = false;
      break;
    }
  }
  if (grey) {
    packed.colourType = PNG_COLOR_TYPE_GRAY;
    packed.rowBytes = size_t(image.width);
    packed.bytes.resize(image.rgb.size());
    for (size_t i = 0; i < image.rgb.size(); ++i) packed.bytes[i] = uint8_t(image.rgb[i]);
    return packed;
  }
  ColourTable table;
  packed.bytes.resize(image.rgb.size());
  // A page is long runs of paper and of ink: one lookup a run.
  const uint32_t* dots = image.rgb.data();
  const size_t count = image.rgb.size();
  size_t i = 0;
  while (i < count) {
    const uint32_t colour = dots[i];
    int index = table.indexOf(colour);
    if (index < 0) break;
    size_t end = i + 1;
    while (end + kRunBlock <= count && sameColour(dots + end, colour)) end += kRunBlock;
    while (end < count && dots[end] == colour) ++end;
    std::memset(packed.bytes.data() + i, index, end - i);
    i = end;
  }
  if (i == count) {
    packed.colourType = PNG_COLOR_TYPE_PALETTE;
    packed.rowBytes = size_t(image.width);
    for (uint32_t c : table.colours()) packed.palette.push_back({uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    return packed;
  }
  packed.rowBytes = size_t(image.width) * 3;
  packed.bytes.resize(image.rgb.size() * 3);
  for (size_t k = 0; k < image.rgb.size(); ++k) {
    uint32_t c = image.rgb[k];
    packed.bytes[3 * k] = uint8_t(c >> 16);
    packed.bytes[3 * k + 1] = uint8_t(c >> 8);
    packed.bytes[3 * k + 2] = uint8_t(c);
  }
  return packed;
}

constexpr int kFastestZlibLevel = 1;
// zlib's Z_RLE: paper is long runs of one colour, and matching only runs
// packs them smaller than the default search at the same speed.
constexpr int kRunLengthStrategy = 3;

void keepMessage(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  *reason = message;
  longjmp(png_jmpbuf(png), 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng's own encoder, which returns here by longjmp on an error: only
// trivially destructible objects live in this frame.
bool encode(std::FILE* out, int width, int height, const PackedRows& rows, std::string* reason) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, reason, keepMessage, ignoreWarning);
  if (!png) {
    *reason = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (reason->empty()) *reason = "out of memory";
    return false;
  }
  png_init_io(png, out);
  png_set_compression_level(png, kFastestZlibLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_strategy(png, kRunLengthStrategy);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, rows.colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  if (rows.colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, rows.palette.data(), int(rows.palette.size()));
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rows.bytes.data() + size_t(y) * rows.rowBytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

void writeFast(const std::filesystem::path& file, const pc::DisplayImage& image) {
  const PackedRows rows = pack(image);
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
  std::string reason;
  bool written = encode(out, image.width, image.height, rows, &reason);
  if (std::fclose(out) != 0 && written) {
    written = false;
    reason = std::strerror(errno);
  }
  if (!written) throw std::runtime_error("cannot write " + file.string() + ": " + reason);
}

}  // namespace

void writePng(const std::filesystem::path& file, const pc::DisplayImage& image, PngPacking packing) {
  if (packing == PngPacking::Fast) {
    writeFast(file, image);
  } else {
    writeSmall(file, image);
  }
}

#else

void writePng(const std::filesystem::path& file, const pc::DisplayImage&, PngPacking) {
  throw std::runtime_error("cannot write " + file.string() + ": built without libpng");
}

#endif

}  // namespace host
