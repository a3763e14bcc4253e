// DIR [name] [/W] [/P]: the entries of a folder of drive C: through the
// DOS folder search, with the header, the sizes, dates and times and the
// free space, as a German DOS 3.3 lists them.
#include <vector>

#include "platform/dos/dos_names.h"
#include "platform/dos/shell_calls.h"
#include "platform/dos/shell_commands.h"
#include "platform/dos/shell_paths.h"
#include "platform/dos/shell_text.h"

namespace pc::dos::shell {

namespace {

constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrLabel = 0x08;
constexpr size_t kLinesBeforePause = 23;
constexpr size_t kHeaderLines = 4;
constexpr size_t kWideColumns = 5;

constexpr std::string_view kNoLabel = " Datentr\x84ger in Laufwerk C hat keinen Namen\r\n";
constexpr std::string_view kLabelIs = " Datentr\x84ger in Laufwerk C ist ";
constexpr std::string_view kFolderOf = " Verzeichnis von  ";

struct DirRequest {
  std::string searchName;    // as the user gave it, "C:" taken off
  bool wide = false;   // /W
  bool paged = false;  // /P
};

struct Listing {
  std::string folder;  // for the search: "" (current), rooted or relative
  std::string pattern;
};

// The words behind DIR: one name at most, and the switches /W and /P
// (also written without a blank, "DIR/W").
std::optional<DirRequest> parseRequest(const guest::DosClient& dos, std::string_view rest) {
  DirRequest request;
  bool named = false;
  size_t i = 0;
  while (i < rest.size()) {
    if (isBlank(rest[i])) {
      ++i;
    } else if (rest[i] == '/') {
      char option = i + 1 < rest.size() ? char(rest[i + 1] | 0x20) : '\0';
      if (option != 'w' && option != 'p') {
        dos.writeText(1, kBadParameter);
        return std::nullopt;
      }
      (option == 'w' ? request.wide : request.paged) = true;
      i += 2;
    } else {
      size_t end = i;
      while (end < rest.size() && !isBlank(rest[end]) && rest[end] != '/') ++end;
      if (named) {
        dos.writeText(1, kTooManyParameters);
        return std::nullopt;
      }
      named = true;
      request.searchName = std::string(rest.substr(i, end - i));
      i = end;
    }
  }
  if (request.searchName.size() >= 2 && request.searchName[1] == ':') {
    if ((request.searchName[0] | 0x20) != 'c') {
      dos.writeText(1, kBadDrive);
      return std::nullopt;
    }
    request.searchName.erase(0, 2);
  }
  return request;
}

bool isFolder(const guest::DosClient& dos, const std::string& name) {
  if (name == "\\") return true;
  guest::DosAnswer a = dos.attributes(name);
  return a.ok && (a.value & kAttrDirectory);
}

// A folder alone lists all of it; a name without an extension stands for
// all its extensions ("DIR FOO" is "DIR FOO.*").
std::optional<Listing> listingOf(const guest::DosClient& dos, const std::string& searchName) {
  std::string current = dos.currentDirectory();
  bool wildcards = searchName.find_first_of("*?") != std::string::npos;
  if (searchName.empty()) return Listing{"", "*.*"};
  if (!wildcards) {
    std::optional<std::string> whole = withoutDotDirectories(searchName, current);
    if (whole && isFolder(dos, *whole)) return Listing{*whole, "*.*"};
  }
  size_t slash = searchName.rfind('\\');
  std::string folder = slash == std::string::npos ? "" : searchName.substr(0, slash == 0 ? 1 : slash);
  std::string pattern = slash == std::string::npos ? searchName : searchName.substr(slash + 1);
  if (!folder.empty()) {
    std::optional<std::string> resolved = withoutDotDirectories(folder, current);
    if (!resolved) return std::nullopt;
    folder = *resolved;
  }
  if (pattern.empty()) pattern = "*.*";
  if (pattern.find('.') == std::string::npos) pattern += ".*";
  return Listing{folder, pattern};
}

std::string twoDigits(unsigned value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// "COMMAND  COM     1234  17.03.87  12:00", a folder with <DIR>.
std::string entryLine(const FoundEntry& e) {
  size_t dot = e.name.find('.');
  std::string base = e.name.substr(0, dot);
  std::string ext = dot == std::string::npos || e.name == "." || e.name == ".." ? "" : e.name.substr(dot + 1);
  if (e.name == "." || e.name == "..") base = e.name;
  std::string size = (e.attributes & kAttrDirectory) ? " <DIR>   " : padLeft(std::to_string(e.size), 9);
  unsigned day = e.date & 0x1F;
  unsigned month = (e.date >> 5) & 0x0F;
  unsigned year = (1980u + (e.date >> 9)) % 100;
  unsigned hour = e.time >> 11;
  unsigned minute = (e.time >> 5) & 0x3F;
  return padRight(base, 8) + " " + padRight(ext, 3) + size + "  " + twoDigits(day) + "." + twoDigits(month) + "." +
         twoDigits(year) + "  " + padLeft(std::to_string(hour), 2) + ":" + twoDigits(minute);
}

std::string wideName(const FoundEntry& e) {
  size_t dot = e.name.find('.');
  if (e.name == "." || e.name == ".." || dot == std::string::npos) return padRight(e.name, 16);
  return padRight(padRight(e.name.substr(0, dot), 8) + " " + e.name.substr(dot + 1), 16);
}

std::string header(const guest::DosClient& dos, const Listing& listing) {
  std::optional<FoundEntry> label = FolderSearch(dos).first("\\*.*", kAttrLabel);
  std::string text = "\r\n";
  text += label ? std::string(kLabelIs) + label->name + "\r\n" : std::string(kNoLabel);
  return text + std::string(kFolderOf) + displayFolder(listing.folder, dos.currentDirectory()) + "\r\n\r\n";
}

// Lines out one at a time, with a pause after each screenful for /P; the
// header counts.
class Pager {
 public:
  Pager(const guest::DosClient& dos, bool paged) : dos_(dos), paged_(paged) {}
  void line(const std::string& text) {
    dos_.writeText(1, text + "\r\n");
    if (paged_ && ++lines_ % kLinesBeforePause == 0) pauseForKey(dos_);
  }

 private:
  const guest::DosClient& dos_;
  bool paged_;
  size_t lines_ = kHeaderLines;
};

}  // namespace

void dirCommand(const guest::DosClient& dos, std::string_view rest) {
  std::optional<DirRequest> request = parseRequest(dos, rest);
  if (!request) return;
  std::optional<Listing> listing = listingOf(dos, request->searchName);
  if (!listing) {
    dos.writeText(1, kFileNotFound);
    return;
  }
  dos.writeText(1, header(dos, *listing));
  std::string folder = listing->folder;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  FolderSearch search(dos);
  std::optional<FoundEntry> e = search.first(folder + listing->pattern, kAttrDirectory);
  if (!e) {
    dos.writeText(1, kFileNotFound);
    return;
  }
  Pager pager(dos, request->paged);
  size_t count = 0;
  std::string row;
  for (; e; e = search.next(), ++count) {
    if (!request->wide) {
      pager.line(entryLine(*e));
      continue;
    }
    row += wideName(*e);
    if ((count + 1) % kWideColumns == 0) {
      pager.line(std::string(trim(row)));
      row.clear();
    }
  }
  if (!row.empty()) pager.line(std::string(trim(row)));
  pager.line(padLeft(std::to_string(count), 9) + " Datei(en) " + padLeft(std::to_string(freeBytes(dos)), 9) +
             " Bytes frei");
}

}  // namespace pc::dos::shell
