#include "host/live/live_notice.h"

namespace host::live {

void TransientNotice::show(std::string text, uint64_t nowMs) {
  text_ = std::move(text);
  until_ = nowMs + kShownMs;
  given_ = true;
}

std::optional<std::string> TransientNotice::current(uint64_t nowMs) const {
  if (!given_ || nowMs >= until_) return std::nullopt;
  return text_;
}

}  // namespace host::live
