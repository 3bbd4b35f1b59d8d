// The kit core: settings recorded before KitInit, the window's life, the
// message pump, presentation, the clock and waits.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/load_ahead.h"

namespace kit {
namespace {

Host* boundHost = nullptr;
StartSettings settings;
bool isInitialised = false;
bool closed = false;
int pads = 0;
InputState input;
bool pixelWorkOn = true;
uint32_t frame[KIT_SCREEN_W * KIT_SCREEN_H];

// KitMillis adds this to the host's monotonic clock so that it never reads 0
// or a negative number, which the game would take for "not set".
constexpr uint32_t kMillisBase = 1000;

// One pump without the pause for an inactive window: waits use it, so that a
// closed window ends them early.
PumpResult pumpOnce() {
  PumpResult r = boundHost->pump(input);
  audioPump();
  if (r.closeRequested) closed = true;
  return r;
}

}  // namespace

void setHost(Host* h) { boundHost = h; }
Host& host() { return *boundHost; }
bool hasHost() { return boundHost != nullptr; }
uint32_t* backBuffer() { return frame; }
const InputState& inputSnapshot() { return input; }
bool windowClosed() { return closed; }
bool pixelWork() { return pixelWorkOn; }
void setPixelWork(bool on) { pixelWorkOn = on; }
const StartSettings& startSettings() { return settings; }
bool initialised() { return isInitialised; }

}  // namespace kit

using namespace kit;

int KitSetScreenMode(int width, int height, int colourBits, int /*refresh*/) {
  if (isInitialised) return -1;
  settings.width = width;
  settings.height = height;
  // Only 16 and 32 bits exist; anything else falls back to 16 like a mode the
  // display cannot set.
  settings.colourBits = colourBits == 32 ? 32 : 16;
  return 0;
}

int KitSetVSyncWait(int on) {
  if (isInitialised) return -1;
  settings.vsync = on != 0;
  return 0;
}

int ChangeWindowMode(int windowed) {
  if (isInitialised) return -1;
  settings.windowed = windowed != 0;
  return 0;
}

int KitSetWindowTitle(const char* title) {
  settings.title = title ? title : "";
  return 0;
}

int KitSetLogOutput(int) { return 0; }  // the kit never writes a log file

int KitInit() {
  if (isInitialised) return 0;
  if (!boundHost) return -1;
  VideoSettings video;
  video.colourBits = settings.colourBits;
  video.windowed = settings.windowed;
  // Presents always wait for the vertical blank, whatever was recorded: the
  // frame pacing relies on it under either frame control.
  video.vsync = true;
  video.title = settings.title;
  bool opened = boundHost->openVideo(video);
  if (!opened && !video.windowed) {
    // A full-screen start that fails is retried in a window, so that a bad
    // setting can never lock the player out.
    video.windowed = true;
    opened = boundHost->openVideo(video);
  }
  if (!opened) {
    boundHost->closeVideo();
    return -1;
  }
  closed = false;
  std::fill(std::begin(frame), std::end(frame), 0u);
  pads = std::clamp(boundHost->padCount(), 0, 8);
  audioStartup();
  isInitialised = true;
  KitSeedRandom(static_cast<uint32_t>(KitMillis(0)));
  return 0;
}

int KitEnd() {
  if (!boundHost) return 0;
  loadAheadShutdown();
  audioShutdown();
  imagesShutdown();
  textShutdown();
  releaseFileScratch();
  boundHost->closeVideo();
  isInitialised = false;
  return 0;
}

int KitSetMakeImageAlpha(int on) {
  settings.makeImageAlpha = on != 0;
  return 0;
}

int KitShowMouseCursor(int show) {
  if (boundHost) boundHost->showCursor(show != 0);
  return 0;
}

int KitSetDrawTarget(int target) {
  // The back buffer is the only target the game uses.
  return target == KIT_TARGET_BACK_BUFFER ? 0 : -1;
}

int KitPadCount() { return pads; }

int KitMainWindow() { return isInitialised ? 1 : 0; }

int KitProcessMessages() {
  if (!boundHost || closed) return -1;
  for (;;) {
    PumpResult r = pumpOnce();
    if (closed) return -1;
    if (r.focused) return 0;
    // The whole game pauses while the window is inactive; music keeps being
    // refilled by the pump above.
    boundHost->sleepMicros(10000);
  }
}

int KitPresent() {
  if (!boundHost) return 0;
  boundHost->present(frame);
  audioPump();
  return 0;
}

int KitWaitVBlank(int n) {
  if (!boundHost) return 0;
  for (int i = 0; i < n && !closed; ++i) {
    boundHost->waitVBlank();
    pumpOnce();
  }
  return 0;
}

int KitMillis(int) {
  if (!boundHost) return static_cast<int>(kMillisBase);
  uint64_t ms = boundHost->nowMicros() / 1000;
  uint32_t v = static_cast<uint32_t>((ms + kMillisBase) % 0x7FFFFFFFu);
  return v == 0 ? 1 : static_cast<int>(v);
}

int KitWaitMillis(int ms) {
  if (!boundHost || ms <= 0) return 0;
  const uint32_t start = static_cast<uint32_t>(KitMillis(0));
  for (;;) {
    pumpOnce();
    if (closed) break;
    uint32_t elapsed = static_cast<uint32_t>(KitMillis(0)) - start;
    if (elapsed >= static_cast<uint32_t>(ms)) break;
    uint32_t left = static_cast<uint32_t>(ms) - elapsed;
    boundHost->sleepMicros(std::min<uint32_t>(left, 2) * 1000);
  }
  return 0;
}

int KitSpinHint() {
  if (boundHost) boundHost->spinHint();
  return 0;
}
