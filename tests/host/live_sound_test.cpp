// The window's live sound: samples of spans made up by hand, taken in the
// pieces a loop turn takes them, and how much of them the device's queue
// gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/live/live_sound.h"
#include "host/live/sound_queue.h"
#include "host/sound_samples.h"
#include "host/wav_file.h"

namespace host::live {
namespace {

constexpr pc::VirtualTime kMs = pc::kUnitsPerSecond / 1000;

// What the speaker gives at the moment `until` to a player that has heard
// up to `from` (Speaker::soundAfter): the spans that end after `from`, the
// one still going on cut at the present.
std::vector<pc::SoundSpan> speakerAt(const std::vector<pc::SoundSpan>& all, pc::VirtualTime from,
                                     pc::VirtualTime until) {
  // A span is copied before its end is cut, so the caller's list stays whole. The start is not
  // cut: for a span of 10 to 50 ms, heard up to 20 and asked at 30, the result is 10 to 30 ms.
  std::vector<pc::SoundSpan> out;
  for (pc::SoundSpan s : all) {
    // Stopping at the first later span is right only for a list sorted by start.
    if (s.start >= until) break;
    s.end = std::min(s.end, until);
    if (s.end > from) out.push_back(s);
  }
  return out;
}

// The samples of the calls at each of `untils`, a silent call as the zeros
// it stands for.
std::vector<int16_t> playInPieces(const std::vector<pc::SoundSpan>& all, pc::VirtualTime start,
                                  const std::vector<pc::VirtualTime>& untils) {
  LiveSound sound(start);
  std::vector<int16_t> heard;
  for (pc::VirtualTime until : untils) {
    // The count has to be worked out before `take()`, which moves `heardUpTo()` on. It may be 0
    // when the call is shorter than a sample.
    uint64_t expected = firstSampleAt(until) - firstSampleAt(sound.heardUpTo());
    std::vector<int16_t> got = sound.take(speakerAt(all, sound.heardUpTo(), until), until);
    EXPECT_TRUE(got.empty() || got.size() == expected) << "at " << until;
    // Filling in the zeros keeps the later pieces at their place in time, so the joined samples
    // can be compared with the file's one by one.
    if (got.empty()) got.assign(expected, 0);
    heard.insert(heard.end(), got.begin(), got.end());
  }
  return heard;
}

std::vector<int16_t> wavSamples(const std::vector<pc::SoundSpan>& spans) {
  std::string wav = wavOfSound(spans);
  std::vector<int16_t> samples;
  // The samples start after the 44-byte header, low byte first: 0x34 0x12 becomes 0x1234. The
  // casts to uint8_t keep a low byte above 0x7F from spreading its sign into the high one.
  for (size_t at = 44; at + 1 < wav.size(); at += 2) {
    samples.push_back(int16_t(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8));
  }
  return samples;
}

// Rising edges of the wave: a tone of F Hz has F in a second.
size_t risingEdges(const std::vector<int16_t>& s) {
  // A wave that is high from its first sample has no edge there, so the count can be one short;
  // the tests allow 1.5.
  size_t edges = 0;
  for (size_t i = 1; i < s.size(); ++i) edges += s[i - 1] <= 0 && s[i] > 0;
  return edges;
}

TEST(LiveSound, ATonesFrequencyGivesItsPeriodInSamples) {
  struct Case {
    // The timer's input clock of about 1193182 Hz divided by this gives the tone: 1193182 / 2712
    // is 440 Hz. 0x10000 is the longest count, 18.2 Hz.
    uint32_t divisor;
    double hz;
  } cases[] = {{1193, 1000.2}, {2712, 440.0}, {397, 3005.5}, {0x10000, 18.2}, {100, 11931.8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.divisor);
    LiveSound sound(0);
    // The span lasts ten seconds but only one is asked for, so `take()` itself has to stop at the
    // call's end.
    std::vector<pc::SoundSpan> spans{{0, 10 * pc::kUnitsPerSecond, c.divisor}};
    std::vector<int16_t> second = sound.take(spans, pc::kUnitsPerSecond);
    ASSERT_EQ(second.size(), kSoundSampleRate);
    EXPECT_NEAR(double(risingEdges(second)), c.hz, 1.5);
    EXPECT_EQ(*std::max_element(second.begin(), second.end()), kSoundAmplitude);
    EXPECT_EQ(*std::min_element(second.begin(), second.end()), -kSoundAmplitude);
  }
}

TEST(LiveSound, PiecesOfAnyLengthPlayWhatTheWavFileHolds) {
  // 1000 Hz from 10 to 50 ms, 440 Hz from 50 to 120 ms (no gap), silence,
  // 3000 Hz from 200 to 230 ms.
  std::vector<pc::SoundSpan> spans{{10 * kMs, 50 * kMs, 1193}, {50 * kMs, 120 * kMs, 2712}, {200 * kMs, 230 * kMs, 397}};
  struct Case {
    const char* what;
    std::vector<pc::VirtualTime> untils;
  } cases[] = {
      {"one call", {230 * kMs}},
      {"calls inside tones, across the change of tone and in the silence",
       {7 * kMs + 3, 23 * kMs, 23 * kMs + 1, 50 * kMs, 61 * kMs + 12345, 150 * kMs, 170 * kMs, 215 * kMs, 230 * kMs}},
      {"a call that starts before a span and ends after it", {5 * kMs, 130 * kMs, 230 * kMs}},
      {"calls shorter than a sample", {kMs, kMs + 7, kMs + 9, 100 * kMs, 100 * kMs + 1, 230 * kMs}},
  };
  // The file's samples begin at time 0, like the player, and each case ends at 230 ms with the
  // last span, so both sides have the same length.
  std::vector<int16_t> wav = wavSamples(spans);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(playInPieces(spans, 0, c.untils), wav);
  }
}

TEST(LiveSound, ATonesPhaseGoesOnFromOneCallToTheNext) {
  // A divisor of 2386 is 500 Hz: 1 ms (44.1 samples) high, 1 ms low.
  std::vector<pc::SoundSpan> spans{{0, pc::kUnitsPerSecond, 2386}};
  LiveSound sound(0);
  // At 30.5 ms about 22 samples of the current half have been played, which leaves about 22 for
  // the next call.
  std::vector<int16_t> first = sound.take(spans, 30 * kMs + kMs / 2);  // ends in the middle of a half
  std::vector<int16_t> second = sound.take(spans, 60 * kMs);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // `tail` counts the equal samples that end the first piece, and `head` those that carry on the
  // same level in the second. A phase that goes on gives 22 + 22, about 44; a wave begun afresh on
  // the same side would give about 22 + 44 = 66.
  size_t tail = 0;
  while (tail < first.size() && first[first.size() - 1 - tail] == first.back()) ++tail;
  size_t head = 0;
  while (head < second.size() && second[head] == first.back()) ++head;
  EXPECT_GT(head, 0u) << "the wave starts again on the other side";
  EXPECT_NEAR(double(tail + head), 44.1, 1.0) << "one half-period across the two calls";
}

TEST(LiveSound, SilenceGivesNothingAndIsNotPlayedLater) {
  std::vector<pc::SoundSpan> spans{{10 * kMs, 20 * kMs, 1193}, {300 * kMs, 400 * kMs, 1193}};
  LiveSound sound(0);
  EXPECT_TRUE(sound.take({}, 5 * kMs).empty()) << "no span at all";
  EXPECT_FALSE(sound.take(spans, 15 * kMs).empty());
  EXPECT_FALSE(sound.take(spans, 25 * kMs).empty()) << "the end of the tone, then silence";
  EXPECT_TRUE(sound.take(spans, 100 * kMs).empty()) << "a span that has ended";
  EXPECT_TRUE(sound.take(spans, 300 * kMs).empty()) << "a span that starts at the call's end";
  // The two times are compared as sample numbers, so a difference smaller than one sample does not
  // matter.
  EXPECT_EQ(firstSampleAt(sound.heardUpTo()), firstSampleAt(300 * kMs));
  // Ten milliseconds are 441 samples. The silent calls before have already used up their time, so
  // none of it is added here.
  std::vector<int16_t> next = sound.take(spans, 310 * kMs);
  EXPECT_EQ(next.size(), firstSampleAt(310 * kMs) - firstSampleAt(300 * kMs)) << "only the time since";
  EXPECT_TRUE(sound.take(spans, 310 * kMs).empty()) << "the same moment again";
}

TEST(LiveSound, WhatSoundedBeforeTheStartIsNotHeard) {
  std::vector<pc::SoundSpan> spans{{0, 6 * pc::kUnitsPerSecond, 1193}};
  LiveSound sound(5 * pc::kUnitsPerSecond);
  // The tone fills the whole 50 ms, which makes 44100 / 20 = 2205 samples and not one zero among
  // them.
  std::vector<int16_t> got = sound.take(spans, 5 * pc::kUnitsPerSecond + 50 * kMs);
  EXPECT_EQ(got.size(), kSoundSampleRate / 20);
  EXPECT_EQ(std::count(got.begin(), got.end(), 0), 0);
}

TEST(LiveSound, ALongCallGivesTheLatestSamplesOnly) {
  std::vector<pc::SoundSpan> spans{{0, 3600 * pc::kUnitsPerSecond, 1193}};
  // The second argument is the most samples one call may give. A minute would be 2646000, of which
  // 1000 come back; the next 10 ms give their own 441, so what was left out is not made up later.
  LiveSound sound(0, 1000);
  EXPECT_EQ(sound.take(spans, 60 * pc::kUnitsPerSecond).size(), 1000u);
  EXPECT_EQ(sound.take(spans, 60 * pc::kUnitsPerSecond + 10 * kMs).size(), 441u);
}

TEST(SoundSamples, SampleTimesHoldForHoursWithoutOverflow) {
  EXPECT_EQ(timeOfSample(kSoundSampleRate), pc::kUnitsPerSecond);
  EXPECT_EQ(firstSampleAt(pc::kUnitsPerSecond), kSoundSampleRate);
  // The result is rounded up: sample 0 lies at time 0, so at time 1 the next one due is sample 1.
  EXPECT_EQ(firstSampleAt(1), 1u);
  for (uint64_t hours : {uint64_t{0}, uint64_t{1}, uint64_t{10}, uint64_t{1000}}) {
    SCOPED_TRACE(hours);
    // The 12345 samples are less than a second, so the whole seconds stay `hours * 3600`. At 1000
    // hours n is above 158 thousand million, far beyond 32 bits.
    uint64_t n = hours * 3600 * kSoundSampleRate + 12345;
    EXPECT_EQ(timeOfSample(n) / pc::kUnitsPerSecond, hours * 3600);
    EXPECT_EQ(firstSampleAt(timeOfSample(n)), n);
    EXPECT_EQ(firstSampleAt(timeOfSample(n) + 1), n + 1);
  }
  // A tone ten hours in is still a tone.
  pc::VirtualTime tenHours = 36000 * pc::kUnitsPerSecond;
  std::vector<pc::SoundSpan> spans{{tenHours, tenHours + pc::kUnitsPerSecond, 1193}};
  LiveSound sound(tenHours);
  EXPECT_NEAR(double(risingEdges(sound.take(spans, tenHours + pc::kUnitsPerSecond))), 1000.2, 1.5);
}

TEST(SoundQueue, TheQueueStaysBetweenItsLeadAndItsLongest) {
  SoundQueueLimits limits{.leadSamples = 80, .mostSamples = 150};
  struct Case {
    const char* what;
    // Silence tops a dry queue up to the lead: 80 - 30 = 50. What goes past the longest is dropped
    // from the fresh samples: 140 + 30 - 150 = 20. With 200 queued the excess is 80, but only the
    // 30 fresh ones can go. With nothing fresh, even a dry queue gets no silence.
    size_t queued, fresh, silence, drop;
  } cases[] = {
      {"nothing new", 0, 0, 0, 0},
      {"a dry queue gets silence up to its lead", 0, 30, 50, 0},
      {"a dry queue with its lead's worth", 0, 100, 0, 0},
      {"a queue with room", 50, 40, 0, 0},
      {"a queue that would grow too long", 140, 30, 0, 20},
      {"a queue that is too long already", 200, 30, 0, 30},
      {"a dry queue and too much at once", 0, 200, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundQueueStep step = planSoundQueue(c.queued, c.fresh, limits);
    EXPECT_EQ(step.silenceFirst, c.silence);
    EXPECT_EQ(step.dropFirst, c.drop);
  }
}

}  // namespace
}  // namespace host::live
