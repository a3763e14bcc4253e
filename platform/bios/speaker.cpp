// The speaker: timer channel 2 (mode byte on port 43h, divisor on 42h)
// and the gate and data bits 0-1 of port 61h. A tone sounds while both
// bits are set and channel 2 counts; each tone is recorded with its
// frequency and its length in timer ticks.
#include <algorithm>
#include <utility>

#include "platform/bios/bios.h"

namespace pc {

namespace {

constexpr uint16_t kChannel2 = 0x42;
constexpr uint16_t kModePort = 0x43;
constexpr uint16_t kPortB = 0x61;
constexpr uint8_t kSpeakerBits = 0x03;
constexpr uint32_t kTimerInputHz = 1193181;
// Shorter sounds are clicks while the speaker is being set up (the gate
// opened a few port accesses before the new divisor is loaded), not tones.
constexpr VirtualTime kShortestTone = 1000 * kMicrosecond;

unsigned roundedDivide(uint64_t a, uint64_t b) { return unsigned((a + b / 2) / b); }

}  // namespace

struct Speaker::Impl : PortDevice {
  explicit Impl(Machine& machine) : m(machine) {}

  uint8_t in(uint16_t port) override {
    if (port == kPortB) return portB;
    if (port == kChannel2) return uint8_t(divisor);
    return 0xFF;
  }

  void out(uint16_t port, uint8_t value) override {
    bool wasSounding = sounding();
    uint32_t oldDivisor = divisor;
    if (port == kPortB) {
      portB = value;
    } else if (port == kModePort) {
      modeByte(value);
    } else if (port == kChannel2) {
      countByte(value);
    }
    if (wasSounding && (!sounding() || divisor != oldDivisor)) endTone(oldDivisor);
    if (sounding() && (!wasSounding || divisor != oldDivisor)) toneStart = m.now();
  }

  void modeByte(uint8_t value) {
    if ((value >> 6) != 2) return;  // channels 0 and 1 are not the speaker's
    uint8_t access = (value >> 4) & 3;
    if (access == 0) return;  // counter latch
    // A new mode stops the counter until its count is written.
    accessMode = access;
    lowBytePending = true;
    counting = false;
  }

  void countByte(uint8_t value) {
    uint32_t count = 0;
    if (accessMode == 1) {
      count = value;
    } else if (accessMode == 2) {
      count = uint32_t(value) << 8;
    } else if (lowBytePending) {
      lowByte = value;
      lowBytePending = false;
      return;
    } else {
      count = lowByte | uint32_t(value) << 8;
      lowBytePending = true;
    }
    divisor = count == 0 ? 0x10000 : count;
    counting = true;
  }

  bool sounding() const { return (portB & kSpeakerBits) == kSpeakerBits && counting; }

  void endTone(uint32_t toneDivisor) {
    VirtualTime length = m.now() - toneStart;
    if (length > 0) sound.push_back(SoundSpan{toneStart, m.now(), toneDivisor});
    if (length < kShortestTone) return;
    tones.push_back(Tone{roundedDivide(kTimerInputHz, toneDivisor), roundedDivide(length, kTimerPeriod)});
  }

  Machine& m;
  uint8_t portB = 0;
  uint8_t accessMode = 3;
  bool lowBytePending = true;
  uint8_t lowByte = 0;
  uint32_t divisor = 0x10000;
  bool counting = false;  // no count loaded since power-on
  VirtualTime toneStart = 0;
  std::vector<Tone> tones;
  std::vector<SoundSpan> sound;
};

Speaker::Speaker(Machine& machine) : impl_(std::make_unique<Impl>(machine)) {}
Speaker::~Speaker() = default;

void Speaker::powerOn() {
  impl_->m.mapPorts(kChannel2, kModePort, impl_.get());
  impl_->m.mapPorts(kPortB, kPortB, impl_.get());
}

std::vector<Tone> Speaker::takeTones() { return std::exchange(impl_->tones, {}); }

std::vector<SoundSpan> Speaker::soundSoFar() const { return soundAfter(0); }

// The spans end one after the other (each at the moment it was recorded),
// so those ending after `from` are found by halving.
std::vector<SoundSpan> Speaker::soundAfter(VirtualTime from) const {
  const std::vector<SoundSpan>& all = impl_->sound;
  auto first = std::upper_bound(all.begin(), all.end(), from,
                                [](VirtualTime t, const SoundSpan& s) { return t < s.end; });
  std::vector<SoundSpan> spans(first, all.end());
  if (impl_->sounding() && impl_->m.now() > impl_->toneStart && impl_->m.now() > from) {
    spans.push_back(SoundSpan{impl_->toneStart, impl_->m.now(), impl_->divisor});
  }
  return spans;
}

}  // namespace pc
