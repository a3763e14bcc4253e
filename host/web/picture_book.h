// The pictures the page decoded: the browser reads PNG (and JPEG, GIF...),
// the core compiled for the page links no decoder, so each file the page
// was given is kept with the dots the browser found in it. SHOW and
// load-image look a file up by its bytes: a file shows as the picture
// decoded from exactly those bytes, whatever its name or folder, and bytes
// the page never decoded are no picture. The drive's sample pictures are
// in the book from the start.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/programs/picture_decoder.h"
#include "platform/video/display_image.h"

namespace host::web {

class PictureBook {
 public:
  // Pictures given besides the samples; the oldest goes when one more comes.
  static constexpr size_t kMostPictures = 8;

  PictureBook();

  void add(std::string bytes, pc::DisplayImage image);
  std::optional<pc::DisplayImage> find(std::string_view bytes) const;

 private:
  struct Entry {
    pc::DisplayImage image;
    uint64_t added = 0;  // 0: a sample, kept for good
  };
  // SHOW runs on the PC's thread while the page adds pictures.
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> pictures_;
  uint64_t nextAdded_ = 1;
};

// SHOW's and load-image's decoder, reading `book`.
pc::programs::PictureDecoder decoderOf(std::shared_ptr<const PictureBook> book);

}  // namespace host::web
