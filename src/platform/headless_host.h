// The headless host: no window, a virtual clock, scripted input, recorded
// output. Tests and tools run the whole game on it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host.h"

namespace kit {

// Headless only (benchmarks): with pixel work off every drawing operation and
// the screen capture return at once without touching the frame or an image,
// while the game makes every call and every random draw as before.
void setPixelWork(bool on);

class HeadlessHost : public Host {
 public:
  // The virtual clock starts here (a positive value, like a real clock).
  static constexpr uint64_t kStartMicros = 5'000'000;
  static constexpr int kAudioRate = 44100;

  HeadlessHost();

  // --- Host ---
  bool openVideo(const VideoSettings& settings) override;
  void closeVideo() override;
  void present(const uint32_t* pixels) override;
  void waitVBlank() override;
  void showCursor(bool show) override { cursorShown_ = show; }
  int padCount() override { return padCount_; }
  uint64_t nowMicros() override { return now_; }
  void sleepMicros(uint64_t us) override { advanceTo(now_ + us); }
  void spinHint() override {
    ++spinHints_;
    advanceTo(now_ + 1000);
  }
  PumpResult pump(InputState& input) override;
  bool openAudio(int* sampleRate, AudioCallback callback, void* user) override;
  void closeAudio() override;
  void lockAudio() override {}
  void unlockAudio() override {}
  MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons) override;
  void requestRelaunch() override { relaunchRequested_ = true; }

  // --- Scripting ---
  // Frames are counted by presents and vertical-blank waits (one each).
  int frameCount() const { return frames_; }
  // Input from a given frame on (held until the next scripted frame).
  void scriptInput(int frame, const InputState& state) { script_[frame] = state; }
  void setInput(const InputState& state) { current_ = state; }
  // The window is closed at the first pump at or after this frame.
  void closeAtFrame(int frame) { closeAtFrame_ = frame; }
  void requestClose() { closeAtFrame_ = 0; }
  // The next n pumps report the window inactive.
  void loseFocusForPumps(int n) { unfocusedPumps_ = n; }
  // Answers for the next message boxes, in order; "No" once the queue is empty.
  void queueAnswer(MessageAnswer a) { answers_.push_back(a); }
  // The next n openVideo calls fail.
  void failVideoOpens(int n) { failVideoOpens_ = n; }
  void setPadCount(int n) { padCount_ = n; }
  void setAudioAvailable(bool on) { audioAvailable_ = on; }
  // Whether each present copies the picture for lastFrame(); on by default.
  // A run that never looks at it saves a frame copy per present.
  void keepLastFrame(bool on) { keepLast_ = on; }
  // Frames at which the presented picture is kept (all when keepAll is set).
  void keepFrame(int frame) { keepFrames_[frame] = {}; }
  void keepAllFrames(bool on) { keepAll_ = on; }
  // Audio rendered while capture is on is appended to audioSink().
  void captureAudio(bool on) { captureAudio_ = on; }
  // Called after every present or vertical-blank wait (with the new count).
  std::function<void(HeadlessHost&)> onFrame;

  // --- What happened ---
  struct Box {
    std::string text, caption;
    MessageButtons buttons;
    bool hadWindow;
  };
  const std::vector<Box>& boxes() const { return boxes_; }
  bool videoOpen() const { return videoOpen_; }
  const VideoSettings& videoSettings() const { return video_; }
  int videoOpenCount() const { return videoOpens_; }
  bool relaunchRequested() const { return relaunchRequested_; }
  bool cursorShown() const { return cursorShown_; }
  int presents() const { return presents_; }
  int vblankWaits() const { return vblankWaits_; }
  int pumps() const { return pumps_; }
  int spinHints() const { return spinHints_; }
  // The last presented picture (0x00RRGGBB, 640x480).
  const std::vector<uint32_t>& lastFrame() const { return last_; }
  // Pictures kept by keepFrame / keepAllFrames, by frame number.
  const std::map<int, std::vector<uint32_t>>& keptFrames() const { return keepFrames_; }
  std::vector<int16_t>& audioSink() { return sink_; }
  bool audioOpen() const { return audioCallback_ != nullptr; }

  // Writes a 640x480 picture as an RGB PNG. false on failure.
  static bool writePng(const std::string& path, const std::vector<uint32_t>& pixels);

 private:
  void advanceTo(uint64_t t);
  void nextFrameBoundary();
  void frameDone();

  uint64_t now_ = kStartMicros;
  uint64_t audioStart_ = 0;
  uint64_t audioFramesDone_ = 0;
  AudioCallback audioCallback_ = nullptr;
  void* audioUser_ = nullptr;
  bool audioAvailable_ = true;
  bool captureAudio_ = false;
  std::vector<int16_t> sink_;

  VideoSettings video_;
  bool videoOpen_ = false;
  int videoOpens_ = 0;
  int failVideoOpens_ = 0;
  bool cursorShown_ = true;
  int padCount_ = 0;

  int frames_ = 0;
  int presents_ = 0;
  int vblankWaits_ = 0;
  int pumps_ = 0;
  int spinHints_ = 0;
  std::map<int, InputState> script_;
  InputState current_;
  int closeAtFrame_ = -1;
  int unfocusedPumps_ = 0;
  std::deque<MessageAnswer> answers_;
  std::vector<Box> boxes_;
  bool relaunchRequested_ = false;

  std::vector<uint32_t> last_;
  bool keepLast_ = true;
  bool keepAll_ = false;
  std::map<int, std::vector<uint32_t>> keepFrames_;
};

}  // namespace kit
