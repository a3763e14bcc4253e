#include "host/live/live_sound.h"

#include <algorithm>

#include "host/sound_samples.h"

namespace host::live {

namespace {

// Whether any of `spans` sounds at a sample time in [from, to].
bool soundsBetween(std::span<const pc::SoundSpan> spans, pc::VirtualTime from, pc::VirtualTime to) {
  return std::any_of(spans.begin(), spans.end(),
                     [&](const pc::SoundSpan& s) { return s.end > from && s.start <= to; });
}

}  // namespace

LiveSound::LiveSound(pc::VirtualTime start, uint64_t mostSamples)
    : next_(firstSampleAt(start)), mostSamples_(mostSamples) {}

pc::VirtualTime LiveSound::heardUpTo() const { return timeOfSample(next_); }

std::vector<int16_t> LiveSound::take(std::span<const pc::SoundSpan> spans, pc::VirtualTime until) {
  uint64_t end = firstSampleAt(until);
  if (end <= next_) return {};
  uint64_t first = std::max(next_, end - std::min(end, mostSamples_));
  next_ = end;
  if (!soundsBetween(spans, timeOfSample(first), timeOfSample(end - 1))) return {};
  std::vector<int16_t> samples;
  samples.reserve(size_t(end - first));  // at most mostSamples_
  SquareWave wave(spans);
  for (uint64_t n = first; n < end; ++n) samples.push_back(wave.sample(n));
  return samples;
}

}  // namespace host::live
