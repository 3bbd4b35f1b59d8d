// The game's sound tables, volume rules, play helpers and music fader, over
// the real kit on the headless host with sound files made here.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/kit.h"
#include "platform/test_sounds.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "support/headless_fixture.h"

namespace {

using Op = kit::AudioCall::Op;

// Every sound file the game loads, made once for the whole suite.
class SoundFiles {
 public:
  // Writes one constant-level WAV and one Ogg under every name the loaders open, all inside
  // `full`, while `empty` stays bare so the missing-file paths can be tested.
  SoundFiles() {
    const std::vector<uint8_t> wav = testsounds::ConstantWav(1, 22050, 2000, 8000);
    // Each sample is 0.2 plus (f % 300) / 1000, so the signal stays between 0.2 and 0.499 and
    // never reaches zero; a zero in the mixed output can therefore only mean a gap.
    const std::vector<uint8_t> ogg = testsounds::Ogg(2, 44100, 22050, [](int f, int) {
      return 0.2 + (f % 300) / 1000.0;
    });
    std::vector<std::string> names;
    // Only se22 is an Ogg file, yet LoadsEveryTableWithDefaultVolumes still expects every effect,
    // this one included, to be loaded whole rather than streamed.
    for (int n = 1; n <= 25; ++n) names.push_back("se/se" + Two(n) + (n == 22 ? ".ogg" : ".wav"));
    for (int n = 1; n <= 19; ++n) names.push_back("se/vo_r" + Two(n) + ".wav");
    for (int n = 1; n <= 13; ++n) names.push_back("se/vo_s" + Two(n) + ".wav");
    for (const char* n : {"01", "11", "02", "12", "03", "13"}) names.push_back(std::string("se/vo_n") + n + ".wav");
    // Nine music files, chbgm0 to chbgm8, one for each of the nine levels set in SetUp.
    for (int n = 0; n <= 8; ++n) names.push_back("dat/chbgm" + std::to_string(n) + ".ogg");
    for (const std::string& name : names) {
      const bool isOgg = name.ends_with(".ogg");
      // The write comes before `&& ok`, so every file is still attempted after one fails; `ok`
      // then records whether any failed.
      ok = testsounds::WriteFile(full.path() / name, isOgg ? ogg : wav) && ok;
    }
  }
  // Pads to two digits: 7 gives "07", 12 gives "12".
  static std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
  testsounds::TempDir full;   // every file present
  testsounds::TempDir empty;  // none at all
  bool ok = true;
};
// Built once in SetUpTestSuite, read by every SetUp, and freed in TearDownTestSuite.
SoundFiles* files = nullptr;

class SoundTest : public HeadlessTest {
 protected:
  static void SetUpTestSuite() { files = new SoundFiles; }
  static void TearDownTestSuite() {
    delete files;
    files = nullptr;
  }

  void SetUp() override {
    HeadlessTest::SetUp();
    // Stops the test at once if the suite's sound files could not be written, instead of failing
    // later on missing handles.
    ASSERT_TRUE(files->ok);
    // LoadFrom changes the working folder, so the old one is kept here and restored in TearDown.
    cwd = std::filesystem::current_path();
    InitKit();
    host->captureAudio(true);
    // Replaces whatever music state an earlier test left behind; LoadMusic then drops every level
    // to 0, as LoadsEveryTableWithDefaultVolumes checks.
    MusicState = MusicStateT{{}, {}, -1, {100, 100, 100, 100, 100, 100, 100, 100, 100}};
    // An effect setting of 90 is what gives the default effect volume of 9000 that the tests
    // expect.
    saveRecord[SLOT_SE_VOLUME] = 90;
    saveRecord[SLOT_BGM_VOLUME] = 100;
    saveRecord[SLOT_VOICE_OFF] = 0;
  }
  void TearDown() override {
    std::filesystem::current_path(cwd);
    HeadlessTest::TearDown();
  }

  // Loads everything the way the start-up does, from the given folder.
  void LoadFrom(const testsounds::TempDir& dir) {
    // The loaders open relative paths such as se/se01.wav, so they resolve against this folder.
    std::filesystem::current_path(dir.path());
    LoadSounds();
    LoadMusic();
    // Logging starts only after loading, so the audio log holds just the calls each test makes.
    kit::audioLogEnable(true);
  }
  void LoadAll() { LoadFrom(files->full); }

  static int Volume(int handle) {
    kit::SoundInfo info;
    // Returns -1 for a handle the kit does not know, such as the -1 left by a missing file.
    return kit::audioSoundInfo(handle, &info) ? info.volume : -1;
  }
  static std::vector<kit::AudioCall> Calls(Op op, int handle) {
    std::vector<kit::AudioCall> out;
    for (const kit::AudioCall& c : kit::audioLog())
      if (c.op == op && c.handle == handle) out.push_back(c);
    return out;
  }
  static int Track(int i) { return MusicTrackTable[i]; }

  std::filesystem::path cwd;
};

TEST_F(SoundTest, LoadsEveryTableWithDefaultVolumes) {
  LoadAll();
  for (int n = 1; n <= EFFECT_COUNT; ++n) {
    kit::SoundInfo info;
    ASSERT_TRUE(kit::audioSoundInfo(EffectSoundTable[n], &info)) << n;
    EXPECT_FALSE(info.streamed) << n;
    EXPECT_EQ(info.volume, 9000) << n;
  }
  for (int n = 0; n < VOICE_COUNT; ++n) EXPECT_EQ(Volume(VoiceSoundTable[n]), 10000) << n;
  for (int i = 0; i < MUSIC_TRACKS; ++i) {
    kit::SoundInfo info;
    ASSERT_TRUE(kit::audioSoundInfo(Track(i), &info)) << i;
    EXPECT_TRUE(info.streamed) << i;
    EXPECT_EQ(info.volume, 0) << i;
    EXPECT_EQ(MusicState.level[i], 0) << i;
  }

  // The setting scales both; voices reach full volume from 87 on, and a
  // damaged setting never leaves the kit's range.
  struct Case {
    int32_t setting;
    int effect, voice;
  } cases[] = {{90, 9000, 10000}, {87, 8700, 10000}, {86, 8600, 9890}, {50, 5000, 5750},
               {0, 0, 0},         {-3, 0, 0},        {INT32_MAX, 10000, 10000},
               {INT32_MIN, 0, 0}};
  for (const Case& c : cases) {
    saveRecord[SLOT_SE_VOLUME] = c.setting;
    ApplyEffectVolumes();
    EXPECT_EQ(Volume(EffectSoundTable[25]), c.effect) << c.setting;
    EXPECT_EQ(Volume(VoiceSoundTable[37]), c.voice) << c.setting;
  }
}

// With no files, every table entry is -1 and no helper makes any kit call, fades included.
TEST_F(SoundTest, MissingFilesLeaveEveryHelperHarmless) {
  LoadFrom(files->empty);
  for (int n = 1; n <= EFFECT_COUNT; ++n) EXPECT_EQ(EffectSoundTable[n], -1);
  for (int n = 0; n < VOICE_COUNT; ++n) EXPECT_EQ(VoiceSoundTable[n], -1);
  for (int i = 0; i < MUSIC_TRACKS; ++i) EXPECT_EQ(MusicTrackTable[i], -1);
  PlayEffect(1);
  PlayVoice(0);
  StopVoice(0);
  MusicPlay(0);
  for (int f = 0; f < 30; ++f) MusicFadeTick();
  MusicPlay(-1);
  for (int f = 0; f < 30; ++f) MusicFadeTick();
  MusicStopNow();
  EXPECT_TRUE(kit::audioLog().empty());
  EXPECT_EQ(MusicState.level[0], 0);
}

TEST_F(SoundTest, NumbersOutsideTheTablesDoNothing) {
  LoadAll();
  for (int n : {0, 26, -1, INT_MIN, INT_MAX}) PlayEffect(n);
  // Voice numbers run from 0 to 37, so 38 is out of range.
  for (int n : {-1, 38, INT_MIN, INT_MAX}) {
    PlayVoice(n);
    StopVoice(n);
  }
  for (int n : {9, 255, -7, INT_MIN}) MusicPlay(n);
  EXPECT_TRUE(kit::audioLog().empty());
  EXPECT_EQ(MusicState.current, -1);

  // A map's music byte beyond the last track means no music: the current
  // track fades out.
  MusicPlay(3);
  MusicPlay(200);
  EXPECT_EQ(MusicState.current, -1);
  EXPECT_EQ(MusicState.step[3], -5);
  EXPECT_EQ(Calls(Op::Play, Track(3)).size(), 1u);
}

TEST_F(SoundTest, FadeToSilenceTakesTwentyDrawnFrames) {
  LoadAll();
  MusicPlay(3);
  ASSERT_EQ(Calls(Op::Play, Track(3)).size(), 1u);
  EXPECT_EQ(Calls(Op::Play, Track(3))[0].value, KIT_PLAY_LOOP);
  EXPECT_EQ(MusicState.level[3], 100);
  // MusicPlay sets only the level; the kit volume (level × 100) is applied by the next
  // MusicFadeTick.
  EXPECT_EQ(Volume(Track(3)), 0);  // the kit volume follows at the next tick
  MusicFadeTick();
  EXPECT_EQ(Volume(Track(3)), 10000);
  EXPECT_EQ(MusicState.level[3], 100);

  // The fade goes down 5 per tick from 100, so the track reaches 0 on the 20th tick and is stopped
  // there, not earlier.
  MusicPlay(-1);
  EXPECT_EQ(MusicState.current, -1);
  for (int f = 1; f <= 19; ++f) {
    MusicFadeTick();
    EXPECT_EQ(MusicState.level[3], 100 - 5 * f);
    EXPECT_EQ(Volume(Track(3)), 10000 - 500 * f);
  }
  EXPECT_EQ(KitSoundPlaying(Track(3)), 1);
  EXPECT_TRUE(Calls(Op::Stop, Track(3)).empty());
  MusicFadeTick();
  EXPECT_EQ(MusicState.level[3], 0);
  EXPECT_EQ(Volume(Track(3)), 0);
  EXPECT_EQ(KitSoundPlaying(Track(3)), 0);
  // A faded-out track is stopped again on every later drawn frame, cheaply.
  kit::SoundInfo stopped;
  ASSERT_TRUE(kit::audioSoundInfo(Track(3), &stopped));
  for (int f = 0; f < 10; ++f) MusicFadeTick();
  kit::SoundInfo later;
  ASSERT_TRUE(kit::audioSoundInfo(Track(3), &later));
  // One stop when the fade ends plus one on each of the 10 later ticks; the decoder read and seek
  // counts stay the same, so these repeated stops cost no decoding.
  EXPECT_EQ(Calls(Op::Stop, Track(3)).size(), 11u);
  EXPECT_EQ(later.decoderReads, stopped.decoderReads);
  EXPECT_EQ(later.decoderSeeks, stopped.decoderSeeks);
  EXPECT_EQ(MusicState.step[3], -5);
}

TEST_F(SoundTest, PlayingTheCurrentTrackOrNoneAgainDoesNothing) {
  LoadAll();
  // With nothing current, asking for no music does nothing and logs no call.
  MusicPlay(-1);  // nothing plays: nothing happens
  EXPECT_TRUE(kit::audioLog().empty());
  for (int f = 0; f < 5; ++f) MusicFadeTick();
  EXPECT_TRUE(kit::audioLog().empty());

  MusicPlay(0);
  for (int f = 0; f < 5; ++f) MusicFadeTick();
  // Asking again for the current track keeps it playing with step 1 and starts no second play.
  MusicPlay(0);
  EXPECT_EQ(Calls(Op::Play, Track(0)).size(), 1u);
  EXPECT_EQ(MusicState.step[0], 1);
  EXPECT_EQ(MusicState.current, 0);
}

TEST_F(SoundTest, ReplayingAFadingTrackRestartsItAtFullLevel) {
  LoadAll();
  MusicPlay(2);
  MusicFadeTick();
  MusicPlay(4);
  for (int f = 0; f < 3; ++f) MusicFadeTick();
  // Track 2 was at 100, then faded for 3 ticks at -5 each: 100 − 15 = 85.
  EXPECT_EQ(MusicState.level[2], 85);
  MusicPlay(2);
  EXPECT_EQ(Calls(Op::Play, Track(2)).size(), 2u);
  EXPECT_EQ(MusicState.level[2], 100);
  EXPECT_EQ(MusicState.step[2], 1);
  EXPECT_EQ(MusicState.step[4], -5);
  EXPECT_EQ(MusicState.current, 2);
}

TEST_F(SoundTest, MusicVolumeChangesAndZero) {
  LoadAll();
  MusicPlay(1);
  MusicFadeTick();
  // Lowered: followed at once. Raised: one step per drawn frame.
  saveRecord[SLOT_BGM_VOLUME] = 40;
  MusicFadeTick();
  EXPECT_EQ(MusicState.level[1], 40);
  EXPECT_EQ(Volume(Track(1)), 4000);
  saveRecord[SLOT_BGM_VOLUME] = 50;
  for (int f = 1; f <= 12; ++f) {
    MusicFadeTick();
    EXPECT_EQ(MusicState.level[1], f <= 10 ? 40 + f : 50);
  }

  // At volume 0 a new track plays silently and is never stopped.
  saveRecord[SLOT_BGM_VOLUME] = 0;
  MusicPlay(5);
  for (int f = 0; f < 40; ++f) MusicFadeTick();
  EXPECT_EQ(KitSoundPlaying(Track(5)), 1);
  EXPECT_EQ(Volume(Track(5)), 0);
  EXPECT_TRUE(Calls(Op::Stop, Track(5)).empty());
  // The old track faded out meanwhile.
  EXPECT_EQ(KitSoundPlaying(Track(1)), 0);

  // A damaged setting cannot push the level or the volume out of range.
  saveRecord[SLOT_BGM_VOLUME] = INT32_MAX;
  MusicPlay(6);
  for (int f = 0; f < 3; ++f) MusicFadeTick();
  EXPECT_EQ(MusicState.level[6], INT32_MAX);
  EXPECT_EQ(Volume(Track(6)), 10000);
}

TEST_F(SoundTest, VoicesOffSilencesVoicesOnly) {
  LoadAll();
  // With voices off the voice is not even requested from the kit, while effects still play.
  saveRecord[SLOT_VOICE_OFF] = 1;
  PlayVoice(VOICE_STARTUP);
  PlayEffect(SE_CONFIRM);
  EXPECT_TRUE(Calls(Op::Play, VoiceSoundTable[VOICE_STARTUP]).empty());
  EXPECT_EQ(Calls(Op::Play, EffectSoundTable[SE_CONFIRM]).size(), 1u);
  EXPECT_EQ(KitSoundPlaying(VoiceSoundTable[VOICE_STARTUP]), 0);
  EXPECT_EQ(KitSoundPlaying(EffectSoundTable[SE_CONFIRM]), 1);

  saveRecord[SLOT_VOICE_OFF] = 0;
  PlayVoice(VOICE_DIALOG);
  EXPECT_EQ(KitSoundPlaying(VoiceSoundTable[VOICE_DIALOG]), 1);
  StopVoice(VOICE_DIALOG);
  EXPECT_EQ(KitSoundPlaying(VoiceSoundTable[VOICE_DIALOG]), 0);
  EXPECT_EQ(Calls(Op::Stop, VoiceSoundTable[VOICE_DIALOG]).size(), 1u);
}

TEST_F(SoundTest, StopNowKeepsLevelsAndTheNextPlayStartsOver) {
  LoadAll();
  MusicPlay(BGM_TITLE);
  for (int f = 0; f < 3; ++f) MusicFadeTick();
  // An immediate stop makes no track current but leaves level and step as they were, so the next
  // MusicPlay restarts the track from the beginning.
  MusicStopNow();
  EXPECT_EQ(MusicState.current, -1);
  EXPECT_EQ(MusicState.level[0], 100);
  EXPECT_EQ(MusicState.step[0], 1);
  EXPECT_EQ(KitSoundPlaying(Track(0)), 0);
  EXPECT_EQ(Calls(Op::Stop, Track(0)).size(), 1u);
  MusicStopNow();  // nothing current: nothing to stop
  EXPECT_EQ(Calls(Op::Stop, Track(0)).size(), 1u);
  MusicPlay(BGM_TITLE);
  EXPECT_EQ(Calls(Op::Play, Track(0)).size(), 2u);
  EXPECT_EQ(KitSoundPlaying(Track(0)), 1);
}

TEST_F(SoundTest, StartUpVoiceAndLoopingMusicAreHeard) {
  LoadAll();
  PlayVoice(VOICE_STARTUP);
  MusicPlay(BGM_TITLE);
  host->audioSink().clear();
  // Two seconds of frames: the half-second track loops several times.
  for (int f = 0; f < 120; ++f) {
    MusicFadeTick();
    KitProcessMessages();
    KitPresent();
  }
  const std::vector<int16_t>& sink = host->audioSink();
  // Interleaved stereo at 44100 Hz: at least 1.9 s of the 2 s must have been mixed.
  ASSERT_GT(sink.size(), 2u * 44100 * 19 / 10);
  // The voice: a constant level at full volume for its first frames.
  EXPECT_GE(sink[0], 8000 - 1);
  // The music: sounding right to the end, no gap at the loop points.
  size_t silentRun = 0, longest = 0;
  // Skips the first 0.1 s and checks one channel. Because the music never reaches zero, a run of
  // 10 zero samples would mean a gap at a loop point.
  for (size_t i = 2 * 4410; i < sink.size(); i += 2) {
    silentRun = sink[i] == 0 ? silentRun + 1 : 0;
    longest = std::max(longest, silentRun);
  }
  EXPECT_LT(longest, 10u);
  EXPECT_EQ(KitSoundPlaying(Track(0)), 1);
}

// Requests are recorded even when nothing is loaded or voices are off, each tagged with
// SoundRecord.frame as it was at the time of the call.
TEST_F(SoundTest, EveryRequestIsRecordedWithItsFrameAsPassed) {
  // Nothing loaded, voices off: the record still sees every request.
  saveRecord[SLOT_VOICE_OFF] = 1;
  SoundRecordReset();
  SoundRecord.frame = 7;
  PlayEffect(9);
  PlayVoice(36);
  SoundRecord.frame = 8;
  MusicPlay(-1);
  // 99 is no valid effect, yet it is recorded all the same.
  PlayEffect(99);
  const SoundRequestT want[] = {{7, SOUND_REQ_EFFECT, 9},
                                {7, SOUND_REQ_VOICE, 36},
                                {8, SOUND_REQ_MUSIC, -1},
                                {8, SOUND_REQ_EFFECT, 99}};
  ASSERT_EQ(SoundRecord.total, 4u);
  for (uint32_t n = 0; n < 4; ++n) {
    SoundRequestT r{};
    ASSERT_TRUE(SoundRecordGet(n, &r)) << n;
    EXPECT_EQ(r.frame, want[n].frame) << n;
    EXPECT_EQ(r.kind, want[n].kind) << n;
    EXPECT_EQ(r.id, want[n].id) << n;
  }
  SoundRequestT r{};
  EXPECT_FALSE(SoundRecordGet(4, &r));

  // The ring keeps the newest requests only.
  for (int i = 0; i < SOUND_RECORD_SIZE; ++i) PlayEffect(i);
  EXPECT_FALSE(SoundRecordGet(3, &r));
  ASSERT_TRUE(SoundRecordGet(4, &r));
  EXPECT_EQ(r.id, 0);
  ASSERT_TRUE(SoundRecordGet(SOUND_RECORD_SIZE + 3, &r));
  EXPECT_EQ(r.id, SOUND_RECORD_SIZE - 1);
  SoundRecordReset();
  EXPECT_FALSE(SoundRecordGet(0, &r));
  // A reset empties the ring but keeps the current frame.
  EXPECT_EQ(SoundRecord.frame, 8);
}

}  // namespace
