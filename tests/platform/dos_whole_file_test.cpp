// Whole files the host lays into a drive folder, and the one-step move
// that DOS's rename rests on: neither ever leaves a part of a file, a
// stray name, or a file replaced that was to be kept.
#include "platform/dos/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/platform/temp_folder.h"

namespace pc::dos {
namespace {

namespace fs = std::filesystem;

class WholeFile : public ::testing::Test {
 protected:
  pc::testing::TempFolder temp{"whole_file_test"};
  fs::path folder = temp.path();

  void given(const std::string& name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string contentOf(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::set<std::string> names() {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
    return out;
  }
  int moveInFolder(const char* from, const char* to) {
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = renameNoReplace(dir, from, dir, to);
    ::close(dir);
    return error;
  }
};

TEST_F(WholeFile, TheMoveRefusesATakenNameAndLeavesBothFiles) {
  given("AUTOEXEC.$$$", "new");
  given("AUTOEXEC.BAT", "old");
  EXPECT_EQ(moveInFolder("AUTOEXEC.$$$", "AUTOEXEC.BAT"), EEXIST);
  EXPECT_EQ(contentOf("AUTOEXEC.BAT"), "old");
  EXPECT_EQ(contentOf("AUTOEXEC.$$$"), "new");

  fs::remove(folder / "AUTOEXEC.BAT");
  EXPECT_EQ(moveInFolder("AUTOEXEC.$$$", "AUTOEXEC.BAT"), 0);
  EXPECT_EQ(names(), (std::set<std::string>{"AUTOEXEC.BAT"}));
  EXPECT_EQ(contentOf("AUTOEXEC.BAT"), "new");
  EXPECT_EQ(moveInFolder("AUTOEXEC.$$$", "OTHER.BAT"), ENOENT);
}

TEST_F(WholeFile, PlacingDecidesAboutAnExistingFileAndNothingElseStays) {
  struct Case {
    const char* what;
    Placing how;
    bool written;
    std::string after;
  };
  const Case cases[] = {
      {"replaced", Placing::Replace, true, "complete"},
      {"kept", Placing::KeepExisting, false, "the user's own"},
  };
  for (const Case& c : cases) {
    given("DUMINS.BAT", "the user's own");
    EXPECT_EQ(writeWholeFile(folder / "DUMINS.BAT", "complete", c.how), c.written) << c.what;
    EXPECT_EQ(contentOf("DUMINS.BAT"), c.after) << c.what;
    EXPECT_EQ(names(), (std::set<std::string>{"DUMINS.BAT"})) << c.what;
  }
  EXPECT_TRUE(writeWholeFile(folder / "NEW.BAT", "fresh", Placing::KeepExisting));
  EXPECT_EQ(contentOf("NEW.BAT"), "fresh");
}

TEST_F(WholeFile, AFileThatCannotBePlacedLeavesNothingBehind) {
  fs::create_directory(folder / "AUTOEXEC.BAT");  // a folder stands where the file should go
  EXPECT_THROW(writeWholeFile(folder / "AUTOEXEC.BAT", "content", Placing::Replace), std::runtime_error);
  EXPECT_EQ(names(), (std::set<std::string>{"AUTOEXEC.BAT"}));
  EXPECT_TRUE(fs::is_directory(folder / "AUTOEXEC.BAT"));
}

}  // namespace
}  // namespace pc::dos
