// Driving a menu screen through the headless host: the game's start-up state
// in a scratch folder, scripted keys counted in the screen's own frames, the
// sounds it played, the settings file it wrote and golden pictures of it.
//
// Header-only: the game folder and the golden paths are compile definitions
// of each test executable.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/kit.h"
#include "platform/test_sounds.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/golden.h"
#include "support/headless_fixture.h"

// Raw kit bits of the keys the tests press (the default key assignment: Z
// jumps and confirms, X attacks and cancels, Esc pauses).
enum : uint32_t {
  KEY_DOWN = 0x01,
  KEY_LEFT = 0x02,
  KEY_RIGHT = 0x04,
  KEY_UP = 0x08,
  KEY_Z = 0x10,
  KEY_X = 0x20,
  KEY_C = 0x40,
  KEY_A = 0x80,
  KEY_ESC = 0x1000,
};

// Keys by the screen's frames: frame 0 is the first frame of the screen, and
// a key set at frame n is what ReadInput gives in frame n and after, until
// the next change. Nested screens (a dialog) count on in the same frames.
class KeyScript {
 public:
  // Holds bits for n frames, from the end of the script so far.
  KeyScript& Hold(uint32_t bits, int n) {
    steps_.push_back({next_, bits});
    next_ += n;
    return *this;
  }
  // Nothing held for n frames.
  KeyScript& Idle(int n = 1) { return Hold(0, n); }
  // One frame with the bits, one frame without (the release comes in the
  // second frame): a press after an idle frame, then its release.
  KeyScript& Tap(uint32_t bits) { return Hold(bits, 1).Idle(1); }
  // The frame the next step will start at.
  int Next() const { return next_; }
  const std::vector<std::pair<int, uint32_t>>& Steps() const { return steps_; }

 private:
  std::vector<std::pair<int, uint32_t>> steps_;
  int next_ = 0;
};

class MenuTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    UseTempWorkingDir();
    std::memset(saveRecord, 0, sizeof saveRecord);
    SaveDefaults();
    saveRecord[SLOT_SCREEN_MODE] = 1;  // a window: one frame per vertical-blank wait
    saveRecord[SLOT_COLOUR_MODE] = 0;  // 32 bits: pictures as drawn
    for (int& h : SpriteTable) h = 0;
    for (int& h : EffectSoundTable) h = 0;
    for (int& h : VoiceSoundTable) h = 0;
    ASSERT_EQ(InitWindowAndKit(), 0);
    // A known blend in the kit and in the game's cache of it.
    SetBlend(BLEND_ALPHA, 1);
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    FrameStatsReset();
    FramePacing.lastFlipMs = KitMillis(0);
    KitSeedRandom(37564);
  }

  void TearDown() override {
    kit::audioLogEnable(false);
    for (int& h : SpriteTable) h = 0;
    for (int& h : EffectSoundTable) h = 0;
    for (int& h : VoiceSoundTable) h = 0;
    HeadlessTest::TearDown();
  }

  // The real image sheets of the game folder (for pictures a player sees).
  void LoadGameGraphics() {
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(VELMORA_GAME_DIR);
    ASSERT_GT(LoadGraphics(), 0);
    std::filesystem::current_path(here);
  }

  // A short sound behind every effect and voice the menus play, so that the
  // kit's call log shows which were played.
  void LoadMenuSounds() {
    const std::filesystem::path wav = dir / "beep.wav";
    ASSERT_TRUE(testsounds::WriteFile(wav, testsounds::ConstantWav(1, 22050, 200, 1000)));
    for (int n : {SE_CURSOR, SE_ERASE, SE_LETTER, SE_CONFIRM}) {
      EffectSoundTable[n] = KitLoadSound(wav.c_str());
      ASSERT_GT(EffectSoundTable[n], 0);
    }
    VoiceSoundTable[VOICE_DIALOG] = KitLoadSound(wav.c_str());
    ASSERT_GT(VoiceSoundTable[VOICE_DIALOG], 0);
    kit::audioLogEnable(true);
  }

  // Sounds played since the last call, in order: effect n as n, voice v as
  // 100 + v.
  std::vector<int> Played() {
    std::vector<int> out;
    for (const kit::AudioCall& c : kit::audioLog()) {
      if (c.op != kit::AudioCall::Op::Play) continue;
      for (int n = 1; n <= EFFECT_COUNT; ++n)
        if (EffectSoundTable[n] > 0 && EffectSoundTable[n] == c.handle) out.push_back(n);
      for (int v = 0; v < VOICE_COUNT; ++v)
        if (VoiceSoundTable[v] > 0 && VoiceSoundTable[v] == c.handle) out.push_back(100 + v);
    }
    kit::audioLogEnable(true);  // clears the log
    return out;
  }

  // Schedules the keys; the screen must be entered right after.
  void Keys(const KeyScript& script) {
    uint32_t first = 0;
    for (const auto& [frame, bits] : script.Steps())
      if (frame == 0) first = bits;
    // What the screen's first ReadInput sees comes from a pump before it,
    // one host frame earlier than the pump of the screen's frame 0 (which
    // takes the keys of frame 1).
    kit::InputState s;
    s.keyboard = first;
    host->scriptInput(host->frameCount(), s);
    KitProcessMessages();
    host->waitVBlank();
    start_ = host->frameCount();
    // A screen that never ends fails the test instead of hanging it: the
    // window closes after a while (CloseAtFrame moves this).
    host->closeAtFrame(start_ + kWatchdogFrames);
    for (const auto& [frame, bits] : script.Steps()) {
      if (frame == 0) continue;
      kit::InputState k;
      k.keyboard = bits;
      host->scriptInput(start_ + frame - 1, k);
    }
  }

  // The host frame of the screen's frame n (after Keys).
  int HostFrame(int n) const { return start_ + n; }
  // The screen's frames so far.
  int FramesRun() const { return host->frameCount() - start_; }
  // Keeps the picture of the screen's frame n.
  void KeepFrame(int n) { host->keepFrame(HostFrame(n)); }
  const std::vector<uint32_t>& KeptFrame(int n) { return host->keptFrames().at(HostFrame(n)); }
  // Closes the window in the screen's frame n (its KitProcessMessages sees it).
  void CloseAtFrame(int n) { host->closeAtFrame(HostFrame(n)); }

  static bool SettingsFileExists() { return std::filesystem::exists("vkconfig.cfg"); }

  // The record in the settings file, unscrambled; the record in memory is
  // left as it was.
  static std::vector<int32_t> SavedRecord() {
    const Bytes bytes = ReadFile("vkconfig.cfg");
    if (bytes.size() != SAVE_FILE_BYTES) return {};
    int32_t keep[SAVE_SLOTS];
    std::memcpy(keep, saveRecord, sizeof keep);
    std::memcpy(saveRecord, bytes.data(), sizeof saveRecord);
    SaveDescramble();
    std::vector<int32_t> out(saveRecord, saveRecord + SAVE_SLOTS);
    std::memcpy(saveRecord, keep, sizeof keep);
    return out;
  }

  // Compares a picture with tests/menus/fixtures/<name>.png, pixel for pixel
  // (VELMORA_UPDATE_GOLDEN=1 writes it instead).
  static void ExpectGolden(const std::string& name, const std::vector<uint32_t>& frame) {
    EXPECT_TRUE(golden::Matches(frame, golden::Path("menus", name)));
  }

 private:
  static constexpr int kWatchdogFrames = 5000;
  int start_ = 0;
};
