// One drive folder, one session: two sessions writing the same AUTOEXEC.BAT
// through their own INSTALL would share its temporary copy and delete each
// other's result. The lock is the folder's own flock, so nothing appears in
// the folder that DOS would see, and the kernel drops it when the process
// ends, however it ends.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace host {

// Thrown when another session holds the folder; what() names it.
class DriveInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DriveLock {
 public:
  // Takes the folder or throws: DriveInUse when another session holds it,
  // std::runtime_error when it cannot be opened as a folder.
  explicit DriveLock(const std::filesystem::path& folder);
  DriveLock(DriveLock&& other) noexcept;
  DriveLock& operator=(DriveLock&& other) noexcept;
  DriveLock(const DriveLock&) = delete;
  DriveLock& operator=(const DriveLock&) = delete;
  ~DriveLock();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  int fd_ = -1;
};

}  // namespace host
