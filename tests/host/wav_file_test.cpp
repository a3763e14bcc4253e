// The WAV file of a session's sound, read back as any WAV reader would:
// the RIFF chunks, then the samples, whose sign changes give each tone's
// frequency and whose runs of silence and sound give the durations.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <cstdint>
#include <string>
#include <vector>

#include "host/script.h"
#include "host/session.h"
#include "host/wav_file.h"
#include "tests/host/dumpo_pc_process.h"

namespace host {
namespace {

struct Wav {
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::vector<int16_t> samples;
};

uint32_t le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
  return v;
}

// Walks the chunks by their sizes, as a reader must.
Wav readWav(const std::string& b) {
  Wav w;
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(le(b, 4, 4), b.size() - 8);
  EXPECT_EQ(b.substr(8, 4), "WAVE");
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    size_t size = le(b, at + 4, 4);
    if (id == "fmt ") {
      w.format = uint16_t(le(b, at + 8, 2));
      w.channels = uint16_t(le(b, at + 10, 2));
      w.rate = le(b, at + 12, 4);
      w.bits = uint16_t(le(b, at + 22, 2));
    } else if (id == "data") {
      for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(int16_t(le(b, at + 8 + i, 2)));
    }
    at += 8 + size + (size & 1);
  }
  return w;
}

// A run of sound or silence: where it starts and ends (in samples) and,
// for sound, its frequency from the sign changes.
struct SoundRun {
  size_t from, to;
  double hz;  // 0: silence
};

std::vector<SoundRun> runs(const std::vector<int16_t>& s, unsigned rate) {
  std::vector<SoundRun> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t from = i;
    bool silent = s[i] == 0;
    size_t changes = 0;
    while (i < s.size() && (s[i] == 0) == silent) {
      if (i > from && !silent && (s[i] > 0) != (s[i - 1] > 0)) ++changes;
      ++i;
    }
    double seconds = double(i - from) / rate;
    out.push_back(SoundRun{from, i, silent ? 0 : double(changes) / 2.0 / seconds});
  }
  return out;
}

TEST(WavFile, ToneFrequenciesAndDurationsComeBackFromTheSamples) {
  auto at = [](double seconds) { return pc::VirtualTime(seconds * double(pc::kUnitsPerSecond)); };
  // 1000 Hz for 0.2 s after 0.1 s of silence, 0.3 s of silence, 440 Hz for 0.5 s.
  std::vector<pc::SoundSpan> spans{{at(0.1), at(0.3), 1193}, {at(0.6), at(1.1), 2712}};
  Wav w = readWav(wavOfSound(spans));
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.rate, 44100u);
  std::vector<SoundRun> r = runs(w.samples, w.rate);
  ASSERT_EQ(r.size(), 4u);
  struct Expected {
    double fromSeconds, toSeconds, hz;
  } expected[] = {{0, 0.1, 0}, {0.1, 0.3, 1193181.0 / 1193}, {0.3, 0.6, 0}, {0.6, 1.1, 1193181.0 / 2712}};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(double(r[k].from) / w.rate, expected[k].fromSeconds, 0.001);
    EXPECT_NEAR(double(r[k].to) / w.rate, expected[k].toSeconds, 0.001);
    EXPECT_NEAR(r[k].hz, expected[k].hz, expected[k].hz * 0.01);
  }
}

TEST(WavFile, NoSoundIsAnEmptyFileAndAnHourIsRefused) {
  EXPECT_TRUE(readWav(wavOfSound({})).samples.empty());
  pc::VirtualTime hour = 3600 * pc::kUnitsPerSecond;
  EXPECT_THROW(wavOfSound({{hour - 10, hour, 1193}}), std::runtime_error);
}

TEST(WavFile, SaveTonesWritesTheDriversTonesAsTheSpeakerSoundedThem) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / "wav_file_save_tones";
  fs::remove_all(dir);
  fs::create_directories(dir / "out");
  // PrtSc, then Esc in the menu: the driver's start tone, three more.
  ParseResult parsed = parseScriptChecked(
      "adapter cga\nprinter lpt1 p.prn\nrun DUMPO24H CGA LPT1\nkey prtsc\nkey esc\ntones\nsave-tones t.wav\n");
  ASSERT_FALSE(parsed.error);
  std::ostringstream transcript, errors;
  {
    Session session(SessionOptions{dir, dir / "out", std::nullopt}, transcript);
    ASSERT_EQ(session.run(parsed.commands, errors), 0) << errors.str();
  }
  size_t tones = 0;
  for (size_t at = transcript.str().find("tone 3005 Hz 2 ticks"); at != std::string::npos;
       at = transcript.str().find("tone 3005 Hz", at + 1)) {
    ++tones;
  }
  Wav w = readWav(testing::readAll(dir / "out" / "t.wav"));
  std::vector<SoundRun> sound;
  for (const SoundRun& r : runs(w.samples, w.rate)) {
    if (r.hz > 0) sound.push_back(r);
  }
  ASSERT_GT(tones, 0u);
  ASSERT_EQ(sound.size(), tones);
  for (const SoundRun& r : sound) {
    EXPECT_NEAR(r.hz, 3005, 30);
    EXPECT_NEAR(double(r.to - r.from) / w.rate, 2 * 65536.0 / 1193182, 0.03);  // two timer ticks
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace host
