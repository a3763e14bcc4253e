#include "host/sound_samples.h"

namespace host {

namespace {

constexpr pc::VirtualTime kUnitsPerTimerClock = 1000;

}  // namespace

// Whole seconds apart from the rest: n * kUnitsPerSecond would not fit in
// 64 bits after six minutes.
pc::VirtualTime timeOfSample(uint64_t n) {
  return n / kSoundSampleRate * pc::kUnitsPerSecond + n % kSoundSampleRate * pc::kUnitsPerSecond / kSoundSampleRate;
}

uint64_t firstSampleAt(pc::VirtualTime t) {
  pc::VirtualTime rest = t % pc::kUnitsPerSecond;
  return t / pc::kUnitsPerSecond * kSoundSampleRate +
         (rest * kSoundSampleRate + pc::kUnitsPerSecond - 1) / pc::kUnitsPerSecond;
}

int16_t SquareWave::sample(uint64_t n) {
  pc::VirtualTime t = timeOfSample(n);
  while (span_ < spans_.size() && spans_[span_].end <= t) ++span_;
  if (span_ == spans_.size() || spans_[span_].start > t) return 0;
  // The counter's output is high for the first half of its period.
  const pc::SoundSpan& s = spans_[span_];
  pc::VirtualTime period = s.divisor * kUnitsPerTimerClock;
  return (t - s.start) % period < period / 2 ? kSoundAmplitude : int16_t(-kSoundAmplitude);
}

}  // namespace host
