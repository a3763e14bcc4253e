// dumpo-pc --terminal refused before it takes the terminal: options it
// does not take, the window beside it, no terminal at all (the tests run
// with standard input from /dev/null).
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/dumpo_pc_process.h"
#include "tests/host/live_fixture.h"

namespace host::terminal {
namespace {

namespace fs = std::filesystem;

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class TerminalInvocation : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TerminalInvocation, IsRefusedWithExitCode2AndNothingWritten) {
  const RefusedCase& c = GetParam();
  fs::path work = live::fixture::freshFolder("terminal-invocation", c.name);
  testing::ProcessResult r = testing::runDumpoPc(c.args, work);
  EXPECT_EQ(r.rc, 2) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(work / "out" / "lpt1.prn"));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TerminalInvocation,
    ::testing::Values(
        RefusedCase{"no_terminal", {"--terminal", "--out", "out"}, "--terminal needs a terminal"},
        RefusedCase{"demo", {"--terminal", "--demo"}, "--demo is not for --terminal"},
        RefusedCase{"time_limit", {"--terminal", "--time-limit", "5"}, "--time-limit is not for --terminal"},
        RefusedCase{"script_from_stdin", {"--terminal", "--script", "-"}, "--terminal reads its script from a file"},
        RefusedCase{"with_the_window", {"--terminal", "--window"}, "take one"},
        RefusedCase{"listing", {"--terminal", "--printout-listing", "a", "b"}, "nothing else"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace host::terminal
