#include "host/live/sound_queue.h"

#include <algorithm>

namespace host::live {

SoundQueueStep planSoundQueue(size_t queued, size_t fresh, const SoundQueueLimits& limits) {
  SoundQueueStep step;
  if (fresh == 0) return step;
  // Silence only in a dry queue: in a full one it would cut a tone.
  if (queued == 0 && fresh < limits.leadSamples) step.silenceFirst = limits.leadSamples - fresh;
  size_t total = queued + step.silenceFirst + fresh;
  if (total > limits.mostSamples) step.dropFirst = std::min(fresh, total - limits.mostSamples);
  return step;
}

}  // namespace host::live
