// The trace of a session as a user asks for it: --trace and the script's
// trace command, the lines a small session gives in their order, the
// same trace on every run, nothing else changed by tracing, and the
// refusals and failures of the trace file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/host/dumpo_pc_process.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::readAll;
using testing::runDumpoPc;

class TraceSession : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("trace_session_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  ProcessResult session(const std::string& script, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--script", write("s.script", script).string(), "--out", (dir_ / "out").string()};
    args.insert(args.end(), more.begin(), more.end());
    return runDumpoPc(args, dir_);
  }
  static std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
};

// A mode set, the driver loaded and called through interrupt 5 (Esc
// leaves its menu), and a batch file that COMMAND.COM opens.
const char* const kSmallSession =
    "trace on int,dos,vector\n"
    "mode 3\n"
    "run DUMPO24H CGA LPT1\n"
    "int 5\n"
    "key esc\n"
    "run AUTOEXEC\n";

TEST_F(TraceSession, ASmallSessionTracesItsCallsInOrder) {
  ProcessResult r = session(kSmallSession);
  ASSERT_EQ(r.rc, 0) << r.err;
  std::vector<std::string> lines = linesOf(readAll(dir_ / "out" / "trace.txt"));
  // Each fragment must appear in a later line than the one before it.
  const char* const expected[] = {
      "int    10h AX=0003 from host to ",
      "int    21h AX=4B00 from host to 0070:0010",
      "dos    4Bh exec \"C:\\COMMAND.COM\" AL=00",
      "dos    4Bh exec \"DUMPO24H.EXE\" AL=00",
      "dos    25h set vector 05h",
      "vector 05h F000:",
      "dos    25h returns CF=0",
      "dos    31h keep resident code 00",
      "int    05h AX=0000 from host to ",
      "int    09h hardware IRQ 1 from ",
      "dos    3Dh open \"\\AUTOEXEC.BAT\" AL=00",
      "dos    3Dh returns CF=0 AX=0005",
      "dos    3Fh read handle 5 ",
      "dos    3Eh close handle 5",
  };
  size_t at = 0;
  for (const char* fragment : expected) {
    while (at < lines.size() && lines[at].find(fragment) == std::string::npos) ++at;
    ASSERT_LT(at, lines.size()) << "no line with \"" << fragment << "\" after the one before";
    ++at;
  }
  const std::regex shape("[0-9]{12} (int   |port  |vector|dos   ) [0-9A-Za-z].*");
  for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << line;
  for (const auto& line : lines) EXPECT_NE(line.substr(13, 6), "port  ") << "port is not on: " << line;
}

TEST_F(TraceSession, TwoRunsGiveTheSameTraceAndTracingChangesNothingElse) {
  // The small session and a print, without a trace command: --trace alone.
  std::string script = std::string("printer lpt1 p.prn\n") + (kSmallSession + std::string_view(kSmallSession).find('\n') + 1) +
                       "text 0 0 07h \"Hallo\"\n"
                       "key prtsc\n"
                       "key enter\n"
                       "printed lpt1\n"
                       "vectors 5 9\n";
  struct Run {
    std::string transcript, printer, trace;
  };
  auto run = [&](const std::vector<std::string>& more, const std::string& text) {
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    ProcessResult r = session(text, more);
    EXPECT_EQ(r.rc, 0) << r.err;
    return Run{r.out, readAll(dir_ / "out" / "p.prn"), readAll(dir_ / "t.txt")};
  };
  Run first = run({"--trace", "all", (dir_ / "t.txt").string()}, script);
  Run second = run({"--trace", "all", (dir_ / "t.txt").string()}, script);
  fs::remove(dir_ / "t.txt");
  Run untraced = run({}, script);
  EXPECT_FALSE(first.trace.empty());
  EXPECT_NE(first.trace.find(" port   out "), std::string::npos);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.transcript, untraced.transcript);
  EXPECT_EQ(first.printer, untraced.printer);
  EXPECT_FALSE(untraced.printer.empty());
}

TEST_F(TraceSession, TraceOffStopsTheCategoriesItNames) {
  ProcessResult r = session(
      "trace on int,port\n"
      "mode 3\n"
      "trace off int\n"
      "mode 3\n"
      "out 80h 5Ah\n"
      "trace off port\n"
      "out 80h A5h\n"
      "trace on int\n"
      "int 1Ah\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  std::string trace = readAll(dir_ / "out" / "trace.txt");
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = trace.find(what); at != std::string::npos; at = trace.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("int    10h AX=0003"), 1u);
  EXPECT_EQ(count("port   out 0080 5A"), 1u);
  EXPECT_EQ(count("port   out 0080 A5"), 0u);
  EXPECT_EQ(count("int    1Ah AX=0000 from host"), 1u);
}

TEST_F(TraceSession, BadRequestsAndUnwritableTraceFilesAreClearFailures) {
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> more;
    int rc;
    const char* message;
  } cases[] = {
      {"unknown category in the script", "mode 3\ntrace on int,bogus\n", {}, 1,
       ":2: trace: \"int,bogus\" is not a list of categories (int, port, vector, dos or all"},
      {"an empty category", "trace on int,\n", {}, 1, ":1: trace: \"int,\" is not a list of categories"},
      {"neither on nor off", "trace start int\n", {}, 1, ":1: usage: trace on|off CATEGORIES"},
      {"no categories", "trace on\n", {}, 1, ":1: usage: trace on|off CATEGORIES"},
      {"unknown category on the command line", "mode 3\n", {"--trace", "ports", "t.txt"}, 2,
       "--trace takes categories (int, port, vector, dos or all, separated by commas), not ports"},
      {"no file on the command line", "mode 3\n", {"--trace", "all"}, 2, "--trace needs categories and a file"},
      {"the trace onto the script", "mode 3\n", {"--trace", "all", "s.script"}, 2,
       "the trace s.script would overwrite the script"},
      {"the trace onto the transcript", "mode 3\n", {"--trace", "all", "t.txt", "--transcript", "t.txt"}, 2,
       "the trace t.txt would overwrite the transcript"},
      {"a printer onto the trace", "trace on int\nprinter lpt1 trace.txt\n", {}, 1,
       ":2: \"trace.txt\" is the session's trace: it would be overwritten"},
      {"a full disk", "mode 3\n", {"--trace", "int", "/dev/full"}, 1, "cannot write the trace /dev/full"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ProcessResult r = session(k.script, k.more);
    EXPECT_EQ(r.rc, k.rc);
    EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
  }
}

TEST_F(TraceSession, TheDefaultTraceFileMayNotBeAnInputOfTheSession) {
  // The script's folder is the output folder, so trace.txt there is the script.
  fs::path script = dir_ / "out" / "trace.txt";
  std::ofstream(script, std::ios::binary) << "trace on int\n";
  ProcessResult r = runDumpoPc({"--script", script.string(), "--out", (dir_ / "out").string()}, dir_);
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find(":1: \"trace.txt\" is an input of the session: it would be overwritten"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(readAll(script), "trace on int\n");
}

}  // namespace
}  // namespace host
