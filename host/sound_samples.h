// The speaker's sound as PCM samples, 44.1 kHz, 16-bit mono: sample n
// (counted from power-on) is taken at n / 44100 s of virtual time and is
// the square wave of the stretch the speaker sounded then, or silence.
// The WAV file and the window's live sound both take theirs here, so the
// two sound the same to the sample.
#pragma once

#include <cstdint>
#include <span>

#include "platform/bios/bios.h"

namespace host {

constexpr unsigned kSoundSampleRate = 44100;
constexpr int16_t kSoundAmplitude = 8000;  // a quarter of full scale: a speaker, not an alarm

// The virtual time sample n is taken at.
pc::VirtualTime timeOfSample(uint64_t n);
// The number of the first sample taken at or after `t`.
uint64_t firstSampleAt(pc::VirtualTime t);

// Samples of a list of spans, asked for in order.
class SquareWave {
 public:
  // `spans` in order, as the speaker gives them; they must outlive the wave.
  explicit SquareWave(std::span<const pc::SoundSpan> spans) : spans_(spans) {}
  // Sample n; n never goes back from one call to the next.
  int16_t sample(uint64_t n);

 private:
  std::span<const pc::SoundSpan> spans_;
  size_t span_ = 0;  // the first span that may still sound
};

}  // namespace host
