// The host: the thin layer between the kit and the operating system.
//
// Two implementations exist: the SDL host (a real window, real time, real
// devices) and the headless host (virtual clock, scripted input, no window).
// The kit owns all game-visible state; a host only moves pixels, time, events
// and audio samples.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

struct VideoSettings {
  int colourBits = 32;   // 32, or 16 (the picture is reduced to 5-6-5 when shown)
  bool windowed = true;  // false: desktop full screen, scaled with the aspect kept
  bool vsync = true;
  std::string title;
};

// Device state as of the last pump. Both readings of the devices in one frame
// see the same snapshot.
struct InputState {
  uint32_t keyboard = 0;     // raw kit bits from the keyboard
  uint32_t pads[4] = {};     // raw kit bits of pads 1..4 (0 when absent)
  int mouseX = 0, mouseY = 0;  // in 640x480 screen pixels
  int mouseButtons = 0;        // 1 left, 2 right, 4 middle
};

struct PumpResult {
  bool closeRequested = false;  // the window was closed (or the process told to end)
  bool focused = true;          // false while the window is inactive
};

enum class MessageButtons { Ok, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

// Called by the audio device for `frames` stereo frames of signed 16-bit
// samples, interleaved left/right.
using AudioCallback = void (*)(void* user, int16_t* out, int frames);

class Host {
 public:
  virtual ~Host() = default;

  // Video. open may fail (returns false); close is safe to call when not open.
  virtual bool openVideo(const VideoSettings& settings) = 0;
  virtual void closeVideo() = 0;
  // Shows a 640x480 frame of 0x00RRGGBB pixels, waiting for the vertical blank
  // (real or paced at 60 Hz, see the SDL host).
  virtual void present(const uint32_t* pixels) = 0;
  // Waits for one vertical blank without presenting.
  virtual void waitVBlank() = 0;
  virtual void showCursor(bool show) = 0;
  virtual int padCount() = 0;

  // Monotonic time in microseconds since some fixed point.
  virtual uint64_t nowMicros() = 0;
  // Sleeps (the headless host advances its clock instead).
  virtual void sleepMicros(uint64_t us) = 0;
  // Called on every turn of a busy wait on the clock.
  virtual void spinHint() = 0;

  // Processes pending events and refreshes the input snapshot.
  virtual PumpResult pump(InputState& input) = 0;

  // Audio device. open returns false when no device is available; the kit then
  // plays silently. lock/unlock bracket any change the kit makes to mixer state.
  virtual bool openAudio(int* sampleRate, AudioCallback callback, void* user) = 0;
  virtual void closeAudio() = 0;
  virtual void lockAudio() = 0;
  virtual void unlockAudio() = 0;

  // A modal box; works before the window exists. Texts are UTF-8.
  virtual MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons) = 0;

  // Asks for the program to be started again once it has shut the kit down.
  virtual void requestRelaunch() = 0;
};

// The host the kit is bound to. Set once before the game starts.
void setHost(Host* host);
Host& host();
bool hasHost();

}  // namespace kit
