// The built sound effects, voices and music: each file loads through the
// game's own decoders, has the shape and length its use needs, sits at its
// level, starts and ends without a click, and music loops without a seam.
#include <gtest/gtest.h>

#include <ostream>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../../tools/soundgen/loudness.h"
#include "platform/audio.h"
#include "platform/kit.h"
#include "platform/ogg.h"
#include "platform/wav.h"
#include "support/headless_fixture.h"

namespace {

enum class Kind { Effect, Jingle, Voice, Music };

struct Expect {
  const char* file;  // relative to the game folder
  double minSeconds, maxSeconds;
  Kind kind;
};

// Lengths follow each sound's use: an effect fired every 4 frames (enemy
// shots) must end within 4 frames; picture-page voices stay within a page.
const Expect kFiles[] = {
    {"se/se01.wav", 0.15, 0.30, Kind::Effect},  {"se/se02.wav", 0.30, 0.55, Kind::Effect},
    {"se/se03.wav", 0.12, 0.25, Kind::Effect},  {"se/se04.wav", 0.20, 0.35, Kind::Effect},
    {"se/se05.wav", 0.02, 0.07, Kind::Effect},  {"se/se06.wav", 0.05, 0.13, Kind::Effect},
    {"se/se07.wav", 0.25, 0.45, Kind::Effect},  {"se/se08.wav", 0.06, 0.15, Kind::Effect},
    {"se/se09.wav", 0.12, 0.25, Kind::Effect},  {"se/se10.wav", 0.02, 0.066, Kind::Effect},
    {"se/se11.wav", 0.40, 0.55, Kind::Effect},  {"se/se12.wav", 0.15, 0.30, Kind::Effect},
    {"se/se13.wav", 0.18, 0.30, Kind::Effect},  {"se/se14.wav", 0.45, 0.65, Kind::Effect},
    {"se/se15.wav", 0.90, 1.25, Kind::Effect},  {"se/se16.wav", 0.30, 0.50, Kind::Effect},
    {"se/se17.wav", 0.03, 0.30, Kind::Effect},  {"se/se18.wav", 0.40, 0.55, Kind::Effect},
    {"se/se19.wav", 0.15, 0.30, Kind::Effect},  {"se/se20.wav", 0.12, 0.25, Kind::Effect},
    {"se/se21.wav", 0.75, 1.10, Kind::Effect},  {"se/se22.ogg", 2.50, 4.00, Kind::Jingle},
    {"se/se23.wav", 0.06, 0.12, Kind::Effect},  {"se/se24.wav", 0.35, 0.55, Kind::Effect},
    {"se/se25.wav", 1.40, 2.00, Kind::Effect},
    {"se/vo_r01.wav", 0.15, 1.2, Kind::Voice},  {"se/vo_r02.wav", 0.15, 1.2, Kind::Voice},
    {"se/vo_r03.wav", 0.3, 1.5, Kind::Voice},   {"se/vo_r04.wav", 0.4, 2.0, Kind::Voice},
    {"se/vo_r05.wav", 0.15, 1.0, Kind::Voice},  {"se/vo_r06.wav", 0.15, 1.0, Kind::Voice},
    {"se/vo_r07.wav", 0.4, 2.0, Kind::Voice},   {"se/vo_r08.wav", 0.4, 2.0, Kind::Voice},
    {"se/vo_r09.wav", 0.2, 1.5, Kind::Voice},   {"se/vo_r10.wav", 0.4, 2.0, Kind::Voice},
    {"se/vo_r11.wav", 0.3, 2.0, Kind::Voice},   {"se/vo_r12.wav", 0.4, 2.5, Kind::Voice},
    {"se/vo_r13.wav", 0.4, 4.0, Kind::Voice},   {"se/vo_r14.wav", 0.8, 5.5, Kind::Voice},
    {"se/vo_r15.wav", 0.8, 5.5, Kind::Voice},   {"se/vo_r16.wav", 0.8, 5.5, Kind::Voice},
    {"se/vo_r17.wav", 0.8, 5.5, Kind::Voice},   {"se/vo_r18.wav", 0.8, 5.5, Kind::Voice},
    {"se/vo_r19.wav", 0.3, 1.5, Kind::Voice},   {"se/vo_s01.wav", 0.8, 5.5, Kind::Voice},
    {"se/vo_s02.wav", 0.8, 5.5, Kind::Voice},   {"se/vo_s03.wav", 0.15, 1.2, Kind::Voice},
    {"se/vo_s04.wav", 0.2, 1.5, Kind::Voice},   {"se/vo_s05.wav", 0.15, 1.2, Kind::Voice},
    {"se/vo_s06.wav", 0.2, 1.8, Kind::Voice},   {"se/vo_s07.wav", 0.2, 1.8, Kind::Voice},
    {"se/vo_s08.wav", 0.2, 1.8, Kind::Voice},   {"se/vo_s09.wav", 0.8, 5.5, Kind::Voice},
    {"se/vo_s10.wav", 0.4, 2.5, Kind::Voice},   {"se/vo_s11.wav", 0.8, 5.5, Kind::Voice},
    {"se/vo_s12.wav", 0.8, 5.5, Kind::Voice},   {"se/vo_s13.wav", 0.8, 5.5, Kind::Voice},
    {"se/vo_n01.wav", 0.3, 2.0, Kind::Voice},   {"se/vo_n11.wav", 0.3, 2.0, Kind::Voice},
    {"se/vo_n02.wav", 0.4, 2.5, Kind::Voice},   {"se/vo_n12.wav", 0.4, 2.5, Kind::Voice},
    {"se/vo_n03.wav", 0.2, 1.5, Kind::Voice},   {"se/vo_n13.wav", 0.3, 2.0, Kind::Voice},
    {"dat/chbgm0.ogg", 55, 120, Kind::Music},   {"dat/chbgm1.ogg", 55, 120, Kind::Music},
    {"dat/chbgm2.ogg", 55, 120, Kind::Music},   {"dat/chbgm3.ogg", 55, 120, Kind::Music},
    {"dat/chbgm4.ogg", 55, 120, Kind::Music},   {"dat/chbgm5.ogg", 55, 120, Kind::Music},
    {"dat/chbgm6.ogg", 55, 120, Kind::Music},   {"dat/chbgm7.ogg", 55, 120, Kind::Music},
    {"dat/chbgm8.ogg", 55, 120, Kind::Music},
};

std::string gamePath(const char* file) { return std::string(VELMORA_GAME_DIR) + "/" + file; }

bool readBytes(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

// What the file says of itself, read independently of the game's decoders.
struct Format {
  int channels = 0, rate = 0, bits = 0;
};

bool wavFormat(const std::vector<uint8_t>& b, Format* f) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  auto u16 = [&](size_t at) { return static_cast<int>(b[at] | (b[at + 1] << 8)); };
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
  };
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t len = u32(at + 4);
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && len >= 16 && at + 8 + 16 <= b.size()) {
      if (u16(at + 8) != 1) return false;  // PCM only
      f->channels = u16(at + 10);
      f->rate = static_cast<int>(u32(at + 12));
      f->bits = u16(at + 22);
      return true;
    }
    at += 8 + len + (len & 1);
  }
  return false;
}

bool oggFormat(const std::string& path, Format* f) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* vi = ov_info(&vf, -1);
  f->channels = vi->channels;
  f->rate = static_cast<int>(vi->rate);
  f->bits = 0;
  ov_clear(&vf);
  return true;
}

// The left channel (mono files are widened by the game's decoders).
std::vector<float> channel(const kit::PcmSound& s, int which) {
  std::vector<float> x(s.frames());
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(s.sample(i, which) / 32768.0);
  return x;
}

class AudioFile : public ::testing::TestWithParam<Expect> {};

TEST_P(AudioFile, LoadsAndSitsAtItsLevel) {
#ifndef VELMORA_SOUND_CONTENT
  GTEST_SKIP() << "sound content is not built in this configuration";
#endif
  const Expect& e = GetParam();
  const std::string path = gamePath(e.file);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readBytes(path, &bytes)) << path << " is missing";

  // The game's own decoder for the file's kind.
  kit::PcmSound pcm;
  const bool isOgg = e.kind == Kind::Music || e.kind == Kind::Jingle;
  kit::RawVector<uint8_t> image(bytes.begin(), bytes.end());
  ASSERT_TRUE(isOgg ? kit::decodeOgg(bytes.data(), bytes.size(), &pcm) : kit::parseWav(image, &pcm))
      << e.file << " does not decode";

  Format fmt;
  ASSERT_TRUE(isOgg ? oggFormat(path, &fmt) : wavFormat(bytes, &fmt)) << e.file;
  EXPECT_EQ(fmt.rate, 44100) << e.file;
  EXPECT_EQ(pcm.rate, 44100) << e.file;
  EXPECT_EQ(fmt.channels, e.kind == Kind::Music ? 2 : 1) << e.file;
  if (!isOgg) {
    EXPECT_EQ(fmt.bits, 16) << e.file;
  }

  const double seconds = static_cast<double>(pcm.frames()) / 44100.0;
  EXPECT_GE(seconds, e.minSeconds) << e.file;
  EXPECT_LE(seconds, e.maxSeconds) << e.file;
  ASSERT_GT(pcm.frames(), 100u);

  const std::vector<float> left = channel(pcm, 0), right = channel(pcm, 1);
  const size_t n = left.size();
  const double peak = soundgen::toDb(std::max(soundgen::peakOf(left.data(), n), soundgen::peakOf(right.data(), n)));
  EXPECT_LE(peak, -1.0) << e.file << " peaks at " << peak << " dBFS";
  EXPECT_GE(peak, e.kind == Kind::Music ? -12.0 : -9.0) << e.file << " is nearly silent";

  double mean = 0;
  for (float s : left) mean += s;
  EXPECT_LT(std::fabs(mean / static_cast<double>(n)), 0.005) << e.file << " has a DC offset";

  std::vector<const float*> chans{left.data()};
  if (fmt.channels == 2) chans.push_back(right.data());
  const double lufs = soundgen::integratedLoudness(chans, n, 44100.0);
  if (e.kind == Kind::Music) {
    EXPECT_NEAR(lufs, -20.0, 2.0) << e.file;
  } else if (e.kind == Kind::Voice) {
    EXPECT_NEAR(lufs, -16.0, 2.5) << e.file;
  } else if (e.kind == Kind::Effect) {
    // Effects play 10 dB down, so they are mastered dense, right to the ceiling.
    EXPECT_GE(peak, -3.0) << e.file;
  }

  if (e.kind == Kind::Music) {
    // The game loops by seeking back to sample 0: the step from the last
    // sample to the first must look like any other step of the track.
    for (const std::vector<float>* ch : {&left, &right}) {
      std::vector<float> steps(n - 1);
      for (size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs((*ch)[i + 1] - (*ch)[i]);
      std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
      const float typical = steps[steps.size() * 99 / 100];
      EXPECT_LE(std::fabs(ch->front() - ch->back()), typical) << e.file << " clicks at the loop point";
    }
    // No fade-out before the loop point.
    double tail = 0;
    const size_t last = 4410;
    for (size_t i = n - last; i < n; ++i) tail += static_cast<double>(left[i]) * left[i];
    EXPECT_GT(soundgen::toDb(std::sqrt(tail / last)), -50.0) << e.file << " fades out before looping";
  } else {
    // Starts and ends without a click, and lands on its frame: no more than
    // about 10 ms before the sound (anything 40 dB under its peak) begins.
    EXPECT_LT(std::fabs(left.front()), 0.01f) << e.file;
    EXPECT_LT(std::fabs(left.back()), 0.01f) << e.file;
    const float onset = soundgen::peakOf(left.data(), n) * 0.01f;
    size_t first = 0;
    while (first < n && std::fabs(left[first]) < onset) ++first;
    EXPECT_LE(static_cast<double>(first) / 44100.0, 0.012) << e.file << " starts late";
  }
}

// Effects are all mastered to the same peak, so a dense one (a sustained
// square wave) plays far louder than the rest. None may stand out from the
// others' typical level by more than 6 dB RMS.
TEST(EffectLevels, NoEffectStandsOutFromTheOthers) {
#ifndef VELMORA_SOUND_CONTENT
  GTEST_SKIP() << "sound content is not built in this configuration";
#endif
  std::vector<std::pair<std::string, double>> levels;
  for (const Expect& e : kFiles) {
    if (e.kind != Kind::Effect) continue;
    std::vector<uint8_t> bytes;
    kit::PcmSound pcm;
    ASSERT_TRUE(readBytes(gamePath(e.file), &bytes)) << e.file;
    kit::RawVector<uint8_t> image(bytes.begin(), bytes.end());
    ASSERT_TRUE(kit::parseWav(image, &pcm)) << e.file;
    const std::vector<float> left = channel(pcm, 0);
    double energy = 0;
    for (float s : left) energy += static_cast<double>(s) * s;
    levels.emplace_back(e.file, soundgen::toDb(std::sqrt(energy / static_cast<double>(left.size()))));
  }
  ASSERT_GT(levels.size(), 20u);
  std::vector<double> sorted;
  for (const auto& l : levels) sorted.push_back(l.second);
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  for (const auto& [file, rms] : levels)
    EXPECT_LE(rms, median + 6.0) << file << " at " << rms << " dBFS RMS, the effects' median " << median;
}

// Named by its file in listings and failures.
void PrintTo(const Expect& e, std::ostream* os) { *os << e.file; }

INSTANTIATE_TEST_SUITE_P(Content, AudioFile, ::testing::ValuesIn(kFiles), [](const auto& info) {
  std::string name = info.param.file;
  name = name.substr(name.find('/') + 1);
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
});

// The game loads effects and voices decoded and music streamed, through the
// kit; every file must give a valid handle of the expected length that way.
class AudioKitLoad : public HeadlessTest {};

TEST_F(AudioKitLoad, EveryFileLoadsTheWayTheGameLoadsIt) {
#ifndef VELMORA_SOUND_CONTENT
  GTEST_SKIP() << "sound content is not built in this configuration";
#endif
  InitKit();
  for (const Expect& e : kFiles) {
    KitSetSoundLoadMode(e.kind == Kind::Music ? KIT_SOUND_STREAM : KIT_SOUND_DECODE);
    const int handle = KitLoadSound(gamePath(e.file).c_str());
    ASSERT_GT(handle, 0) << e.file;
    kit::SoundInfo info;
    ASSERT_TRUE(kit::audioSoundInfo(handle, &info)) << e.file;
    EXPECT_EQ(info.streamed, e.kind == Kind::Music) << e.file;
    const double seconds = static_cast<double>(info.frames) / info.rate;
    EXPECT_GE(seconds, e.minSeconds) << e.file;
    EXPECT_LE(seconds, e.maxSeconds) << e.file;
  }
}

}  // namespace
