// dumpo-pc as a hostile or careless user meets it: outputs that cannot be
// written, bad invocations, files that are not what a script may read, a
// PC that never comes back, outputs that would overwrite inputs. Every
// failure is reported with a reason and a non-zero exit code, and nothing
// hangs or is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/cli.h"
#include "host/drive_lock.h"
#include "host/message_text.h"
#include "tests/host/dumpo_pc_process.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::readAll;
using testing::runDumpoPc;

class DumpoPcFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("dumpo_pc_failures_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // Runs `script` (written as s.script) with --out out and any more words.
  ProcessResult session(const std::string& script, std::vector<std::string> more = {},
                        const ProcessOptions& options = {}) {
    std::vector<std::string> args{"--script", write("s.script", script).string(), "--out", (dir_ / "out").string()};
    args.insert(args.end(), more.begin(), more.end());
    return runDumpoPc(args, dir_, options);
  }

  fs::path dir_;
};

// A short print: the driver loaded, a screen, PrtSc and Enter.
const char* const kPrintScript =
    "printer lpt1 p.prn\n"
    "run DUMPO24H CGA LPT1\n"
    "mode 3\n"
    "text 0 0 07h \"Hallo\"\n"
    "key prtsc\n"
    "key enter\n"
    "printed lpt1\n";

TEST_F(DumpoPcFailures, AnOutputThatCannotBeWrittenFailsTheSessionWithTheReason) {
  fs::create_symlink("/dev/full", dir_ / "out" / "p.prn");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool stdoutFull;
    const char* expected;
  } cases[] = {
      {"printer file", {}, false, "cannot write the printer file"},
      {"transcript file", {"--transcript", "/dev/full"}, false, "cannot write the transcript /dev/full"},
      {"standard output", {}, true, "cannot write the transcript (standard output)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string script = kPrintScript;
    if (std::string(k.what) != "printer file") script.replace(script.find("p.prn"), 5, "q.prn");
    ProcessOptions options;
    if (k.stdoutFull) options.stdoutFile = "/dev/full";
    ProcessResult r = session(script, k.args, options);
    EXPECT_EQ(r.rc, 1) << r.err;
    EXPECT_NE(r.err.find(k.expected), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("dumpo-pc: ", 0), 0u) << r.err;
  }
}

TEST_F(DumpoPcFailures, BadInvocationsSayWhyAndExitWith2) {
  fs::create_directories(dir_ / "folder");
  write("ok.script", "adapter cga\n");
  write("ok-1.png", "a printer file named like page 1");
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {{"--script", "folder"}, "cannot read script folder: not a regular file"},
      {{"--printout", "folder", "x.png"}, "cannot read printer file folder: not a regular file"},
      {{"--drive", "", "--script", "ok.script"}, "--drive needs a folder"},
      {{"--out", "", "--script", "ok.script"}, "--out needs a folder"},
      {{"--out=", "--script", "ok.script"}, "--out needs a folder"},
      {{"--script", "ok.script", "--transcript", "ok.script"}, "would overwrite the script"},
      {{"--printout", "ok.script", "ok.script"}, "would overwrite the printer file"},
      {{"--script", "ok.script", "--pc-time-limit", "soon"}, "--pc-time-limit is a time"},
      {{"--script", "ok.script", "--max-pages", "3"}, "--max-pages belongs to --printout"},
      {{"--script", "ok.script", "--paper", "a4"}, "--paper belongs to --printout"},
      {{"--printout", "ok.script", "x.png", "--paper", "legal"}, "--paper is fanfold, a4 or letter"},
      {{"--printout", "ok.script", "x.png", "--dpi", "300"}, "--dpi is 90, 180, 360 or 720"},
      {{"--printout", "ok.script", "x.png", "--dpi", ""}, "--dpi needs 90, 180, 360 or 720"},
      {{"--printout", "ok-1.png", "ok.png"}, "a page of ok.png would overwrite the printer file"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.args[0] + " " + k.args[1]);
    ProcessResult r = runDumpoPc(k.args, dir_);
    EXPECT_EQ(r.rc, 2) << r.err;
    EXPECT_EQ(r.err.rfind("dumpo-pc: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(k.expected), std::string::npos) << r.err;
  }
  EXPECT_EQ(readAll(dir_ / "ok.script"), "adapter cga\n") << "a refused output leaves the input as it was";
}

TEST(DumpoPcGuard, AnErrorThatEscapesTheProgramBecomesAMessageAndExitCode1) {
  std::ostringstream errors;
  int rc = runGuarded([]() -> int { throw std::logic_error("no such state"); }, errors);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(errors.str(), "dumpo-pc: no such state\n");
  rc = runGuarded([]() -> int { throw 42; }, errors);
  EXPECT_EQ(rc, 1);
}

TEST_F(DumpoPcFailures, AScriptReadsOnlyRegularFilesInsideItsFolderAndNoMoreThanTheyCanHold) {
  write("outside.bin", std::string(4, 'A'));
  fs::create_directories(dir_ / "inner");
  fs::create_symlink(dir_ / "outside.bin", dir_ / "inner" / "out-link.bin");
  fs::create_symlink("/dev/zero", dir_ / "inner" / "zero.bin");
  ASSERT_EQ(mkfifo((dir_ / "inner" / "fifo.bin").c_str(), 0600), 0);
  std::ofstream(dir_ / "inner" / "big.bin", std::ios::binary) << std::string(80 * 43 * 2 + 2, 'x');
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {
      {"out-link.bin", "leads out of the script's folder"},
      {"zero.bin", "leads out of the script's folder"},
      {"fifo.bin", "not a regular file"},
      {"big.bin", "larger than 6880 bytes"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    std::ofstream(dir_ / "inner" / "s.script") << "mode 3\nload-cells " << k.file << "\n";
    ProcessResult r = runDumpoPc({"--script", "inner/s.script", "--out", "out"}, dir_);
    EXPECT_EQ(r.rc, 1) << r.err;
    EXPECT_NE(r.err.find(":2: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(k.expected), std::string::npos) << r.err;
  }
}

TEST_F(DumpoPcFailures, APcThatNeverComesBackEndsTheSessionWithWhatItReported) {
  write("LOOP.BAT", ":A\r\nGOTO A\r\n");
  fs::create_directories(dir_ / "drive");
  fs::copy_file(dir_ / "LOOP.BAT", dir_ / "drive" / "LOOP.BAT");
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> limits;
    const char* expected;
  } cases[] = {
      {"a batch file that loops", "adapter cga\nvectors 5\nrun LOOP\n",
       {"--drive", (dir_ / "drive").string(), "--time-limit", "1s"},
       ":3: the PC did not come back within 1 second of host time"},
      {"a damaged keyboard buffer tail",
       "printer lpt1 p.prn\nrun DUMPO24H CGA LPT1\nvectors 5\nmode 3\npoke 0040:001C 00h 00h\nkey prtsc\n",
       {"--pc-time-limit", "2s"}, ":6: the PC did not come back within 2 seconds of PC time"},
      // The driver's saved keyboard service vector (offset 15h of its
      // block) pointed at a routine that never gives a key.
      {"a keyboard service that gives no key",
       "printer lpt1 p.prn\nrun DUMPO24H CGA LPT1\nvectors 5\nmode 3\npoke 0148:0015 50h 10h 00h F0h\n"
       "key prtsc\nkey enter\n",
       {"--pc-time-limit", "2s"}, "the PC did not come back within 2 seconds of PC time"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ProcessResult r = session(k.script, k.limits);
    EXPECT_EQ(r.rc, 1) << r.err;
    EXPECT_NE(r.err.find(k.expected), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("vector 5: "), std::string::npos) << "the lines before the hang are kept:\n" << r.out;
  }
}

TEST_F(DumpoPcFailures, AStopSignalEndsTheSessionAsAFailedCommand) {
  fs::create_directories(dir_ / "drive");
  std::ofstream(dir_ / "drive" / "LOOP.BAT", std::ios::binary) << ":A\r\nGOTO A\r\n";
  const std::pair<int, const char*> signals[] = {
      {SIGINT, "stopped by SIGINT"}, {SIGTERM, "stopped by SIGTERM"}, {SIGHUP, "stopped by SIGHUP"}};
  for (const auto& [signal, message] : signals) {
    SCOPED_TRACE(signal);
    ProcessOptions options;
    options.signalAfter = {std::chrono::milliseconds(300), signal};
    ProcessResult r = session("vectors 5\nrun LOOP\n", {"--drive", (dir_ / "drive").string(), "--transcript", "t.txt"},
                              options);
    EXPECT_EQ(r.rc, 1) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    EXPECT_NE(readAll(dir_ / "t.txt").find("vector 5: "), std::string::npos);
  }
}

TEST_F(DumpoPcFailures, AnOutputThatIsAnInputOrAnotherOutputIsRefusedBeforeItIsWritten) {
  write("out/keep.bin", std::string(8, '\x07'));
  struct Case {
    const char* what;
    std::string script;
    const char* expected;
  } cases[] = {
      {"a picture onto the printer's file", "printer lpt1 p.prn\nmode 3\nsave-screen p.prn\n",
       ":3: \"p.prn\" is a printer's file"},
      {"a printout onto the printer's file", "printer lpt1 p.prn\nmode 3\nsave-printout lpt1 p.prn\n",
       ":3: \"p.prn\" is a printer's file"},
      {"a picture onto the transcript", "mode 3\nsave-screen t.txt\n", ":2: \"t.txt\" is the session's transcript"},
      {"a printer onto the transcript", "printer lpt1 t.txt\nmode 3\n", ":1: \"t.txt\" is the session's transcript"},
      {"a picture onto a file the script read", "mode 3\nload-cells keep.bin\nsave-screen keep.bin\n",
       ":3: \"keep.bin\" is an input of the session"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The script lives in the output folder, so its inputs and outputs meet.
    std::ofstream(dir_ / "out" / "s.script") << k.script;
    ProcessResult r = runDumpoPc({"--script", "out/s.script", "--out", "out", "--transcript", "out/t.txt"}, dir_);
    EXPECT_EQ(r.rc, 1) << r.err;
    EXPECT_NE(r.err.find(k.expected), std::string::npos) << r.err;
    EXPECT_EQ(readAll(dir_ / "out" / "keep.bin"), std::string(8, '\x07'));
  }
}

TEST_F(DumpoPcFailures, TheSameSessionGivesTheSameCaptureFileOnEveryRun) {
  std::string first;
  for (int run = 0; run < 3; ++run) {
    ProcessResult r = session(kPrintScript);
    ASSERT_EQ(r.rc, 0) << r.err;
    std::string bytes = readAll(dir_ / "out" / "p.prn");
    if (run == 0) first = bytes;
    EXPECT_EQ(bytes, first) << "run " << run;
  }
  EXPECT_FALSE(first.empty());
  // `append` keeps what the file held.
  ProcessResult r = session(std::string("printer lpt1 p.prn append\n") + (kPrintScript + std::string(kPrintScript).find('\n') + 1));
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(readAll(dir_ / "out" / "p.prn"), first + first);
}

TEST_F(DumpoPcFailures, APrintoutPastItsPageLimitSaysHowToRaiseItAndLeavesNoPicture) {
  write("out/p.prn", std::string(21, '\f') + "x");
  write("out/page.png", "an earlier run's picture");
  std::string script = "printer lpt1 p.prn append\nmode 3\nsave-printout lpt1 page.png\n";
  ProcessResult r = session(script);
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find(":3: the printout runs past 20 pages, the limit (raise it with max-pages N"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "out" / "page.png"));
  r = session("printer lpt1 p.prn append\nmode 3\nsave-printout lpt1 page.png max-pages 30\n");
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "page-1.png"));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "page-22.png"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "page.png")) << "the pages have a number each";
}

TEST_F(DumpoPcFailures, ASecondSessionOnADriveInUseIsRefused) {
  fs::create_directories(dir_ / "drive");
  DriveLock held(dir_ / "drive");
  ProcessResult r = session("mode 3\n", {"--drive", (dir_ / "drive").string()});
  EXPECT_EQ(r.rc, 2) << r.err;
  EXPECT_NE(r.err.find("dumpo-pc: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find((dir_ / "drive").string()), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(dir_ / "drive")) << "the refused session put nothing on the drive";
}

TEST_F(DumpoPcFailures, WhatAUserWroteIsShownEscapedAndCutInMessages) {
  struct Case {
    const char* what;
    std::string script;
    const char* expected;
  } cases[] = {
      {"a NUL byte", std::string("fly\0away 1\n", 11), ":1: unknown command \"fly<00>away\""},
      {"an escape sequence", "\x1b[2Jfly\n", "unknown command \"<1B>[2Jfly\""},
      {"overlong UTF-8 for NUL", "text 0 0 07h \"\xC0\x80\"\n", ":1: the text is not valid UTF-8"},
      {"a surrogate", "text 0 0 07h \"\xED\xA0\x80\"\n", ":1: the text is not valid UTF-8"},
      {"a 10 MB word", std::string(10 << 20, 'x') + "\n", "bytes)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ProcessResult r = session(k.script);
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find(k.expected), std::string::npos) << r.err.substr(0, 300);
    EXPECT_LT(r.err.size(), 1000u);
    EXPECT_EQ(r.err.find('\0'), std::string::npos);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
  }
}

TEST(MessageText, ControlBytesAndBrokenUtf8AreShownAsHexAndLongWordsCut) {
  struct Case {
    std::string message;
    std::string shown;
  } cases[] = {
      {"plain words stay", "plain words stay"},
      {"Müller ╔═╗", "Müller ╔═╗"},
      {std::string("a\0b\tc\x7f", 6), "a<00>b<09>c<7F>"},
      {"bad \xC0\x80 and \xFF", "bad <C0><80> and <FF>"},
      {std::string(kLongestShownWord + 5, 'y') + " end", std::string(kLongestShownWord, 'y') + "... (205 bytes) end"},
  };
  for (const Case& k : cases) EXPECT_EQ(printableMessage(k.message), k.shown);
}

}  // namespace
}  // namespace host
