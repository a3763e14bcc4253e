// The files given to the page (a picture picked or dropped, or handed over
// by a script of the page), each with the dots the browser decoded from
// it: kept in a folder of the page's file system, which the session
// scripts pasted into the page read from, and in the picture book SHOW and
// load-image look pictures up in.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/web/picture_book.h"
#include "platform/video/display_image.h"

namespace host::web {

// The largest picture the page hands over, each way (16 M dots at most).
inline constexpr int kMostGivenPictureSide = 4096;

class PageFiles {
 public:
  explicit PageFiles(std::filesystem::path folder);

  // Keeps `bytes` as hostFileName(name) in the folder (a file given
  // earlier under that name is replaced) and their dots in the book; the
  // name kept. Throws std::invalid_argument for more bytes than a picture
  // file may hold, or dots that do not make a picture of at most
  // kMostGivenPictureSide each way.
  std::string give(const std::string& name, const std::string& bytes, pc::DisplayImage image);

  const std::filesystem::path& folder() const { return folder_; }
  std::shared_ptr<PictureBook> pictures() const { return pictures_; }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<PictureBook> pictures_;
};

}  // namespace host::web
