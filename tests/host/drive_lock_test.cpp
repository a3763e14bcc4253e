// One session per drive folder. flock locks belong to the open file
// description, so a second lock taken in this same process is refused just
// as one from another dumpo-pc would be.
#include "host/drive_lock.h"
#include "host/default_drive.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

namespace host {
namespace {

namespace fs = std::filesystem;

class DriveLockTest : public ::testing::Test {
 protected:
  fs::path folder;

  void SetUp() override {
    folder = fs::temp_directory_path() / ("dumpo-drive-lock-test-" + std::to_string(::getpid())) /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder.parent_path());
  }

  // The message of the refusal, or nothing when the lock was taken.
  std::optional<std::string> refusalOfSecondLock() { return refusalOfSecondLock(folder); }
  static std::optional<std::string> refusalOfSecondLock(const fs::path& locked) {
    try {
      DriveLock second(locked);
    } catch (const DriveInUse& e) {
      return std::string(e.what());
    }
    return std::nullopt;
  }
};

TEST_F(DriveLockTest, ASecondSessionIsRefusedUntilTheFirstIsGone) {
  std::optional<DriveLock> first(std::in_place, folder);
  std::optional<std::string> refusal = refusalOfSecondLock();
  ASSERT_TRUE(refusal.has_value());
  EXPECT_NE(refusal->find(folder.string()), std::string::npos) << *refusal;
  EXPECT_NE(refusal->find("another dumpo-pc session"), std::string::npos) << *refusal;

  first.reset();
  EXPECT_EQ(refusalOfSecondLock(), std::nullopt);
}

TEST_F(DriveLockTest, AMovedLockStillHoldsTheFolder) {
  DriveLock first(folder);
  DriveLock moved(std::move(first));
  EXPECT_EQ(moved.folder(), folder);
  EXPECT_TRUE(refusalOfSecondLock().has_value());
}

// DOS would see a lock file; the folder's own lock leaves nothing there.
TEST_F(DriveLockTest, PutsNothingIntoTheFolder) {
  DriveLock lock(folder);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(DriveLockTest, AFolderThatIsNoFolderIsAnErrorNotAnotherSession) {
  const fs::path file = folder / "AUTOEXEC.BAT";
  std::ofstream(file) << "@ECHO OFF\r\n";
  for (const fs::path& notAFolder : {folder / "MISSING", file}) {
    try {
      DriveLock lock(notAFolder);
      ADD_FAILURE() << notAFolder << " was locked";
    } catch (const DriveInUse& e) {
      ADD_FAILURE() << notAFolder << " was said to be in use: " << e.what();
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(notAFolder.string()), std::string::npos) << e.what();
    }
  }
}

// The session locks OUT/drive-c before laying it out; the lay-out empties
// the folder but keeps it, so the lock still guards the drive in use.
TEST_F(DriveLockTest, LayingOutTheDefaultDriveKeepsTheLockedFolder) {
  DriveLock lock(defaultDriveFolder(folder));
  std::ofstream(folder / "drive-c" / "OLD.TXT") << "from an earlier session";
  fs::path laid = layOutDefaultDrive(folder);
  EXPECT_EQ(laid, folder / "drive-c");
  EXPECT_TRUE(refusalOfSecondLock(laid).has_value());
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(laid)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"AUTOEXEC.BAT", "CGA.PNG", "DUMINS.BAT", "EGA.PNG", "RECHNUNG.TXT"}));
}

TEST_F(DriveLockTest, ALinkNamedDriveCIsReplacedNotFollowed) {
  fs::create_directories(folder / "elsewhere");
  std::ofstream(folder / "elsewhere" / "KEEP.TXT") << "not the drive's";
  fs::create_directory_symlink(folder / "elsewhere", folder / "drive-c");
  fs::path laid = layOutDefaultDrive(folder);
  EXPECT_FALSE(fs::is_symlink(laid));
  EXPECT_TRUE(fs::exists(folder / "elsewhere" / "KEEP.TXT"));
}

}  // namespace
}  // namespace host
