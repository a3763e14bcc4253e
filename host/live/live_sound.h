// The speaker played live: every call hands over the samples of what it
// sounded since the last one, for a sound device's queue. The samples are
// those of the WAV file (host/sound_samples.h), taken on from where the
// last call stopped, so a tone goes on in phase from one call to the next.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/sound_samples.h"
#include "platform/bios/bios.h"

namespace host::live {

class LiveSound {
 public:
  // Heard from virtual time `start` on (what sounded before, while a
  // script ran faster than real time, is not played). A call that covers
  // more than `mostSamples` gives the latest ones only.
  explicit LiveSound(pc::VirtualTime start, uint64_t mostSamples = kSoundSampleRate);

  // Where the next call begins: the spans that end after it are the ones
  // it needs (Speaker::soundAfter).
  pc::VirtualTime heardUpTo() const;

  // The samples from heardUpTo() up to `until` (the speaker's present),
  // made from `spans` (in order; those before are passed over). Nothing
  // when the speaker was silent all that time: there is nothing to queue.
  std::vector<int16_t> take(std::span<const pc::SoundSpan> spans, pc::VirtualTime until);

 private:
  uint64_t next_;  // the number of the next sample since power-on
  uint64_t mostSamples_;
};

}  // namespace host::live
