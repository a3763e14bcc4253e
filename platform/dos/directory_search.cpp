// Searching a folder of drive C: (find first 4Eh, find next 4Fh) and the
// free space of the drive (36h). The search's state is in the reserved
// first bytes of the DTA, as DOS keeps it: the template, the attributes,
// the next entry and which folder (a slot of the kernel's folder table).
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "platform/dos/kernel.h"

namespace pc::dos {

namespace {

constexpr uint16_t kNoMoreFiles = 18;
constexpr uint16_t kAttrHidden = 0x02;
constexpr uint16_t kAttrSystem = 0x04;
constexpr uint16_t kAttrLabel = 0x08;

// The DTA of a search.
namespace dta {
constexpr uint16_t kDrive = 0x00;
constexpr uint16_t kTemplate = 0x01;  // 11 bytes, name and extension, "?" for any
constexpr uint16_t kSearchAttributes = 0x0C;
constexpr uint16_t kNextEntry = 0x0D;
constexpr uint16_t kFolderSlot = 0x0F;
constexpr uint16_t kAttributes = 0x15;
constexpr uint16_t kTime = 0x16;
constexpr uint16_t kDate = 0x18;
constexpr uint16_t kSize = 0x1A;
constexpr uint16_t kName = 0x1E;  // 13 bytes, "NAME.EXT" and a NUL
}  // namespace dta

constexpr size_t kTemplateBytes = 11;
constexpr uint8_t kDriveC = 3;

// The simulated disk: 512-byte sectors, 4 to a cluster, 16320 clusters
// (a 32 MB hard disk, the largest DOS 3.3 knows).
constexpr uint16_t kBytesPerSector = 512;
constexpr uint16_t kSectorsPerCluster = 4;
constexpr uint16_t kTotalClusters = 16320;
constexpr uint64_t kClusterBytes = uint64_t(kBytesPerSector) * kSectorsPerCluster;

struct Entry {
  std::string name;  // canonical, "NAME.EXT", or "." and ".."
  uint8_t attributes = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;
};

// "NAME.EXT" as the 11 bytes of a directory entry, blanks filling.
std::string templateOf(std::string_view name) {
  std::string out(kTemplateBytes, ' ');
  if (name == "." || name == "..") return out.replace(0, name.size(), name);
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  auto place = [&out](std::string_view part, size_t at, size_t width) {
    for (size_t i = 0; i < width && i < part.size(); ++i) {
      if (part[i] == '*') {
        std::fill(out.begin() + long(at + i), out.begin() + long(at + width), '?');
        return;
      }
      out[at + i] = part[i];
    }
  };
  place(base, 0, 8);
  place(ext, 8, 3);
  return out;
}

bool matches(const std::string& pattern, const std::string& entryTemplate) {
  for (size_t i = 0; i < kTemplateBytes; ++i) {
    if (pattern[i] != '?' && pattern[i] != entryTemplate[i]) return false;
  }
  return true;
}

// The host time as DOS keeps it: local time, 1980 to 2107.
void dosTimeOf(time_t when, uint16_t& time, uint16_t& date) {
  struct tm local {};
  if (::localtime_r(&when, &local) == nullptr || local.tm_year < 80) {
    time = 0;
    date = (1 << 5) | 1;  // 1.1.1980
    return;
  }
  int year = std::min(local.tm_year - 80, 127);
  time = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  date = uint16_t(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

Entry entryOf(std::string name, const struct stat& info) {
  Entry e;
  e.name = std::move(name);
  e.attributes = uint8_t(S_ISDIR(info.st_mode) ? kAttrDirectory
                                               : kAttrArchive | ((info.st_mode & S_IWUSR) ? 0 : kAttrReadOnly));
  e.size = S_ISDIR(info.st_mode) ? 0 : uint32_t(std::min<uint64_t>(uint64_t(info.st_size), UINT32_MAX));
  dosTimeOf(info.st_mtime, e.time, e.date);
  return e;
}

// The folder's entries DOS can name, in the order of their names; a
// folder below the root begins with "." and "..". Of several host names
// for one DOS name the smallest counts, as for opening.
std::vector<Entry> listFolder(const Drive& drive, const HostDir& folder) {
  Resolution r = drive.resolve("\\" + Drive::dosPathOf(folder), {});
  if (r.error != kOk || !r.where.exists) return {};
  UniqueFd dirFd(r.where.isRoot() ? ::dup(r.where.dir.get())
                                  : ::openat(r.where.dir.get(), r.where.hostName.c_str(),
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dirFd.valid()) return {};
  struct stat self {};
  ::fstat(dirFd.get(), &self);
  std::vector<std::string> hostNames;
  int copy = ::dup(dirFd.get());
  if (DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy)) {
    while (dirent* found = ::readdir(dir)) hostNames.emplace_back(found->d_name);
    ::closedir(dir);
  } else if (copy >= 0) {
    ::close(copy);
  }
  std::sort(hostNames.begin(), hostNames.end());
  std::vector<Entry> entries;
  for (const std::string& hostName : hostNames) {
    std::string name = canonicalComponent(hostName);
    if (name.empty() || isDeviceName(name)) continue;
    struct stat info {};
    if (::fstatat(dirFd.get(), hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; })) continue;
    entries.push_back(entryOf(name, info));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  if (!folder.empty()) {
    entries.insert(entries.begin(), {entryOf(".", self), entryOf("..", self)});
  }
  return entries;
}

// A name that a search may show: normal files always, folders, hidden
// and system files only when asked for; a label search finds labels only
// (drive C: has none).
bool wanted(const Entry& e, uint8_t attributes) {
  if (attributes == kAttrLabel) return false;
  uint8_t special = uint8_t(e.attributes & (kAttrHidden | kAttrSystem | kAttrDirectory));
  return (special & ~attributes) == 0;
}

}  // namespace

uint16_t Kernel::searchFolderSlot(const HostDir& folder) {
  auto it = std::find(searchFolders.begin(), searchFolders.end(), folder);
  if (it != searchFolders.end()) return uint16_t(it - searchFolders.begin());
  searchFolders.push_back(folder);
  return uint16_t(searchFolders.size() - 1);
}

void Kernel::findFirst(Regs& r) {
  std::optional<std::string> searchName = readAsciiz(r.ds, r.dx);
  if (!searchName) return fail(r, kPathNotFound);
  std::string_view text = *searchName;
  size_t split = text.find_last_of("\\:");
  std::string_view folderName = split == std::string_view::npos ? std::string_view{} : text.substr(0, split + 1);
  std::string pattern = upperAscii(split == std::string_view::npos ? text : text.substr(split + 1));
  if (pattern.empty() || pattern.size() > 12) return fail(r, kNoMoreFiles);
  HostDir folder = cwd;
  if (!folderName.empty()) {
    std::string name(folderName);
    if (name.size() > 1 && name.back() == '\\' && name[name.size() - 2] != ':') name.pop_back();
    if (drive.resolveDirectory(name, cwd, folder) != kOk) return fail(r, kPathNotFound);
  }
  m.write8(dta.segment, uint16_t(dta.offset + dta::kDrive), kDriveC);
  std::string t = templateOf(pattern);
  for (size_t i = 0; i < kTemplateBytes; ++i) m.write8(dta.segment, uint16_t(dta.offset + dta::kTemplate + i), uint8_t(t[i]));
  m.write8(dta.segment, uint16_t(dta.offset + dta::kSearchAttributes), r.cl());
  m.write16(dta.segment, uint16_t(dta.offset + dta::kNextEntry), 0);
  m.write16(dta.segment, uint16_t(dta.offset + dta::kFolderSlot), searchFolderSlot(folder));
  findNext(r);
}

void Kernel::findNext(Regs& r) {
  auto at = [this](uint16_t field) { return uint16_t(dta.offset + field); };
  uint16_t slot = m.read16(dta.segment, at(dta::kFolderSlot));
  if (slot >= searchFolders.size()) return fail(r, kNoMoreFiles);
  std::string pattern(kTemplateBytes, ' ');
  for (size_t i = 0; i < kTemplateBytes; ++i) pattern[i] = char(m.read8(dta.segment, uint16_t(at(dta::kTemplate) + i)));
  uint8_t attributes = m.read8(dta.segment, at(dta::kSearchAttributes));
  std::vector<Entry> entries = listFolder(drive, searchFolders[slot]);
  for (size_t i = m.read16(dta.segment, at(dta::kNextEntry)); i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (!wanted(e, attributes) || !matches(pattern, templateOf(e.name))) continue;
    m.write16(dta.segment, at(dta::kNextEntry), uint16_t(i + 1));
    m.write8(dta.segment, at(dta::kAttributes), e.attributes);
    m.write16(dta.segment, at(dta::kTime), e.time);
    m.write16(dta.segment, at(dta::kDate), e.date);
    m.write16(dta.segment, at(dta::kSize), uint16_t(e.size));
    m.write16(dta.segment, uint16_t(at(dta::kSize) + 2), uint16_t(e.size >> 16));
    for (size_t k = 0; k < 13; ++k) {
      m.write8(dta.segment, uint16_t(at(dta::kName) + k), k < e.name.size() ? uint8_t(e.name[k]) : 0);
    }
    r.ax = 0;
    return succeed(r);
  }
  m.write16(dta.segment, at(dta::kNextEntry), uint16_t(entries.size()));
  fail(r, kNoMoreFiles);
}

void Kernel::diskFree(Regs& r) {
  if (r.dl() != 0 && r.dl() != kDriveC) {
    r.ax = 0xFFFF;
    return;
  }
  uint64_t freeClusters = drive.freeBytes(kClusterBytes * kTotalClusters) / kClusterBytes;
  r.ax = kSectorsPerCluster;
  r.bx = uint16_t(std::min<uint64_t>(freeClusters, kTotalClusters));
  r.cx = kBytesPerSector;
  r.dx = kTotalClusters;
}

}  // namespace pc::dos
