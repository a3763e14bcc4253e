// What a session at the keyboard takes from its command line before the
// front end starts: the transcript's file is checked against the script,
// then opened, or the front end's own stream takes the transcript.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "host/live/live_plan.h"
#include "tests/host/live_fixture.h"

namespace host::live {
namespace {

namespace fs = std::filesystem;

// The tests compare the file with these exact bytes after a refusal, and the file is written in
// binary mode so that the line end stays one byte.
constexpr const char* kScript = "printer lpt1 lpt1.prn\n";

class LivePlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    work_ = fixture::freshFolder("live-plan", test->name());
    std::ofstream(work_ / "s.script", std::ios::binary) << kScript;
    inv_.script = (work_ / "s.script").string();
    inv_.out = (work_ / "out").string();
  }
  void TearDown() override { fs::remove_all(work_); }

  fs::path work_;
  Invocation inv_;
};

TEST_F(LivePlanTest, ATranscriptThatIsTheScriptIsRefusedAndTheScriptKept) {
  // The second name reaches the same file through `out/..`, so a check that only compared the
  // spelling of the two paths would miss it.
  for (const fs::path& name : {work_ / "s.script", work_ / "out" / ".." / "s.script"}) {
    inv_.transcript = name.string();
    try {
      planLive(inv_, "--window");
      // Without this line a call that throws nothing would pass unnoticed.
      ADD_FAILURE() << name << " was taken";
    } catch (const BadInvocation& e) {
      EXPECT_NE(std::string(e.what()).find("would overwrite the script"), std::string::npos) << e.what();
    }
    // Opening a file for output empties it, so the refusal has to come before any opening.
    EXPECT_EQ(fixture::fileBytes(work_ / "s.script"), kScript);
  }
}

TEST_F(LivePlanTest, WithoutATranscriptFileTheFrontEndsStreamTakesIt) {
  for (const char* transcript : {"", "-"}) {
    // The empty entry leaves the field unset and must come first, because `inv_` keeps the "-"
    // once it is assigned.
    if (*transcript) inv_.transcript = transcript;
    LivePlan plan = planLive(inv_, "--terminal");
    std::ofstream file;
    std::ostringstream later;
    // The addresses are compared: the result has to be the caller's own stream, with `file` left
    // untouched.
    EXPECT_EQ(&openTranscript(plan, file, later), &later) << transcript;
    EXPECT_FALSE(file.is_open());
  }
}

TEST_F(LivePlanTest, TheTranscriptFileIsOpenedEmpty) {
  std::ofstream(work_ / "t.txt", std::ios::binary) << "an older session's transcript";
  inv_.transcript = (work_ / "t.txt").string();
  LivePlan plan = planLive(inv_, "--window");
  std::ofstream file;
  std::ostringstream other;
  openTranscript(plan, file, other) << "new";
  // Closing flushes the buffer; until then the new text may not be on disk.
  file.close();
  EXPECT_EQ(fixture::fileBytes(work_ / "t.txt"), "new");
  EXPECT_EQ(other.str(), "");
}

TEST_F(LivePlanTest, ATranscriptThatCannotBeWrittenIsABadInvocation) {
  inv_.transcript = (work_ / "missing" / "t.txt").string();
  // Planning accepts the missing folder, since an exception here, outside the `try`, would fail
  // the test. The failure belongs to the opening.
  LivePlan plan = planLive(inv_, "--window");
  std::ofstream file;
  std::ostringstream other;
  try {
    openTranscript(plan, file, other);
    ADD_FAILURE() << "a transcript in a missing folder was opened";
  } catch (const BadInvocation& e) {
    EXPECT_NE(std::string(e.what()).find("cannot write the transcript " + *inv_.transcript + ": "),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(fs::exists(work_ / "missing"));
}

}  // namespace
}  // namespace host::live
