// The PC speaker through an SDL audio device (signed 16-bit mono, 44.1
// kHz): each loop turn queues what the speaker sounded since the last.
// Muted, or without a device, the sound goes nowhere and the session goes
// on as before.
#pragma once

#include <cstdint>
#include <ostream>

#include "host/live/live_sound.h"
#include "platform/bios/bios.h"

namespace host::window {

class SdlSound {
 public:
  // Plays from virtual time `start` on. Without --mute it opens the
  // default device; when there is none it says so once in `notes`.
  SdlSound(bool mute, pc::VirtualTime start, std::ostream& notes);
  ~SdlSound();
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Queues the speaker's sound up to `now`, the PC's present; pauses the
  // device once the queue has run dry and nothing sounds.
  void play(const pc::Speaker& speaker, pc::VirtualTime now);

 private:
  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0: no sound
  bool paused_ = true;
  live::LiveSound sound_;
};

}  // namespace host::window
