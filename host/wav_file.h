// The speaker's sound as a WAV file: the square wave of each stretch the
// speaker sounded, silence between, from power-on to the end of the last
// sound, timed in virtual time; 44.1 kHz, 16-bit mono PCM.
#pragma once

#include <string>
#include <vector>

#include "host/sound_samples.h"
#include "platform/bios/bios.h"

namespace host {

constexpr unsigned kWavSampleRate = kSoundSampleRate;
// A longer sound would make a file of hundreds of megabytes.
constexpr unsigned kLongestWavSeconds = 30 * 60;

// The bytes of the WAV file; throws std::runtime_error past the longest.
std::string wavOfSound(const std::vector<pc::SoundSpan>& spans);

}  // namespace host
