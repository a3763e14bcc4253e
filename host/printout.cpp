#include "host/printout.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "host/png_writer.h"
#include "host/printout_escp.h"
#include "host/printout_head.h"
#include "host/printout_paper.h"
#include "host/printout_pdf.h"

namespace host {

namespace fs = std::filesystem;

namespace {

struct Printer {
  const PinProfile& profile;
  const PaperFormat& paper;
};

Printer checkedPrinter(const PrintoutOptions& options) {
  const PinProfile* profile = pinProfile(options.pins);
  if (!profile) {
    throw std::runtime_error("printout: a printer has 24 or 9 pins, not " + std::to_string(options.pins));
  }
  if (options.maxPages < 1) {
    throw std::runtime_error("printout: the page limit must be at least 1, not " +
                             std::to_string(options.maxPages));
  }
  const PaperFormat* paper = paperFormat(options.paper);
  if (!paper) throw std::runtime_error("printout: the paper is " + paperNames() + ", not " + options.paper);
  if (!isPrintoutResolution(options.dpi)) {
    throw std::runtime_error("printout: the resolution is " + printoutResolutions() + " dpi, not " +
                             std::to_string(options.dpi));
  }
  return {*profile, *paper};
}

Paper blankPaper(const PrintoutOptions& options) {
  Printer printer = checkedPrinter(options);
  return Paper(printer.paper, options.dpi, options.maxPages, [](pc::DisplayImage&&) {});
}

// Prints the stream; each sheet goes to `sink` once the head has left it.
// Returns the count of sheets.
int print(std::string_view bytes, const PrintoutOptions& options, Paper::SheetSink sink) {
  Printer printer = checkedPrinter(options);
  Paper paper(printer.paper, options.dpi, options.maxPages, std::move(sink));
  PrintHead head(printer.profile, paper);
  interpretEscP(bytes, head);
  return paper.finish();
}

// Beside the target, so that the rename stays on one file system; unique
// per process and call, so that two renderings never share one.
fs::path temporaryBeside(const fs::path& file) {
  static std::atomic<unsigned> serial{0};
  return file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "-" +
                               std::to_string(serial++) + ".part");
}

// The reason of a writer's message, whose file name would be the
// temporary one: the user asked for `file`.
std::string writeFailure(const fs::path& file, const fs::path& temporary, const std::exception& e) {
  std::string message = e.what();
  const std::string prefix = "cannot write " + temporary.string() + ": ";
  if (message.compare(0, prefix.size(), prefix) == 0) message.erase(0, prefix.size());
  return "cannot write " + file.string() + ": " + message;
}

void moveInPlace(const fs::path& temporary, const fs::path& file) {
  std::error_code renamed;
  fs::rename(temporary, file, renamed);
  if (renamed) throw std::runtime_error("cannot write " + file.string() + ": " + renamed.message());
}

// A picture left at the target would be an earlier run's, taken for this
// one's; a folder there is not a picture and stays.
void removeEarlierPicture(const fs::path& file) {
  std::error_code ignored;
  fs::file_status status = fs::symlink_status(file, ignored);
  if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(file, ignored);
}

bool isPdfName(const fs::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".pdf";
}

// The pages of an earlier run under the names this run's pages take, and
// those it leaves over (NAME-1... beside a single NAME.png, NAME-N past
// the count): a mix of two runs would pass for one.
void removeEarlierPages(const fs::path& file, int from) {
  for (int page = from; fs::exists(fs::symlink_status(printoutPageFile(file, page))); ++page) {
    removeEarlierPicture(printoutPageFile(file, page));
  }
}

// Each sheet into a temporary PNG of its own as soon as it is done, so that
// a long printout at 720 dpi holds one sheet at a time.
class PngPages {
 public:
  explicit PngPages(const fs::path& file) : file_(file) {}
  ~PngPages() {
    std::error_code ignored;
    for (const fs::path& t : temporaries_) fs::remove(t, ignored);
  }

  Paper::SheetSink sink() {
    return [this](pc::DisplayImage&& sheet) {
      temporaries_.push_back(temporaryBeside(printoutPageFile(file_, int(temporaries_.size()) + 1)));
      try {
        writePng(temporaries_.back(), sheet, PngPacking::Fast);
      } catch (const std::exception& e) {
        throw std::runtime_error(writeFailure(file_, temporaries_.back(), e));
      }
    };
  }

  std::vector<fs::path> putInPlace() {
    std::vector<fs::path> files;
    if (temporaries_.size() == 1) {
      files.push_back(file_);
      removeEarlierPages(file_, 1);
    } else {
      for (size_t i = 0; i < temporaries_.size(); ++i) files.push_back(printoutPageFile(file_, int(i) + 1));
      removeEarlierPicture(file_);
      removeEarlierPages(file_, int(temporaries_.size()) + 1);
    }
    for (size_t i = 0; i < files.size(); ++i) moveInPlace(temporaries_[i], files[i]);
    temporaries_.clear();
    return files;
  }

 private:
  fs::path file_;
  std::vector<fs::path> temporaries_;
};

std::vector<fs::path> renderPngPages(std::string_view bytes, const PrintoutOptions& options, const fs::path& file) {
  PngPages pages(file);
  print(bytes, options, pages.sink());
  return pages.putInPlace();
}

std::vector<fs::path> renderPdf(std::string_view bytes, const PrintoutOptions& options, const fs::path& file) {
  const PaperFormat& paper = checkedPrinter(options).paper;
  const fs::path temporary = temporaryBeside(file);
  try {
    PdfPages pdf(temporary, file, paper.widthInches, paper.lengthInches);
    print(bytes, options, [&pdf](pc::DisplayImage&& sheet) { pdf.add(std::move(sheet)); });
    pdf.close();
    moveInPlace(temporary, file);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
  return {file};
}

}  // namespace

fs::path printoutPageFile(const fs::path& file, int page) {
  return file.parent_path() / (file.stem().string() + "-" + std::to_string(page) + file.extension().string());
}

int pageWidthDots(const PrintoutOptions& options) { return blankPaper(options).widthDots(); }

int pageHeightDots(const PrintoutOptions& options) { return blankPaper(options).sheetDots(); }

pc::DisplayImage drawPrintout(std::string_view bytes, const PrintoutOptions& options) {
  PaperPicture picture;
  print(bytes, options, picture.sink());
  return picture.take();
}

std::vector<fs::path> renderPrintout(std::string_view bytes, const PrintoutOptions& options, const fs::path& file) {
  try {
    return isPdfName(file) ? renderPdf(bytes, options, file) : renderPngPages(bytes, options, file);
  } catch (...) {
    removeEarlierPicture(file);
    if (!isPdfName(file)) removeEarlierPages(file, 1);
    throw;
  }
}

void renderPrintoutPicture(std::string_view bytes, const PrintoutOptions& options, const fs::path& png) {
  const fs::path temporary = temporaryBeside(png);
  try {
    const pc::DisplayImage picture = drawPrintout(bytes, options);
    try {
      writePng(temporary, picture, PngPacking::Fast);
    } catch (const std::exception& e) {
      throw std::runtime_error(writeFailure(png, temporary, e));
    }
    moveInPlace(temporary, png);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    removeEarlierPicture(png);
    throw;
  }
}

}  // namespace host
