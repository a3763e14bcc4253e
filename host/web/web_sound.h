// The speaker for the page's WebAudio: every call hands over the samples
// to append to the page's queue, planned as a sound device's queue is
// (live::planSoundQueue): silence first when the queue ran dry, the oldest
// fresh samples dropped when it would grow too long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/live/live_sound.h"
#include "platform/bios/bios.h"

namespace host::web {

class WebSound {
 public:
  explicit WebSound(pc::VirtualTime start) : sound_(start) {}

  // `queued`: the samples the page has not yet played. Nothing while the
  // speaker is silent.
  std::vector<int16_t> take(const pc::Speaker& speaker, pc::VirtualTime now, size_t queued);

 private:
  live::LiveSound sound_;
};

}  // namespace host::web
