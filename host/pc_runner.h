// Runs the simulated PC on a thread of its own with a strict hand-off to
// the script: the script waits while the PC works, and the PC waits while
// the script reads or changes it. Only one of them runs at any time, so
// every session gives the same result.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

class PcRunner {
 public:
  enum class State { Idle, Busy, Waiting };

  PcRunner();
  ~PcRunner();  // ends the session: a waiting program is unwound
  PcRunner(const PcRunner&) = delete;
  PcRunner& operator=(const PcRunner&) = delete;

  // Runs `work` on the PC thread: at once when the PC is idle, or inside
  // the key wait of the program that waits, as an interrupt would. Returns
  // when the PC is idle or waits for a key; rethrows what the work threw.
  void run(std::function<void()> work, std::string activity);
  // Wakes a key wait after keys were queued; returns as run() does.
  void resume();

  State state();
  // The script line whose work is waiting for a key.
  std::string waitingActivity();

  // For the machine's host hook, on the PC thread: blocks until input or
  // work arrives; throws pc::SessionEnded when the session ends.
  void waitForInput();

 private:
  struct Task {
    std::function<void()> work;
    std::string activity;
  };
  void threadMain();
  void runOneLocked(std::unique_lock<std::mutex>& lock);
  void handOffAndWait(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::Idle;
  std::deque<Task> tasks_;
  std::vector<std::string> activities_;
  std::string waitingActivity_;
  bool inputReady_ = false;
  bool ending_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace host
