// How much a sound device's queue takes of the samples a loop turn made:
// the queue stays short, so what is heard is the PC's present (the PC
// follows the wall clock; the sound must not trail it). A queue that ran
// dry first gets a little silence, so that the next turn's samples arrive
// before these have been played out.
#pragma once

#include <cstddef>

#include "host/sound_samples.h"

namespace host::live {

struct SoundQueueLimits {
  // Left in the queue when samples arrive at a dry one: a loop turn is at
  // most about 55 ms (a timer tick) apart from the next.
  size_t leadSamples = kSoundSampleRate * 80 / 1000;
  // The longest the queue may grow; the oldest fresh samples beyond it
  // are dropped.
  size_t mostSamples = kSoundSampleRate * 150 / 1000;
};

struct SoundQueueStep {
  size_t silenceFirst = 0;  // queue this many silent samples first,
  size_t dropFirst = 0;     // then the fresh ones after the first this many
};

// `queued`: the samples the device has not yet played; `fresh`: the new ones.
SoundQueueStep planSoundQueue(size_t queued, size_t fresh, const SoundQueueLimits& limits = {});

}  // namespace host::live
