#include "host/pc_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/machine.h"

namespace host {
namespace {

TEST(PcRunner, WorkRunsOnThePcThreadAndHandsBackWhenIdle) {
  PcRunner runner;
  std::thread::id pcThread;
  runner.run([&] { pcThread = std::this_thread::get_id(); }, "first");
  EXPECT_NE(pcThread, std::this_thread::get_id());
  EXPECT_EQ(runner.state(), PcRunner::State::Idle);
}

TEST(PcRunner, AKeyWaitHandsBackAndResumeGoesOn) {
  PcRunner runner;
  std::vector<std::string> log;
  runner.run(
      [&] {
        log.push_back("waits");
        runner.waitForInput();
        log.push_back("got a key");
      },
      "run PROGRAM");
  EXPECT_EQ(runner.state(), PcRunner::State::Waiting);
  EXPECT_EQ(runner.waitingActivity(), "run PROGRAM");
  // Work given while the program waits runs inside its wait.
  runner.run([&] { log.push_back("interrupt"); }, "int 5");
  EXPECT_EQ(runner.state(), PcRunner::State::Waiting);
  runner.resume();
  EXPECT_EQ(runner.state(), PcRunner::State::Idle);
  EXPECT_EQ(log, (std::vector<std::string>{"waits", "interrupt", "got a key"}));
}

TEST(PcRunner, FailuresReachTheScriptSide) {
  PcRunner runner;
  EXPECT_THROW(runner.run([] { throw pc::PcFatal("bad vector"); }, "int 99"), pc::PcFatal);
  EXPECT_EQ(runner.state(), PcRunner::State::Idle);
  runner.run([] {}, "still works");
}

TEST(PcRunner, EndingTheSessionUnwindsAWaitingProgram) {
  bool unwound = false;
  {
    PcRunner runner;
    runner.run(
        [&] {
          struct Guard {
            bool& flag;
            ~Guard() { flag = true; }
          } guard{unwound};
          runner.waitForInput();
        },
        "run WAITER");
  }
  EXPECT_TRUE(unwound);
}

}  // namespace
}  // namespace host
