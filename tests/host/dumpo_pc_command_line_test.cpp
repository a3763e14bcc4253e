// dumpo-pc's command-line conventions: --version, --opt=value, "-" for
// standard input and output, and one line (not the whole usage) for a bad
// invocation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/dumpo_pc_process.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::runDumpoPc;

class DumpoPcCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("dumpo_pc_command_line_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "s.script") << "printer lpt1 p.prn\nmode 3\nvectors 5\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DumpoPcCommandLine, VersionAndHelpGoToStandardOutput) {
  auto version = runDumpoPc({"--version"}, dir_);
  EXPECT_EQ(version.rc, 0);
  EXPECT_EQ(version.out, "dumpo-pc 1.10\n");
  auto help = runDumpoPc({"--help"}, dir_);
  EXPECT_EQ(help.rc, 0);
  for (const char* option :
       {"--script FILE", "--pc-time-limit TIME", "--trace CATEGORIES FILE", "--printout PRINTER-FILE OUT",
        "--paper P", "--dpi N"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

TEST_F(DumpoPcCommandLine, ABadInvocationIsOneLineAndAPointerToHelp) {
  auto r = runDumpoPc({"--no-such-option"}, dir_);
  EXPECT_EQ(r.rc, 2);
  EXPECT_EQ(r.err, "dumpo-pc: The following argument was not expected: --no-such-option\ntry 'dumpo-pc --help'\n");
}

TEST_F(DumpoPcCommandLine, ValuesMayFollowAnEqualsSign) {
  auto r = runDumpoPc({"--script=s.script", "--out=o", "--transcript=t.txt"}, dir_);
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(testing::readAll(dir_ / "t.txt").find("vector 5: "), std::string::npos);
}

TEST_F(DumpoPcCommandLine, AMinusIsStandardInputOrOutput) {
  ProcessOptions fromFile;
  fromFile.stdinFile = dir_ / "s.script";
  auto session = runDumpoPc({"--script", "-", "--out", "o", "--transcript", "-"}, dir_, fromFile);
  EXPECT_EQ(session.rc, 0) << session.err;
  EXPECT_NE(session.out.find("vector 5: "), std::string::npos);

  std::ofstream(dir_ / "p.prn", std::ios::binary) << "\x1b@Hallo\r\n\f";
  auto picture = runDumpoPc({"--printout", "p.prn", "-"}, dir_);
  EXPECT_EQ(picture.rc, 0) << picture.err;
  EXPECT_EQ(picture.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  auto listing = runDumpoPc({"--printout-listing", "p.prn", "-"}, dir_);
  EXPECT_EQ(listing.rc, 0) << listing.err;
  EXPECT_NE(listing.out.find("text \"Hallo\""), std::string::npos) << listing.out;
}

}  // namespace
}  // namespace host
