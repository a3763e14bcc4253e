// Runs the dumpo-pc program as a user does: its own process, arguments,
// standard input, and what it wrote to standard output and error.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace host::testing {

struct ProcessResult {
  int rc = -1;           // exit code; 128 + N after signal N
  std::string out, err;  // standard output and error
};

struct ProcessOptions {
  std::optional<std::filesystem::path> stdinFile;   // default: /dev/null
  std::optional<std::filesystem::path> stdoutFile;  // default: captured
  // Sent once after this long (to test a signal's handling).
  std::optional<std::pair<std::chrono::milliseconds, int>> signalAfter;
  std::chrono::seconds hardLimit{120};  // a run that hangs is killed: the test fails, not the suite
};

inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline ProcessResult runDumpoPc(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                                const ProcessOptions& options = {}) {
  std::filesystem::path outPath = workDir / "process.stdout", errPath = workDir / "process.stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string in = options.stdinFile ? options.stdinFile->string() : "/dev/null";
  std::string out = options.stdoutFile ? options.stdoutFile->string() : outPath.string();
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  std::vector<std::string> words{DUMPO_PC_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, DUMPO_PC_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error("cannot start dumpo-pc");

  auto start = std::chrono::steady_clock::now();
  bool signalled = false;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    auto elapsed = std::chrono::steady_clock::now() - start;
    if (options.signalAfter && !signalled && elapsed >= options.signalAfter->first) {
      kill(pid, options.signalAfter->second);
      signalled = true;
    }
    if (elapsed >= options.hardLimit) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ProcessResult r;
  r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!options.stdoutFile) r.out = readAll(outPath);
  r.err = readAll(errPath);
  return r;
}

}  // namespace host::testing
