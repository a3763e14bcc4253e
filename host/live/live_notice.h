// A message the window shows for a few seconds ("saved OUT/lpt1-printout-1.png",
// or why not), timed on the live clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host::live {

class TransientNotice {
 public:
  static constexpr uint64_t kShownMs = 4000;

  // Replaces the message shown, from `nowMs` on.
  void show(std::string text, uint64_t nowMs);
  // The message while it is shown; nothing once kShownMs have passed.
  std::optional<std::string> current(uint64_t nowMs) const;

 private:
  std::string text_;
  uint64_t until_ = 0;
  bool given_ = false;
};

}  // namespace host::live
