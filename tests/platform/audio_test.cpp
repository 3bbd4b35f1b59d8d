// The kit's mixer, decoders and sound operations, heard through the headless
// host's audio sink (44100 Hz stereo, pulled as virtual time advances).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/mixer.h"
#include "platform/ogg.h"
#include "platform/test_sounds.h"
#include "platform/wav.h"
#include "support/headless_fixture.h"

namespace {

using testsounds::Ogg;
using testsounds::Wav;

constexpr int kRate = kit::HeadlessHost::kAudioRate;

std::vector<int> Ramp(int frames, int stepSize) {
  std::vector<int> v;
  for (int i = 0; i < frames; ++i) v.push_back(i * stepSize);
  return v;
}

// A sound's samples widened to interleaved 16-bit stereo, as the mixer hears
// them.
std::vector<int16_t> Stereo(const kit::PcmSound& pcm) {
  std::vector<int16_t> out;
  for (size_t i = 0; i < pcm.frames(); ++i) {
    out.push_back(pcm.sample(i, 0));
    out.push_back(pcm.sample(i, 1));
  }
  return out;
}

// A sawtooth with an offset, so that no decoded sample is silent by chance.
std::vector<uint8_t> OffsetRampOgg(int frames) {
  return Ogg(2, kRate, frames, [](int f, int c) { return 0.15 + (f % 441) / 1000.0 + 0.05 * c; });
}

class AudioTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    host->captureAudio(true);
  }

  int Load(const std::string& name, const std::vector<uint8_t>& bytes, int mode = KIT_SOUND_DECODE) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(testsounds::WriteFile(path, bytes));
    KitSetSoundLoadMode(mode);
    return KitLoadSound(path.c_str());
  }

  // Advances virtual time without any pump: the device keeps pulling.
  void Stall(int micros) { host->sleepMicros(static_cast<uint64_t>(micros)); }
  // Frames of the game: each present advances to the next 1/60 s and pumps.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) KitPresent();
  }
  std::vector<int16_t>& sink() { return host->audioSink(); }
  size_t sinkFrames() { return sink().size() / 2; }

  testsounds::TempDir dir;
};

TEST(Volume, GainFollowsHundredthsOfADecibel) {
  struct Case {
    int volume, gain;
  } cases[] = {
      {10000, 65536},  // full
      {9000, 20724},   // -10 dB
      {5000, 207},     // -50 dB
      {0, 0},          // silent
      {-40, 0},        {12000, 65536},  // clamped
  };
  for (const Case& c : cases) EXPECT_EQ(kit::volumeToGain(c.volume), c.gain) << c.volume;
  // Every step down is quieter, never louder.
  for (int v = 1; v <= 10000; ++v) ASSERT_LE(kit::volumeToGain(v - 1), kit::volumeToGain(v)) << v;
}

TEST(WavParser, GoodAndBrokenFiles) {
  using Bytes = std::vector<uint8_t>;
  const Bytes mono8 = Wav(1, 8, 11025, {0, 128, 255});
  const Bytes stereo16 = Wav(2, 16, 44100, {1000, -1000, 2, -3});
  // An odd-sized chunk before the data: the walk must honour the pad byte.
  Bytes withList = Wav(1, 16, 22050, {7, -7});
  {
    const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    withList.insert(withList.begin() + 36, list.begin(), list.end());
  }
  // The extensible header naming plain PCM.
  Bytes extensible = Wav(2, 16, 48000, {5, 6});
  {
    Bytes fmt(40, 0);
    std::copy(extensible.begin() + 20, extensible.begin() + 36, fmt.begin());
    fmt[0] = 0xFE, fmt[1] = 0xFF;  // format tag
    fmt[16] = 22;                   // extension size
    fmt[18] = 16;                   // valid bits
    fmt[24] = 1;                    // sub-format: PCM
    extensible.erase(extensible.begin() + 20, extensible.begin() + 36);
    extensible.insert(extensible.begin() + 20, fmt.begin(), fmt.end());
    extensible[16] = 40;
  }

  struct Good {
    const char* what;
    Bytes bytes;
    int rate;
    std::vector<int16_t> samples;
  } good[] = {
      {"8-bit mono", mono8, 11025, {-32768, -32768, 0, 0, 32512, 32512}},
      {"16-bit stereo", stereo16, 44100, {1000, -1000, 2, -3}},
      {"padded chunk", withList, 22050, {7, 7, -7, -7}},
      {"extensible", extensible, 48000, {5, 6}},
  };
  for (const Good& g : good) {
    kit::PcmSound pcm;
    kit::RawVector<uint8_t> image(g.bytes.begin(), g.bytes.end());
    ASSERT_TRUE(kit::parseWav(image, &pcm)) << g.what;
    EXPECT_TRUE(image.empty()) << g.what;
    EXPECT_EQ(pcm.rate, g.rate) << g.what;
    EXPECT_EQ(Stereo(pcm), g.samples) << g.what;
  }

  auto patched = [&](size_t at, std::vector<uint8_t> with) {
    Bytes b = stereo16;
    std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  Bytes truncated = stereo16;
  truncated.resize(truncated.size() - 3);
  Bytes noData = stereo16;
  noData.resize(36);
  Bytes emptyData = Wav(2, 16, 44100, {});
  Bytes dataFirst = stereo16;  // swap the chunk order
  {
    Bytes fmt(dataFirst.begin() + 12, dataFirst.begin() + 36);
    Bytes data(dataFirst.begin() + 36, dataFirst.end());
    dataFirst.resize(12);
    dataFirst.insert(dataFirst.end(), data.begin(), data.end());
    dataFirst.insert(dataFirst.end(), fmt.begin(), fmt.end());
  }
  struct Bad {
    const char* what;
    Bytes bytes;
  } bad[] = {
      {"empty", {}},
      {"header only", Bytes(stereo16.begin(), stereo16.begin() + 12)},
      {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
      {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
      {"float samples", patched(20, {3, 0})},
      {"compressed", patched(20, {2, 0})},
      {"24-bit", patched(34, {24, 0})},
      {"no channels", patched(22, {0, 0})},
      {"three channels", patched(22, {3, 0})},
      {"rate 0", patched(24, {0, 0, 0, 0})},
      {"block size wrong", patched(32, {2, 0})},
      {"short fmt chunk", patched(16, {12, 0, 0, 0})},
      {"fmt past the end", patched(16, {0xFF, 0xFF, 0, 0})},
      {"data past the end", truncated},
      {"no data chunk", noData},
      {"no whole frame", emptyData},
      {"data before fmt", dataFirst},
  };
  for (const Bad& b : bad) {
    kit::PcmSound pcm;
    kit::RawVector<uint8_t> image(b.bytes.begin(), b.bytes.end());
    EXPECT_FALSE(kit::parseWav(image, &pcm)) << b.what;
  }
}

TEST_F(AudioTest, BrokenOrMissingFilesGiveMinusOne) {
  const std::vector<uint8_t> ogg = OffsetRampOgg(8000);
  ASSERT_GT(ogg.size(), 1000u);
  std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + static_cast<long>(ogg.size() * 2 / 3));
  std::vector<uint8_t> headersOnly(ogg.begin(), ogg.begin() + 200);
  std::vector<uint8_t> garbage = {'O', 'g', 'g', 'S', 0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<uint8_t> wav = Wav(1, 16, 8000, {1, 2, 3, 4});
  std::vector<uint8_t> cutWav(wav.begin(), wav.end() - 2);
  for (int mode : {KIT_SOUND_DECODE, KIT_SOUND_STREAM}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(Load("cut.ogg", cut, mode), -1);
    EXPECT_EQ(Load("head.ogg", headersOnly, mode), -1);
    EXPECT_EQ(Load("garbage.ogg", garbage, mode), -1);
    EXPECT_EQ(Load("cut.wav", cutWav, mode), -1);
    EXPECT_EQ(Load("text.wav", {'h', 'e', 'l', 'l', 'o'}, mode), -1);
    EXPECT_EQ(Load("empty.wav", {}, mode), -1);
    KitSetSoundLoadMode(mode);
    EXPECT_EQ(KitLoadSound(dir.file("missing.wav").c_str()), -1);
    EXPECT_GT(Load("good.ogg", ogg, mode), 0);
    EXPECT_GT(Load("good.wav", wav, mode), 0);
  }
  EXPECT_EQ(KitLoadSound(nullptr), -1);
  // A failed load leaves a handle that every operation refuses.
  EXPECT_EQ(KitPlaySound(-1, KIT_PLAY_BACKGROUND, 1), -1);
  EXPECT_EQ(KitStopSound(-1), -1);
  EXPECT_EQ(KitSoundPlaying(-1), -1);
  EXPECT_EQ(KitSoundPlaying(0), -1);
  EXPECT_EQ(KitSetSoundVolume(5000, 12345), -1);
}

TEST_F(AudioTest, SoundsLoadedAheadAreTheSoundsTheirFilesHoldWhenLoaded) {
  const std::vector<uint8_t> wav = Wav(1, 16, kRate, Ramp(300, 70));
  const std::vector<uint8_t> ogg = OffsetRampOgg(3000);
  const std::vector<uint8_t> stereo8 = Wav(2, 8, 11025, {0, 255, 10, 200, 128, 7});
  std::vector<uint8_t> cut = wav;
  cut.resize(cut.size() - 3);
  const std::string names[] = {dir.file("x.wav"), dir.file("a.wav"), dir.file("b.ogg"), dir.file("cut.wav"),
                               dir.file("missing.wav")};
  ASSERT_TRUE(testsounds::WriteFile(names[0], wav));
  ASSERT_TRUE(testsounds::WriteFile(names[1], wav));
  ASSERT_TRUE(testsounds::WriteFile(names[2], ogg));
  ASSERT_TRUE(testsounds::WriteFile(names[3], cut));
  for (const std::string& n : names) EXPECT_EQ(KitLoadSoundAhead(n.c_str()), 0);
  EXPECT_EQ(KitLoadSoundAhead(nullptr), -1);
  EXPECT_EQ(KitLoadSoundAhead(""), -1);

  // Each sound plays what a load without the work ahead plays.
  auto heard = [&](int h) {
    sink().clear();
    KitPlaySound(h, KIT_PLAY_BACKGROUND, 1);
    Stall(80000);
    KitStopSound(h);
    return sink();
  };
  KitSetSoundLoadMode(KIT_SOUND_DECODE);
  // Loads wait for the work named before theirs, so x.wav has been read by
  // the time a.wav is loaded. x.wav then changes, and its load hears the
  // file as it is now.
  const int a = KitLoadSound(names[1].c_str());
  ASSERT_TRUE(testsounds::WriteFile(names[0], stereo8));
  const int x = KitLoadSound(names[0].c_str());
  const int b = KitLoadSound(names[2].c_str());
  EXPECT_EQ(KitLoadSound(names[3].c_str()), -1);
  EXPECT_EQ(KitLoadSound(names[4].c_str()), -1);
  ASSERT_GT(a, 0);
  EXPECT_EQ(x, a + 1);
  EXPECT_EQ(b, a + 2);
  kit::SoundInfo info;
  ASSERT_TRUE(kit::audioSoundInfo(x, &info));
  EXPECT_EQ(info.rate, 11025);
  EXPECT_EQ(info.frames, 3u);
  const std::vector<int16_t> fromAhead[] = {heard(a), heard(x), heard(b)};
  KitEnd();
  InitKit();
  host->captureAudio(true);
  const std::vector<int16_t> plain[] = {heard(KitLoadSound(names[1].c_str())), heard(KitLoadSound(names[0].c_str())),
                                        heard(KitLoadSound(names[2].c_str()))};
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(fromAhead[k].size(), 3000u) << k;
    EXPECT_EQ(fromAhead[k], plain[k]) << k;
  }
}

TEST_F(AudioTest, DamagedFilesNeverCrash) {
  // Bytes overwritten all through good files: whatever loads must also play.
  const std::vector<uint8_t> ogg = OffsetRampOgg(6000);
  const std::vector<uint8_t> wav = Wav(2, 16, 22050, Ramp(600, 50));
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  int loaded = 0;
  for (int variant = 0; variant < 120; ++variant) {
    std::vector<uint8_t> bytes = variant % 3 == 0 ? wav : ogg;
    const int hits = 1 + static_cast<int>(next() % 8);
    for (int i = 0; i < hits; ++i) bytes[next() % bytes.size()] = static_cast<uint8_t>(next());
    const int mode = variant % 2 == 0 ? KIT_SOUND_STREAM : KIT_SOUND_DECODE;
    const int h = Load("damaged" + std::to_string(variant), bytes, mode);
    if (h < 0) continue;
    ++loaded;
    KitPlaySound(h, variant % 4 < 2 ? KIT_PLAY_LOOP : KIT_PLAY_BACKGROUND, 1);
    Frames(3);
    KitStopSound(h);
  }
  EXPECT_GT(loaded, 0);
}

TEST_F(AudioTest, ClipPlaysAtItsVolumeThenEnds) {
  const int h = Load("c.wav", testsounds::ConstantWav(1, kRate, 1000, 20000));
  ASSERT_GT(h, 0);
  EXPECT_EQ(KitSoundPlaying(h), 0);
  KitSetSoundVolume(9000, h);
  KitPlaySound(h, KIT_PLAY_BACKGROUND, 1);
  EXPECT_EQ(KitSoundPlaying(h), 1);
  sink().clear();
  Stall(100000);  // 4410 frames
  ASSERT_GE(sinkFrames(), 4000u);
  const int16_t level = static_cast<int16_t>((20000 * 20724) >> 16);  // -10 dB
  for (size_t i = 0; i < 2000; ++i) ASSERT_EQ(sink()[i], level) << i;
  for (size_t i = 2000; i < sink().size(); ++i) ASSERT_EQ(sink()[i], 0) << i;
  EXPECT_EQ(KitSoundPlaying(h), 0);
}

TEST_F(AudioTest, ReplayRestartsAndLoopIsSeamless) {
  const std::vector<int> ramp = Ramp(1000, 30);
  const int h = Load("ramp.wav", Wav(1, 16, kRate, ramp));
  ASSERT_GT(h, 0);
  auto expectRamp = [&](size_t from, size_t to, size_t offset) {
    for (size_t i = from; i < to; ++i) {
      const int want = ramp[(i - from + offset) % ramp.size()];
      ASSERT_EQ(sink()[2 * i], want) << i;
      ASSERT_EQ(sink()[2 * i + 1], want) << i;
    }
  };
  sink().clear();
  KitPlaySound(h, KIT_PLAY_BACKGROUND, 1);
  Stall(10000);
  const size_t first = sinkFrames();
  ASSERT_GT(first, 100u);
  ASSERT_LT(first, ramp.size());
  // One voice per sound: playing it again starts it over.
  KitPlaySound(h, KIT_PLAY_LOOP, 1);
  Stall(60000);  // well over two passes
  ASSERT_GT(sinkFrames(), first + 2 * ramp.size());
  expectRamp(0, first, 0);
  expectRamp(first, sinkFrames(), 0);
  EXPECT_EQ(KitSoundPlaying(h), 1);
}

TEST_F(AudioTest, ResamplesToTheDeviceRateAndSaturates) {
  // Half the device rate: every other output frame lies between two samples.
  const std::vector<int> ramp = Ramp(100, 100);
  const int slow = Load("slow.wav", Wav(1, 16, kRate / 2, ramp));
  sink().clear();
  KitPlaySound(slow, KIT_PLAY_BACKGROUND, 1);
  Stall(10000);
  ASSERT_GE(sinkFrames(), 300u);
  for (size_t k = 0; k + 1 < ramp.size(); ++k) {
    ASSERT_EQ(sink()[4 * k], ramp[k]) << k;
    ASSERT_EQ(sink()[4 * k + 2], (ramp[k] + ramp[k + 1]) / 2) << k;
  }
  for (size_t i = 2 * 200; i < sink().size(); ++i) ASSERT_EQ(sink()[i], 0) << i;

  // Two loud sounds together clip at full scale instead of wrapping round.
  const int up = Load("up.wav", testsounds::ConstantWav(2, kRate, 500, 30000));
  const int up2 = Load("up2.wav", testsounds::ConstantWav(2, kRate, 500, 30000));
  const int down = Load("down.wav", testsounds::ConstantWav(2, kRate, 500, -30000));
  const int down2 = Load("down2.wav", testsounds::ConstantWav(2, kRate, 500, -30000));
  for (int pair : {0, 1}) {
    for (int h : {up, up2, down, down2}) KitStopSound(h);
    sink().clear();
    KitPlaySound(pair ? down : up, KIT_PLAY_BACKGROUND, 1);
    KitPlaySound(pair ? down2 : up2, KIT_PLAY_BACKGROUND, 1);
    Stall(5000);
    ASSERT_GE(sinkFrames(), 200u);
    for (size_t i = 0; i < 400; ++i) ASSERT_EQ(sink()[i], pair ? -32768 : 32767) << i;
  }
}

TEST_F(AudioTest, EveryStoredFormatMixesAsItsSixteenBitStereoWidening) {
  // Sounds are kept as their files store them and widened as they mix: each
  // format must sound exactly like the same sound widened to 16-bit stereo
  // beforehand, through resampling, volume and the loop's wrap.
  uint32_t seed = 99;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>(seed >> 8);
  };
  constexpr int kFrames = 700, kSlowRate = 30011;
  for (const int channels : {1, 2}) {
    for (const int bits : {8, 16}) {
      SCOPED_TRACE(testing::Message() << channels << " channel(s), " << bits << " bits");
      std::vector<int> stored, widened;
      for (int i = 0; i < kFrames * channels; ++i)
        stored.push_back(bits == 8 ? next() % 256 : next() % 65536 - 32768);
      for (int f = 0; f < kFrames; ++f)
        for (int c = 0; c < 2; ++c) {
          const int v = stored[static_cast<size_t>(f * channels + (channels == 2 ? c : 0))];
          widened.push_back(bits == 8 ? (v - 128) * 256 : v);
        }
      const int sound = Load("stored.wav", Wav(channels, bits, kSlowRate, stored));
      const int wide = Load("wide.wav", Wav(2, 16, kSlowRate, widened));
      ASSERT_GT(sound, 0);
      ASSERT_GT(wide, 0);
      std::vector<int16_t> heard[2];
      for (int k = 0; k < 2; ++k) {
        const int h = k == 0 ? sound : wide;
        KitSetSoundVolume(9300, h);
        sink().clear();
        KitPlaySound(h, KIT_PLAY_LOOP, 1);
        Stall(60000);  // over two passes
        KitStopSound(h);
        heard[k] = sink();
      }
      ASSERT_GT(heard[0].size(), 2u * 2 * kFrames * kRate / kSlowRate);
      EXPECT_EQ(heard[0], heard[1]);
    }
  }
}

TEST_F(AudioTest, VolumeSurvivesStopAndPlayAndCallsAreLogged) {
  kit::audioLogEnable(true);
  const int h = Load("c.wav", testsounds::ConstantWav(2, kRate, 20000, 30000));
  KitSetSoundVolume(5000, h);
  KitPlaySound(h, KIT_PLAY_BACKGROUND, 1);
  Stall(2000);
  KitStopSound(h);
  EXPECT_EQ(KitSoundPlaying(h), 0);
  sink().clear();
  Stall(2000);
  for (int16_t s : sink()) ASSERT_EQ(s, 0);  // stopped means silent
  KitPlaySound(h, KIT_PLAY_BACKGROUND, 1);
  sink().clear();
  Stall(2000);
  ASSERT_GT(sink().size(), 100u);
  const int16_t level = static_cast<int16_t>((30000 * 207) >> 16);  // -50 dB
  for (int16_t s : sink()) ASSERT_EQ(s, level);
  kit::SoundInfo info;
  ASSERT_TRUE(kit::audioSoundInfo(h, &info));
  EXPECT_EQ(info.volume, 5000);
  // Out-of-range volumes are clamped, but logged as the game gave them.
  KitSetSoundVolume(-7, h);
  ASSERT_TRUE(kit::audioSoundInfo(h, &info));
  EXPECT_EQ(info.volume, 0);

  using Op = kit::AudioCall::Op;
  const std::vector<kit::AudioCall>& log = kit::audioLog();
  ASSERT_EQ(log.size(), 5u);
  const Op ops[] = {Op::Volume, Op::Play, Op::Stop, Op::Play, Op::Volume};
  const int values[] = {5000, KIT_PLAY_BACKGROUND, 0, KIT_PLAY_BACKGROUND, -7};
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].op, ops[i]) << i;
    EXPECT_EQ(log[i].handle, h) << i;
    EXPECT_EQ(log[i].value, values[i]) << i;
  }
}

TEST_F(AudioTest, OggDecodesIntoMemory) {
  const std::vector<uint8_t> mono = Ogg(1, 22050, 5000, [](int f, int) { return (f % 100) / 200.0; });
  kit::PcmSound pcm;
  ASSERT_TRUE(kit::decodeOgg(mono.data(), mono.size(), &pcm));
  EXPECT_EQ(pcm.rate, 22050);
  EXPECT_EQ(pcm.frames(), 5000u);
  for (size_t i = 0; i < pcm.frames(); ++i) ASSERT_EQ(pcm.sample(i, 0), pcm.sample(i, 1));
  const int h = Load("m.ogg", mono);
  kit::SoundInfo info;
  ASSERT_TRUE(kit::audioSoundInfo(h, &info));
  EXPECT_FALSE(info.streamed);
  EXPECT_EQ(info.frames, 5000u);
  sink().clear();
  KitPlaySound(h, KIT_PLAY_BACKGROUND, 1);
  Stall(300000);
  // 5000 frames at half the device rate last 10000 device frames.
  size_t last = 0;
  for (size_t i = 0; i < sinkFrames(); ++i)
    if (sink()[2 * i] != 0) last = i;
  EXPECT_NEAR(static_cast<double>(last), 10000.0, 4.0);
}

TEST_F(AudioTest, ChainedOggLoadsOnlyWhenItsLinksAgree) {
  auto tone = [](int f, int c) { return 0.2 + (f % 300) / 1000.0 + 0.05 * c; };
  auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Each link spans several pages (vorbisfile passes over a link whose sound
  // fits on one page when it is not the last).
  const std::vector<uint8_t> first = Ogg(2, kRate, 20000, tone, 1);
  kit::PcmSound alone, chained;
  ASSERT_TRUE(kit::decodeOgg(first.data(), first.size(), &alone));
  // Links alike: one sound, the first link's frames first.
  const std::vector<uint8_t> same = join(first, Ogg(2, kRate, 2000, tone, 2));
  ASSERT_TRUE(kit::decodeOgg(same.data(), same.size(), &chained));
  EXPECT_EQ(chained.rate, kRate);
  ASSERT_EQ(chained.frames(), 22000u);
  const std::vector<int16_t> first20000 = Stereo(alone), all = Stereo(chained);
  EXPECT_TRUE(std::equal(first20000.begin(), first20000.end(), all.begin()));
  // Links that differ in channels or rate would be read with the first
  // link's count and played at its rate: refused in both load modes.
  const std::vector<uint8_t> monoAfter = join(first, Ogg(1, kRate, 2000, tone, 2));
  const std::vector<uint8_t> rateAfter = join(first, Ogg(2, 22050, 2000, tone, 2));
  const std::vector<uint8_t> stereoAfter = join(Ogg(1, kRate, 20000, tone, 1), Ogg(2, kRate, 3000, tone, 2));
  for (const auto* bad : {&monoAfter, &rateAfter, &stereoAfter}) {
    kit::PcmSound pcm;
    EXPECT_FALSE(kit::decodeOgg(bad->data(), bad->size(), &pcm));
    for (int mode : {KIT_SOUND_DECODE, KIT_SOUND_STREAM}) EXPECT_EQ(Load("chained.ogg", *bad, mode), -1) << mode;
  }
  for (int mode : {KIT_SOUND_DECODE, KIT_SOUND_STREAM}) EXPECT_GT(Load("same.ogg", same, mode), 0) << mode;
}

TEST_F(AudioTest, MemoryFollowsTheFileNotTheLengthItClaims) {
  const std::vector<uint8_t> ogg = OffsetRampOgg(20000);
  // A small file whose last page claims nine minutes decodes what it holds
  // (its last packet untrimmed), with memory set aside in proportion to its
  // size.
  const std::vector<uint8_t> long9 = testsounds::WithClaimedLength(ogg, int64_t{kRate} * 540);
  kit::PcmSound pcm;
  ASSERT_TRUE(kit::decodeOgg(long9.data(), long9.size(), &pcm));
  EXPECT_GE(pcm.frames(), 20000u);
  EXPECT_LE(pcm.frames(), 20000u + 2048u);
  EXPECT_LE(pcm.bytes.capacity(), 4 * 8 * long9.size());
  // One claiming more than ten minutes is refused.
  const std::vector<uint8_t> long11 = testsounds::WithClaimedLength(ogg, int64_t{48000} * 660);
  EXPECT_FALSE(kit::decodeOgg(long11.data(), long11.size(), &pcm));
  for (int mode : {KIT_SOUND_DECODE, KIT_SOUND_STREAM}) EXPECT_EQ(Load("long.ogg", long11, mode), -1) << mode;
  // Files far larger than any of the game's sounds or pictures are refused
  // before they are read (a sparse file: nothing is written but its size).
  const std::string big = dir.file("big.wav");
  std::vector<uint8_t> head = Wav(2, 16, kRate, Ramp(64, 3));
  ASSERT_TRUE(testsounds::WriteFile(big, head));
  std::filesystem::resize_file(big, uintmax_t{17} << 20);
  for (int mode : {KIT_SOUND_DECODE, KIT_SOUND_STREAM}) {
    KitSetSoundLoadMode(mode);
    EXPECT_EQ(KitLoadSound(big.c_str()), -1) << mode;
  }
  EXPECT_EQ(KitLoadImage(big.c_str()), -1);
}

class StreamTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    const std::vector<uint8_t> ogg = OffsetRampOgg(kN);
    ASSERT_TRUE(kit::decodeOgg(ogg.data(), ogg.size(), &decoded));
    ASSERT_EQ(decoded.frames(), static_cast<size_t>(kN));
    stream = Load("music.ogg", ogg, KIT_SOUND_STREAM);
    ASSERT_GT(stream, 0);
  }
  // The sink from frame `from` on equals the track from frame `offset`,
  // looping; returns the first frame that differs (or the sink's end).
  size_t MatchTrack(size_t from, size_t offset) {
    size_t i = from;
    for (; i < sinkFrames(); ++i) {
      const size_t k = (i - from + offset) % decoded.frames();
      if (sink()[2 * i] != decoded.sample(k, 0) || sink()[2 * i + 1] != decoded.sample(k, 1))
        break;
    }
    return i;
  }
  kit::SoundInfo Info() {
    kit::SoundInfo info;
    EXPECT_TRUE(kit::audioSoundInfo(stream, &info));
    return info;
  }

  static constexpr int kN = 30000;  // about two thirds of a second
  kit::PcmSound decoded;
  int stream = -1;
};

TEST_F(StreamTest, LoopsWithoutAGapAndRidesOutALongStall) {
  EXPECT_TRUE(Info().streamed);
  sink().clear();
  KitPlaySound(stream, KIT_PLAY_LOOP, 1);
  Frames(30);
  // The boss introduction runs 70 frames without a pump.
  Stall(70 * 16667);
  Frames(90);
  ASSERT_GT(sinkFrames(), 4u * kN);  // several passes through the loop point
  EXPECT_EQ(MatchTrack(0, 0), sinkFrames());
  EXPECT_EQ(Info().underruns, 0u);
  EXPECT_EQ(KitSoundPlaying(stream), 1);
}

TEST_F(StreamTest, PlayedOnceItEnds) {
  sink().clear();
  KitPlaySound(stream, KIT_PLAY_BACKGROUND, 1);
  Frames(60);
  EXPECT_EQ(KitSoundPlaying(stream), 0);
  ASSERT_GT(sinkFrames(), static_cast<size_t>(kN));
  EXPECT_EQ(MatchTrack(0, 0), static_cast<size_t>(kN));
  for (size_t i = 2 * kN; i < sink().size(); ++i) ASSERT_EQ(sink()[i], 0) << i;
}

TEST_F(StreamTest, StopRewindsAndASecondStopCostsNothing) {
  sink().clear();
  KitPlaySound(stream, KIT_PLAY_LOOP, 1);
  Frames(20);
  const size_t before = sinkFrames();
  KitStopSound(stream);
  EXPECT_EQ(KitSoundPlaying(stream), 0);
  const kit::SoundInfo stopped = Info();
  EXPECT_EQ(stopped.buffered, 0u);
  // The fader stops a faded track on every drawn frame.
  for (int i = 0; i < 30; ++i) {
    KitStopSound(stream);
    Frames(1);
  }
  const kit::SoundInfo again = Info();
  EXPECT_EQ(again.decoderReads, stopped.decoderReads);
  EXPECT_EQ(again.decoderSeeks, stopped.decoderSeeks);
  const size_t restart = sinkFrames();
  for (size_t i = 2 * before; i < 2 * restart; ++i) ASSERT_EQ(sink()[i], 0) << i;
  KitPlaySound(stream, KIT_PLAY_LOOP, 1);
  Frames(20);
  EXPECT_EQ(MatchTrack(0, 0), before);
  EXPECT_EQ(MatchTrack(restart, 0), sinkFrames());
}

TEST_F(StreamTest, AnUnderrunPlaysSilenceThenGoesOn) {
  sink().clear();
  KitPlaySound(stream, KIT_PLAY_LOOP, 1);
  Frames(2);
  Stall(6'000'000);  // longer than anything buffered
  const size_t dry = MatchTrack(0, 0);
  ASSERT_GT(dry, static_cast<size_t>(kRate / 2));
  ASSERT_LT(dry, sinkFrames());
  auto quietUntil = [&]() {
    size_t q = dry;
    while (q < sinkFrames() && sink()[2 * q] == 0 && sink()[2 * q + 1] == 0) ++q;
    return q;
  };
  EXPECT_EQ(quietUntil(), sinkFrames());  // silence, never old data
  EXPECT_GT(Info().underruns, 0u);
  Frames(30);
  const size_t quiet = quietUntil();
  // Once refilled it carries on where it ran dry.
  EXPECT_EQ(MatchTrack(quiet, dry), sinkFrames());
  EXPECT_GT(sinkFrames(), quiet + 1000);
}

TEST(AudioNoDevice, SoundsLoadAndPlaySilently) {
  kit::HeadlessHost host;
  host.setAudioAvailable(false);
  kit::setHost(&host);
  ASSERT_EQ(KitInit(), 0);
  EXPECT_EQ(kit::audioDeviceRate(), 0);
  testsounds::TempDir dir;
  const std::string wav = dir.file("a.wav");
  const std::string ogg = dir.file("b.ogg");
  ASSERT_TRUE(testsounds::WriteFile(wav, testsounds::ConstantWav(1, 8000, 100, 5)));
  ASSERT_TRUE(testsounds::WriteFile(ogg, OffsetRampOgg(4000)));
  const int a = KitLoadSound(wav.c_str());
  KitSetSoundLoadMode(KIT_SOUND_STREAM);
  const int b = KitLoadSound(ogg.c_str());
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  for (int h : {a, b}) {
    EXPECT_EQ(KitPlaySound(h, KIT_PLAY_LOOP, 1), 0);
    EXPECT_EQ(KitSetSoundVolume(100, h), 0);
    EXPECT_GE(KitSoundPlaying(h), 0);
    KitPresent();
    EXPECT_EQ(KitStopSound(h), 0);
  }
  KitEnd();
  kit::setHost(nullptr);
}

}  // namespace
