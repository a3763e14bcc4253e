#include "host/session_limits.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace host {

namespace {

std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

extern "C" void noteStopSignal(int signal) { stopSignal.store(signal, std::memory_order_relaxed); }

const char* signalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

#ifdef __EMSCRIPTEN__
// The C++ library of Debian's emcc has no to_chars and from_chars for
// doubles: the shortest %g that reads back the same, and strtod on what
// from_chars would take (digits and a point, no sign, blank or hex).
std::string number(double value) {
  char text[32];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::optional<double> decimal(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  std::string copy(text);
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}
#else
std::string number(double value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

std::optional<double> decimal(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
#endif

}  // namespace

std::optional<std::chrono::milliseconds> parseDuration(std::string_view text) {
  struct Unit {
    std::string_view suffix;
    double milliseconds;
  };
  static constexpr Unit kUnits[] = {{"ms", 1}, {"s", 1000}, {"m", 60'000}, {"h", 3'600'000}};
  double scale = 1000;
  for (const Unit& u : kUnits) {
    if (text.size() > u.suffix.size() && text.substr(text.size() - u.suffix.size()) == u.suffix) {
      text.remove_suffix(u.suffix.size());
      scale = u.milliseconds;
      break;
    }
  }
  std::optional<double> read = decimal(text);
  if (!read) return std::nullopt;
  double value = *read;
  if (!(value > 0) || !std::isfinite(value)) return std::nullopt;
  double ms = value * scale;
  if (ms < 1 || ms > 1e12) return std::nullopt;
  return std::chrono::milliseconds(static_cast<long long>(std::llround(ms)));
}

std::string describeDuration(std::chrono::milliseconds d) {
  long long ms = d.count();
  auto plural = [](double n, const char* unit) { return number(n) + " " + unit + (n == 1 ? "" : "s"); };
  if (ms % 3'600'000 == 0) return plural(double(ms / 3'600'000), "hour");
  if (ms % 60'000 == 0) return plural(double(ms / 60'000), "minute");
  if (ms >= 1000) return plural(double(ms) / 1000, "second");
  return plural(double(ms), "millisecond");
}

void catchStopSignals() {
  std::signal(SIGINT, noteStopSignal);
  std::signal(SIGTERM, noteStopSignal);
  // The terminal closed: the printers' bytes still go to their files.
  std::signal(SIGHUP, noteStopSignal);
}

int stopSignalSeen() { return stopSignal.load(std::memory_order_relaxed); }

void CommandWatch::arm(pc::VirtualTime now) {
  pcDeadline_ = now + limits_.pc;
  if (limits_.host) hostDeadline_ = std::chrono::steady_clock::now() + *limits_.host;
}

void CommandWatch::checkSignals() const {
  if (int signal = stopSignalSeen()) {
    throw pc::PcTimeLimit(std::string("the session was stopped by ") + signalName(signal));
  }
}

pc::VirtualTime CommandWatch::check(pc::VirtualTime now) const {
  checkSignals();
  auto pcLimit = std::chrono::milliseconds(static_cast<long long>(limits_.pc / (pc::kUnitsPerSecond / 1000)));
  if (now >= pcDeadline_) {
    throw pc::PcTimeLimit("the PC did not come back within " + describeDuration(pcLimit) + " of PC time");
  }
  if (limits_.host && std::chrono::steady_clock::now() >= hostDeadline_) {
    throw pc::PcTimeLimit("the PC did not come back within " + describeDuration(*limits_.host) + " of host time");
  }
  // Ask again after one timer tick at most, so the host clock and the
  // signals are looked at often enough.
  return std::min(pcDeadline_, now + pc::kTimerPeriod);
}

}  // namespace host
