#include "host/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#ifdef DUMPO_HAVE_PNG
#include <png.h>

#include <csetjmp>
#include <new>
#endif

namespace host {

#ifdef DUMPO_HAVE_PNG

namespace {

// The pixels as libpng's simplified writer takes them, and its image.
std::vector<uint8_t> rgbBytes(const pc::DisplayImage& image) {
  std::vector<uint8_t> bytes;
  bytes.reserve(image.rgb.size() * 3);
  for (uint32_t c : image.rgb) {
    bytes.push_back(uint8_t(c >> 16));
    bytes.push_back(uint8_t(c >> 8));
    bytes.push_back(uint8_t(c));
  }
  return bytes;
}

png_image simpleImage(const pc::DisplayImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(image.width);
  png.height = png_uint_32(image.height);
  png.format = PNG_FORMAT_RGB;
  return png;
}

[[noreturn]] void failSimple(png_image& png, const std::string& prefix) {
  std::string reason = png.message;
  png_image_free(&png);
  throw std::runtime_error(prefix + reason);
}

// libpng's simplified writer with its defaults, into a buffer of the
// largest size the picture can take.
std::string encodeSmall(const pc::DisplayImage& image) {
  const std::vector<uint8_t> bytes = rgbBytes(image);
  png_image png = simpleImage(image);
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::string encoded(size, '\0');
  if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, bytes.data(), 0, nullptr)) failSimple(png, "");
  encoded.resize(size);
  return encoded;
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

// The string that libpng writes into is the caller's: the error is raised
// outside the handler, as libpng leaves by longjmp.
void appendBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// libpng's own encoder, which returns here by longjmp on an error: only
// trivially destructible objects live in this frame.
bool encode(std::string* out, int width, int height, const PackedRows& rows, std::string* reason) {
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
  png_set_write_fn(png, out, appendBytes, flushNothing);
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

std::string encodeFast(const pc::DisplayImage& image) {
  const PackedRows rows = pack(image);
  std::string encoded;
  std::string reason;
  if (!encode(&encoded, image.width, image.height, rows, &reason)) throw std::runtime_error(reason);
  return encoded;
}

}  // namespace

std::string encodePng(const pc::DisplayImage& image, PngPacking packing) {
  return packing == PngPacking::Fast ? encodeFast(image) : encodeSmall(image);
}

#else

std::string encodePng(const pc::DisplayImage&, PngPacking) { throw std::runtime_error("built without libpng"); }

#endif

namespace {

// A file that fails half-way is removed, as it holds no picture; a device
// or a pipe in its place is left alone (libpng's own file writer would
// remove whatever stands under the name, /dev/full included).
[[noreturn]] void failWriting(const std::filesystem::path& file, int error) {
  std::error_code ignored;
  if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
  throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(error));
}

}  // namespace

void writePng(const std::filesystem::path& file, const pc::DisplayImage& image, PngPacking packing) {
  std::string bytes;
  try {
    bytes = encodePng(image, packing);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("cannot write " + file.string() + ": " + e.what());
  }
  std::FILE* out = std::fopen(file.string().c_str(), "wb");
  if (!out) throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const int writeError = errno;
  if (!written) {
    std::fclose(out);
    failWriting(file, writeError);
  }
  if (std::fclose(out) != 0) failWriting(file, errno);
}

}  // namespace host
