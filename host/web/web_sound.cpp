#include "host/web/web_sound.h"

#include "host/live/sound_queue.h"

namespace host::web {

std::vector<int16_t> WebSound::take(const pc::Speaker& speaker, pc::VirtualTime now, size_t queued) {
  std::vector<int16_t> fresh = sound_.take(speaker.soundAfter(sound_.heardUpTo()), now);
  if (fresh.empty()) return fresh;
  live::SoundQueueStep step = live::planSoundQueue(queued, fresh.size());
  std::vector<int16_t> out(step.silenceFirst, 0);
  out.insert(out.end(), fresh.begin() + ptrdiff_t(step.dropFirst), fresh.end());
  return out;
}

}  // namespace host::web
