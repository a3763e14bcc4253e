#include "host/wav_file.h"

#include <stdexcept>

namespace host {

namespace {

void put16(std::string& out, uint16_t v) {
  out += char(v & 0xFF);
  out += char(v >> 8);
}

void put32(std::string& out, uint32_t v) {
  put16(out, uint16_t(v & 0xFFFF));
  put16(out, uint16_t(v >> 16));
}

// The RIFF header of a PCM file of `samples` 16-bit mono samples.
std::string header(uint32_t samples) {
  std::string h = "RIFF";
  put32(h, 36 + samples * 2);
  h += "WAVEfmt ";
  put32(h, 16);                   // the format chunk's size
  put16(h, 1);                    // PCM
  put16(h, 1);                    // mono
  put32(h, kWavSampleRate);
  put32(h, kWavSampleRate * 2);   // bytes a second
  put16(h, 2);                    // bytes a sample
  put16(h, 16);                   // bits a sample
  h += "data";
  put32(h, samples * 2);
  return h;
}

}  // namespace

std::string wavOfSound(const std::vector<pc::SoundSpan>& spans) {
  pc::VirtualTime end = spans.empty() ? 0 : spans.back().end;
  if (end / pc::kUnitsPerSecond >= kLongestWavSeconds) {
    throw std::runtime_error("the sound lasts " + std::to_string(end / pc::kUnitsPerSecond / 60) +
                             " minutes, longer than the " + std::to_string(kLongestWavSeconds / 60) +
                             " a WAV file is written for");
  }
  uint64_t samples = firstSampleAt(end);
  std::string out = header(uint32_t(samples));
  out.reserve(out.size() + size_t(samples) * 2);  // at most 30 minutes
  SquareWave wave(spans);
  for (uint64_t n = 0; n < samples; ++n) put16(out, uint16_t(wave.sample(n)));
  return out;
}

}  // namespace host
