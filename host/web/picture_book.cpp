#include "host/web/picture_book.h"

#include <algorithm>

#include "host/sample_files.h"

namespace host::web {

namespace {

// The sample pictures among the drive's sample files, by name.
struct SamplePicture {
  const char* name;
  pc::DisplayImage (*image)();
};
constexpr SamplePicture kSamplePictures[] = {{"CGA.PNG", cgaSamplePicture}, {"EGA.PNG", egaSamplePicture}};

}  // namespace

PictureBook::PictureBook() {
  for (const SampleFile& sample : sampleFiles()) {
    for (const SamplePicture& picture : kSamplePictures) {
      if (sample.name == picture.name) pictures_[sample.content] = Entry{picture.image(), 0};
    }
  }
}

void PictureBook::add(std::string bytes, pc::DisplayImage image) {
  std::lock_guard lock(mutex_);
  auto known = pictures_.find(bytes);
  if (known != pictures_.end() && known->second.added == 0) return;  // a sample stays as it is
  pictures_[std::move(bytes)] = Entry{std::move(image), nextAdded_++};
  size_t given = size_t(std::count_if(pictures_.begin(), pictures_.end(), [](const auto& p) { return p.second.added; }));
  if (given <= kMostPictures) return;
  auto oldest = pictures_.end();
  for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
    if (it->second.added && (oldest == pictures_.end() || it->second.added < oldest->second.added)) oldest = it;
  }
  pictures_.erase(oldest);
}

std::optional<pc::DisplayImage> PictureBook::find(std::string_view bytes) const {
  std::lock_guard lock(mutex_);
  auto it = pictures_.find(bytes);
  if (it == pictures_.end()) return std::nullopt;
  return it->second.image;
}

pc::programs::PictureDecoder decoderOf(std::shared_ptr<const PictureBook> book) {
  pc::programs::PictureDecoder decoder;
  decoder.size = [book](std::string_view bytes) -> std::optional<pc::programs::PictureSize> {
    std::optional<pc::DisplayImage> image = book->find(bytes);
    if (!image) return std::nullopt;
    return pc::programs::PictureSize{image->width, image->height};
  };
  decoder.pixels = [book](std::string_view bytes, pc::programs::PictureSize size) -> std::optional<pc::DisplayImage> {
    std::optional<pc::DisplayImage> image = book->find(bytes);
    if (!image || image->width != size.width || image->height != size.height) return std::nullopt;
    return image;
  };
  return decoder;
}

}  // namespace host::web
