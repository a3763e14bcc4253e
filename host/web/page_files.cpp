#include "host/web/page_files.h"

#include <stdexcept>

#include "host/host_files.h"
#include "host/png_reader.h"
#include "host/web/given_names.h"

namespace host::web {

PageFiles::PageFiles(std::filesystem::path folder)
    : folder_(std::move(folder)), pictures_(std::make_shared<PictureBook>()) {
  std::filesystem::create_directories(folder_);
}

std::string PageFiles::give(const std::string& name, const std::string& bytes, pc::DisplayImage image) {
  if (bytes.size() > kMaxPictureFileBytes) {
    throw std::invalid_argument("a picture file holds at most " + std::to_string(kMaxPictureFileBytes >> 20) + " MB");
  }
  if (image.width <= 0 || image.height <= 0 || image.width > kMostGivenPictureSide ||
      image.height > kMostGivenPictureSide || image.rgb.size() != size_t(image.width) * size_t(image.height)) {
    throw std::invalid_argument("a picture has 1 to " + std::to_string(kMostGivenPictureSide) + " dots each way");
  }
  std::string kept = hostFileName(name);
  writeHostFile(folder_ / kept, bytes);
  pictures_->add(bytes, std::move(image));
  return kept;
}

}  // namespace host::web
