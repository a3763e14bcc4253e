#include "host/live/live_save.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <system_error>

#include <unistd.h>

#include "host/host_files.h"
#include "host/live/live_printers.h"
#include "host/message_text.h"
#include "host/png_writer.h"
#include "host/printout.h"

namespace host::live {

namespace fs = std::filesystem;

namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Anything there, even a dangling link, keeps its name.
bool present(const fs::path& file) {
  std::error_code ec;
  return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

// Written beside its name, then linked to it: a file that took the name in
// the meantime stays, and no half-written picture is ever under it.
// False when the name was taken.
bool writeUnder(const fs::path& file, const pc::DisplayImage& picture) {
  const fs::path partial =
      file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".part");
  std::error_code ignored;
  try {
    writePng(partial, picture, PngPacking::Fast);
  } catch (...) {
    fs::remove(partial, ignored);
    throw;
  }
  std::error_code linked;
  fs::create_hard_link(partial, file, linked);
  if (linked && linked != std::errc::file_exists) {
    // A folder without hard links: the name was free a moment ago.
    linked.clear();
    fs::rename(partial, file, linked);
  }
  fs::remove(partial, ignored);
  if (linked == std::errc::file_exists) return false;
  if (linked) throw std::runtime_error("cannot write " + file.string() + ": " + linked.message());
  return true;
}

}  // namespace

std::optional<fs::path> freePrintoutName(const fs::path& outDir, pc::PortName port, const std::vector<fs::path>& kept) {
  const std::string stem = lowerCase(portName(port)) + "-printout-";
  for (int n = 1; n <= kMostSavedPrintouts; ++n) {
    fs::path file = outDir / (stem + std::to_string(n) + ".png");
    bool isKept = std::any_of(kept.begin(), kept.end(), [&](const fs::path& k) { return isSameFile(k, file); });
    if (!present(file) && !isKept) return file;
  }
  return std::nullopt;
}

std::string savePrintoutIn(const fs::path& outDir, pc::PortName port, std::string_view bytes, int pins,
                           const std::vector<fs::path>& kept) {
  std::string message;
  try {
    PrintoutOptions options;
    options.pins = pins;
    pc::DisplayImage paper = drawPrintout(bytes, options);
    std::optional<fs::path> file = freePrintoutName(outDir, port, kept);
    while (file && !writeUnder(*file, paper)) file = freePrintoutName(outDir, port, kept);
    if (!file) {
      message = "cannot save " + portName(port) + "'s printout: " + std::to_string(kMostSavedPrintouts) +
                " saved ones are there already";
    } else {
      message = "saved " + file->string();
    }
  } catch (const std::exception& e) {
    message = "cannot save " + portName(port) + "'s printout: " + e.what();
  }
  return printableMessage(message);
}

}  // namespace host::live
