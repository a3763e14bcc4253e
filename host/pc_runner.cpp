#include "host/pc_runner.h"

#include "platform/machine.h"

namespace host {

PcRunner::PcRunner() : thread_([this] { threadMain(); }) {}

PcRunner::~PcRunner() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void PcRunner::threadMain() {
  std::unique_lock lock(mutex_);
  try {
    for (;;) {
      changed_.wait(lock, [&] { return !tasks_.empty() || ending_; });
      if (ending_) return;
      runOneLocked(lock);
      if (tasks_.empty()) {
        state_ = State::Idle;
        changed_.notify_all();
      }
    }
  } catch (const pc::SessionEnded&) {
    // The session ended while a program waited for a key.
  }
}

void PcRunner::runOneLocked(std::unique_lock<std::mutex>& lock) {
  Task task = std::move(tasks_.front());
  tasks_.pop_front();
  activities_.push_back(task.activity);
  state_ = State::Busy;
  lock.unlock();
  try {
    task.work();
  } catch (const pc::SessionEnded&) {
    lock.lock();
    activities_.pop_back();
    throw;
  } catch (...) {
    lock.lock();
    failure_ = std::current_exception();
    activities_.pop_back();
    return;
  }
  lock.lock();
  activities_.pop_back();
}

void PcRunner::waitForInput() {
  std::unique_lock lock(mutex_);
  for (;;) {
    state_ = State::Waiting;
    waitingActivity_ = activities_.empty() ? std::string() : activities_.back();
    changed_.notify_all();
    changed_.wait(lock, [&] { return !tasks_.empty() || inputReady_ || ending_; });
    if (ending_) throw pc::SessionEnded{};
    if (inputReady_) {
      inputReady_ = false;
      state_ = State::Busy;
      return;
    }
    runOneLocked(lock);  // work given while the program waits
  }
}

void PcRunner::handOffAndWait(std::unique_lock<std::mutex>& lock) {
  changed_.notify_all();
  changed_.wait(lock, [&] { return state_ != State::Busy; });
  if (failure_) {
    std::exception_ptr failure = failure_;
    failure_ = nullptr;
    std::rethrow_exception(failure);
  }
}

void PcRunner::run(std::function<void()> work, std::string activity) {
  std::unique_lock lock(mutex_);
  tasks_.push_back(Task{std::move(work), std::move(activity)});
  state_ = State::Busy;
  handOffAndWait(lock);
}

void PcRunner::resume() {
  std::unique_lock lock(mutex_);
  if (state_ != State::Waiting) return;
  inputReady_ = true;
  state_ = State::Busy;
  handOffAndWait(lock);
}

PcRunner::State PcRunner::state() {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string PcRunner::waitingActivity() {
  std::lock_guard lock(mutex_);
  return waitingActivity_;
}

}  // namespace host
