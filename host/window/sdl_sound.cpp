#include "host/window/sdl_sound.h"

#include <SDL.h>

#include <vector>

#include "host/live/sound_queue.h"
#include "host/sound_samples.h"

namespace host::window {

namespace {

// The device takes this many samples at a time (about 12 ms): the shorter,
// the closer the queue's length is to what is still to be heard.
constexpr Uint16 kDeviceBufferSamples = 512;

SDL_AudioDeviceID openDevice(std::ostream& notes) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    notes << "dumpo-pc: the PC speaker stays silent: there is no sound (" << SDL_GetError() << ")\n";
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = int(kSoundSampleRate);
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kDeviceBufferSamples;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    notes << "dumpo-pc: the PC speaker stays silent: cannot open a sound device (" << SDL_GetError() << ")\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  return device;
}

}  // namespace

SdlSound::SdlSound(bool mute, pc::VirtualTime start, std::ostream& notes)
    : device_(mute ? 0 : openDevice(notes)), sound_(start) {}

SdlSound::~SdlSound() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::play(const pc::Speaker& speaker, pc::VirtualTime now) {
  if (device_ == 0) return;
  std::vector<int16_t> fresh = sound_.take(speaker.soundAfter(sound_.heardUpTo()), now);
  size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  if (fresh.empty()) {
    if (queued == 0 && !paused_) {
      SDL_PauseAudioDevice(device_, 1);
      paused_ = true;
    }
    return;
  }
  live::SoundQueueStep step = live::planSoundQueue(queued, fresh.size());
  if (step.silenceFirst > 0) {
    std::vector<int16_t> silence(step.silenceFirst, 0);
    SDL_QueueAudio(device_, silence.data(), Uint32(silence.size() * sizeof(int16_t)));
  }
  size_t kept = fresh.size() - step.dropFirst;
  if (kept > 0) SDL_QueueAudio(device_, fresh.data() + step.dropFirst, Uint32(kept * sizeof(int16_t)));
  if (paused_) {
    SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
  }
}

}  // namespace host::window
