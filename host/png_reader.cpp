#include "host/png_reader.h"

#include <vector>

#include "host/script.h"

#ifdef DUMPO_HAVE_PNG
#include <png.h>
#endif

namespace host {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
// Length, type and CRC around a chunk's data.
constexpr size_t kChunkFrame = 12;
constexpr size_t kHeaderLength = 13;
// PNG keeps chunk lengths below 2^31 so that readers may hold them in a
// signed 32-bit number.
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;

[[noreturn]] void refuse(const std::string& name, const std::string& reason) {
  throw ScriptError(name + ": " + reason);
}

uint32_t bigEndian32(std::string_view bytes, size_t at) {
  auto byte = [&](size_t i) { return uint32_t(uint8_t(bytes[at + i])); };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

std::string sizeText(uint32_t width, uint32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

struct Chunk {
  uint32_t length = 0;
  std::string_view type;
};

bool isChunkType(std::string_view type) {
  for (char ch : type) {
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) return false;
  }
  return true;
}

// "the chunk IDAT at byte 41"; a type of other bytes than letters is not
// repeated, so that the message stays text.
std::string chunkLabel(const Chunk& chunk, size_t at) {
  std::string type = isChunkType(chunk.type) ? std::string(chunk.type) + " " : "";
  return "the chunk " + type + "at byte " + std::to_string(at);
}

// The chunk that starts at `at`, once its frame and data are known to lie
// inside the file.
Chunk chunkAt(std::string_view bytes, size_t at, const std::string& name) {
  if (bytes.size() - at < kChunkFrame) {
    std::string end = "the file ends at byte " + std::to_string(bytes.size());
    if (at == bytes.size()) refuse(name, end + " without an IEND chunk");
    refuse(name, end + ", inside the chunk at byte " + std::to_string(at));
  }
  Chunk chunk{bigEndian32(bytes, at), bytes.substr(at + 4, 4)};
  if (chunk.length > kMaxChunkLength) {
    refuse(name, chunkLabel(chunk, at) + " claims " + std::to_string(chunk.length) +
                     " bytes, more than a PNG chunk may hold");
  }
  if (chunk.length > bytes.size() - at - kChunkFrame) {
    refuse(name, chunkLabel(chunk, at) + " claims " + std::to_string(chunk.length) +
                     " bytes and runs past the end of the file");
  }
  return chunk;
}

void refuseWrongSize(const std::string& name, PngSize size, const pc::ImageFormat& format) {
  if (size.width > uint32_t(kLargestScreenWidth) || size.height > uint32_t(kLargestScreenHeight)) {
    refuse(name, "a picture of " + sizeText(size.width, size.height) + " is larger than any screen (" +
                     sizeText(kLargestScreenWidth, kLargestScreenHeight) + ")");
  }
  if (size.width != uint32_t(format.width) || size.height != uint32_t(format.height)) {
    refuse(name, format.modeName + " needs a picture of " +
                     sizeText(uint32_t(format.width), uint32_t(format.height)) + ", not " +
                     sizeText(size.width, size.height));
  }
}

#ifdef DUMPO_HAVE_PNG

// libpng's simplified reader; the caller has checked the size, so the
// buffer is at most the largest screen's.
pc::DisplayImage decodePixels(std::string_view bytes, const std::string& name) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) refuse(name, png.message);
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    std::string reason = png.message;
    png_image_free(&png);
    refuse(name, reason);
  }
  pc::DisplayImage image;
  image.width = int(png.width);
  image.height = int(png.height);
  image.rgb.resize(size_t(image.width) * size_t(image.height));
  for (size_t i = 0; i < image.rgb.size(); ++i) {
    image.rgb[i] = uint32_t(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
  }
  return image;
}

#else

pc::DisplayImage decodePixels(std::string_view, const std::string& name) { refuse(name, "built without libpng"); }

#endif

}  // namespace

PngSize readPngHeader(std::string_view bytes, const std::string& name) {
  if (bytes.substr(0, kSignature.size()) != kSignature) refuse(name, "not a PNG file (no PNG signature)");
  Chunk header = chunkAt(bytes, kSignature.size(), name);
  if (header.type != "IHDR" || header.length != kHeaderLength) {
    refuse(name, "not a PNG file (it does not begin with an IHDR chunk of 13 bytes)");
  }
  size_t data = kSignature.size() + 8;  // past the chunk's length and type
  return PngSize{bigEndian32(bytes, data), bigEndian32(bytes, data + 4)};
}

void checkPngChunks(std::string_view bytes, const std::string& name) {
  size_t at = kSignature.size() + kChunkFrame + kHeaderLength;
  for (;;) {
    Chunk chunk = chunkAt(bytes, at, name);
    if (chunk.type == "IEND") return;
    at += kChunkFrame + chunk.length;
  }
}

pc::DisplayImage decodePng(std::string_view bytes, const std::string& name, const pc::ImageFormat& format) {
  refuseWrongSize(name, readPngHeader(bytes, name), format);
  checkPngChunks(bytes, name);
  return decodePixels(bytes, name);
}

}  // namespace host
