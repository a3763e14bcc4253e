// A failing script line stops the session: its number and reason go to the
// error stream, what ran before it stays in the transcript, nothing after
// it runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "host/script.h"
#include "host/session.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int rc;
  std::string transcript;
  std::string errors;
};

class SessionErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("session_errors_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Parse errors end the script before the PC starts, like dumpo-pc does.
  Outcome run(const std::string& script) {
    ParseResult parsed = parseScriptChecked(script);
    if (parsed.error) {
      return {1, "", "line " + std::to_string(parsed.error->line) + ": " + parsed.error->reason + "\n"};
    }
    std::ostringstream transcript, errors;
    int rc;
    {
      Session session(SessionOptions{dir_, dir_ / "out", std::nullopt}, transcript);
      rc = session.run(parsed.commands, errors);
    }
    return {rc, transcript.str(), errors.str()};
  }

  fs::path dir_;
};

TEST_F(SessionErrors, TheFailingLineIsNamedAndNothingAfterItRuns) {
  struct Case {
    const char* fault;   // the third line of the script
    const char* reason;  // what the error says after "line 3: "
  } cases[] = {
      {"fly away", "unknown command \"fly\""},
      {"mode 3x", "bad number \"3x\""},
      {"peek 0040:0100 1x", "bad number \"1x\""},
      {"load-cells missing.bin", "cannot read file"},
      {"load-image nothing.png", "nothing.png"},
      {"adapter mda", "set-up command"},
      {"key nokey", "unknown key \"nokey\""},
      {"mode 13h", "mode 13h is not a mode of this PC's video BIOS (it knows 0, 1, 2, 3, 4, 5, 6)"},
      {"mode 0Dh", "mode 0Dh is not a mode"},
      {"text 0 0 7 \"open", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    std::string script = std::string("adapter cga\nstatus\n") + c.fault + "\nstatus\nprinted lpt1\n";
    Outcome o = run(script);
    EXPECT_EQ(o.rc, 1);
    EXPECT_EQ(o.errors.rfind("line 3: ", 0), 0u) << o.errors;
    EXPECT_NE(o.errors.find(c.reason), std::string::npos) << o.errors;
    EXPECT_EQ(o.errors.find('\n'), o.errors.size() - 1) << "one line: " << o.errors;
    // A parse error runs nothing; a run-time error keeps what ran before.
    EXPECT_TRUE(o.transcript.empty() || o.transcript == "print-screen status: 00\n") << o.transcript;
  }
}

TEST_F(SessionErrors, AModeIsTheScriptsFaultOnlyWhereTheBiosWouldNotSetIt) {
  struct Case {
    const char* adapters;
    const char* mode;
    const char* reason;  // empty: the mode is set
  } cases[] = {
      {"adapter ega-64\n", "mode 10h", ""},
      {"adapter ega-color\n", "mode 0Fh", "it knows 0, 1, 2, 3, 4, 5, 6, 0Dh, 0Eh, 10h)"},
      {"adapter ega-mono\n", "mode 0Fh", ""},
      {"adapter mda\nadapter cga\n", "mode 7", ""},
      {"adapter mda\n", "mode 0Dh", ""},  // a monochrome PC sets its mode 7 for any colour mode
      {"adapter mda\n", "mode 13h", "is not a mode of this PC's video BIOS"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.adapters) + k.mode);
    Outcome o = run(std::string(k.adapters) + k.mode + "\n");
    EXPECT_EQ(o.rc, *k.reason ? 1 : 0) << o.errors;
    if (*k.reason) {
      EXPECT_NE(o.errors.find(k.reason), std::string::npos) << o.errors;
    }
  }
}

}  // namespace
}  // namespace host
