// The SDL host: the real window, clock, devices and audio.
#include "platform/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/kit.h"
#include "platform/sdl_input.h"
#include "platform/sdl_pacing.h"
#include "platform/sdl_picture.h"

namespace kit {
namespace {

std::atomic<bool> signalled{false};

void OnSignal(int) { signalled = true; }

constexpr uint64_t kTickMicros = 1'000'000 / 60;  // 16666: one 60 Hz refresh, rounded down

// Sends stderr to /dev/null while it lives: the system layers under SDL
// report every step of a failed probe there, and the game reports the
// failure once, in its own words.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    null_ = open("/dev/null", O_WRONLY | O_CLOEXEC);
    on_ = saved_ >= 0 && null_ >= 0 && dup2(null_, 2) >= 0;
  }
  ~QuietStderr() {
    if (on_) dup2(saved_, 2);
    if (saved_ >= 0) ::close(saved_);
    if (null_ >= 0) ::close(null_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1, null_ = -1;
  bool on_ = false;
};

// The subsystems the window brings up and takes down with it.
constexpr Uint32 kVideoSubsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

class SdlHost : public Host {
 public:
  // padMappings: a file of SDL game-controller mappings to add to SDL's own
  // (and to SDL_GAMECONTROLLERCONFIG's, which SDL reads itself), if present.
  explicit SdlHost(std::string padMappings) : padMappings_(std::move(padMappings)) {}
  ~SdlHost() override {
    closeAudio();
    closeVideo();
  }

  bool openVideo(const VideoSettings& s) override {
    closeVideo();
    if (SDL_InitSubSystem(kVideoSubsystems) != 0) {
      std::fprintf(stderr, "tolbrisk: %s\n", SDL_GetError());
      return false;
    }
    videoUp_ = true;
    settings_ = s;
    // A window can be resized or maximised: the picture scales as it does on
    // a full screen.
    Uint32 flags = s.windowed ? SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE : SDL_WINDOW_SHOWN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int w = KIT_SCREEN_W, h = KIT_SCREEN_H;
    SDL_DisplayMode desktop{};
    if (!s.windowed) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
      // Made at the desktop's size from the start, so that the picture is
      // scaled right even where nothing resizes the window for us (no window
      // manager): the display mode itself is never switched.
      if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        x = 0;
        y = 0;
        w = desktop.w;
        h = desktop.h;
      }
    }
    window_ = SDL_CreateWindow(s.title.c_str(), x, y, w, h, flags);
    if (!window_) return failVideo();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return failVideo();
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 KIT_SCREEN_W, KIT_SCREEN_H);
    if (!texture_) return failVideo();
    SDL_StopTextInput();

    // Trust the display's vertical blank only at about 60 Hz with a renderer
    // that waits for it; otherwise pace a virtual 60 Hz blank ourselves, so
    // the game runs at 60 frames per second on any display.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const bool sixty = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 &&
                       mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
    realVsync_ = sixty && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    fastPresents_ = 0;
    measured_ = 0;
    nextTick_ = nowMicros();
    input_.open(padMappings_);
    scaled_.assign(static_cast<size_t>(KIT_SCREEN_W * KIT_SCREEN_H), 0u);
    return true;
  }

  void closeVideo() override {
    input_.close();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoUp_) SDL_QuitSubSystem(kVideoSubsystems);
    videoUp_ = false;
  }

  void present(const uint32_t* pixels) override {
    if (!renderer_) return;
    const uint32_t* src = pixels;
    if (settings_.colourBits == 16) {
      Reduce565(pixels, scaled_.data(), scaled_.size());
      src = scaled_.data();
    }
    SDL_UpdateTexture(texture_, nullptr, src, KIT_SCREEN_W * 4);
    show();
  }

  void waitVBlank() override {
    if (!renderer_) return;
    // SDL cannot wait for a blank without presenting: show the last picture
    // again, which looks the same as presenting nothing.
    show();
  }

  void showCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
  int padCount() override { return input_.padCount(); }

  uint64_t nowMicros() override {
    static const uint64_t freq = SDL_GetPerformanceFrequency();
    static const uint64_t start = SDL_GetPerformanceCounter();
    const uint64_t t = SDL_GetPerformanceCounter() - start;
    return t / freq * 1'000'000 + (t % freq) * 1'000'000 / freq;
  }

  void sleepMicros(uint64_t us) override { SDL_Delay(static_cast<Uint32>((us + 999) / 1000)); }
  // The game's timer control spins on the millisecond clock and then
  // presents, and the present waits for the next blank anyway: the spin may
  // sleep until just before that blank. Past it (a late frame, or a real
  // display's blank), each turn sleeps until the millisecond clock the spin
  // reads moves on. The thread stays off the processor; the pictures come
  // when they did.
  void spinHint() override {
    const uint64_t now = nowMicros();
    const uint64_t blank = nextTick_ + kTickMicros;
    if (renderer_ && !realVsync_ && now + kSpinMarginMicros < blank) {
      SleepMicros(blank - now - kSpinMarginMicros);
    } else {
      SleepMicros(1000 - now % 1000);
    }
  }

  PumpResult pump(InputState& input) override {
    PumpResult r;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      input_.handleEvent(e);
      if (e.type == SDL_QUIT) closeRequested_ = true;
      if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      }
    }
    if (signalled) closeRequested_ = true;
    input_.snapshot(input);
    if (renderer_) {
      // Window points onto the picture, wherever and however large it is drawn.
      int winW = 0, winH = 0, outW = 0, outH = 0;
      SDL_GetWindowSize(window_, &winW, &winH);
      SDL_GetRendererOutputSize(renderer_, &outW, &outH);
      const SDL_Point p = PicturePoint(input.mouseX, input.mouseY, winW, winH, outW, outH, PictureRect(outW, outH));
      input.mouseX = p.x;
      input.mouseY = p.y;
    }
    r.closeRequested = closeRequested_;
    r.focused = focused_;
    return r;
  }

  bool openAudio(int* sampleRate, AudioCallback callback, void* user) override {
    closeAudio();
    // The sound systems SDL tries report every layer of a failure on stderr
    // (eight lines and more where there is no sound card): they are silenced
    // while the device is looked for, and the game says it once.
    bool ok = false;
    std::string why;
    {
      QuietStderr quiet;
      ok = startAudio(sampleRate, callback, user);
      if (!ok) why = SDL_GetError();
    }
    if (!ok) std::fprintf(stderr, "tolbrisk: no sound device could be opened (%s); the game runs silent\n", why.c_str());
    return ok;
  }

  bool startAudio(int* sampleRate, AudioCallback callback, void* user) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audioUp_ = true;
    callback_ = callback;
    user_ = user;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlHost::AudioTrampoline;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      closeAudio();
      return false;
    }
    *sampleRate = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void closeAudio() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUp_ = false;
    callback_ = nullptr;
  }

  void lockAudio() override {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  void unlockAudio() override {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }

  MessageAnswer messageBox(const char* text, const char* caption, MessageButtons buttons) override {
    SDL_MessageBoxButtonData yesNoCancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "はい"},
        {0, 2, "いいえ"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 3, "キャンセル"},
    };
    SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
    };
    SDL_MessageBoxData box{};
    box.flags = buttons == MessageButtons::Ok ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = caption;
    box.message = text;
    box.numbuttons = buttons == MessageButtons::Ok ? 1 : 3;
    box.buttons = buttons == MessageButtons::Ok ? ok : yesNoCancel;
    int hit = -1;
    if (SDL_ShowMessageBox(&box, &hit) != 0) {
      // No box can be shown (no display, an X server without core fonts): an
      // error is said on the terminal as it is; the one question, whether to
      // start full screen, takes the safe answer, a window, and says so.
      if (buttons == MessageButtons::Ok) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return MessageAnswer::Ok;
      }
      std::fprintf(stderr,
                   "tolbrisk: the first-run question could not be shown (%s); the game starts in a window "
                   "(SCREEN MODE in CONFIG changes it)\n",
                   SDL_GetError());
      return MessageAnswer::No;
    }
    switch (hit) {
      case 1: return MessageAnswer::Yes;
      case 2: return MessageAnswer::No;
      case 3: return MessageAnswer::Cancel;
      default: return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
  }

  void requestRelaunch() override { relaunch_ = true; }
  bool relaunchRequested() const { return relaunch_; }

 private:
  static void AudioTrampoline(void* self, Uint8* stream, int len) {
    auto* h = static_cast<SdlHost*>(self);
    const int frames = len / 4;
    if (h->callback_) {
      h->callback_(h->user_, reinterpret_cast<int16_t*>(stream), frames);
    } else {
      std::memset(stream, 0, static_cast<size_t>(len));
    }
  }

  bool failVideo() {
    std::fprintf(stderr, "tolbrisk: %s\n", SDL_GetError());
    closeVideo();
    return false;
  }

  void show() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const SDL_Rect where = PictureRect(outW, outH);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &where);
    if (!realVsync_) paceVirtualBlank();
    const uint64_t before = nowMicros();
    SDL_RenderPresent(renderer_);
    if (realVsync_) checkPresentWaits(nowMicros() - before, before);
  }

  // Waits for the next tick of a virtual 60 Hz blank.
  void paceVirtualBlank() {
    const uint64_t now = nowMicros();
    nextTick_ += kTickMicros;
    if (now > nextTick_ + 4 * kTickMicros || nextTick_ > now + 4 * kTickMicros) nextTick_ = now;  // fell behind or jumped: resync
    WaitUntil(nextTick_, [this] { return nowMicros(); });
  }

  // A display that claims 60 Hz but whose presents return at once (no real
  // wait, as under Xvfb or a compositor that drops vsync) is paced by us.
  void checkPresentWaits(uint64_t took, uint64_t at) {
    if (measured_ >= 60) return;
    ++measured_;
    if (took < 4000) ++fastPresents_;
    if (measured_ == 60 && fastPresents_ > 30) {
      realVsync_ = false;
      nextTick_ = at;
    }
  }

  std::string padMappings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  VideoSettings settings_;
  bool videoUp_ = false;
  bool realVsync_ = false;
  int measured_ = 0;
  int fastPresents_ = 0;
  uint64_t nextTick_ = 0;
  std::vector<uint32_t> scaled_;
  SdlInput input_;
  bool closeRequested_ = false;
  bool focused_ = true;
  bool relaunch_ = false;

  SDL_AudioDeviceID device_ = 0;
  bool audioUp_ = false;
  AudioCallback callback_ = nullptr;
  void* user_ = nullptr;
};

// Video drivers that open without showing anything anywhere.
bool ShowsNothing(const char* driver) {
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The running program's own file, as the kernel knows it (empty when unknown).
std::string ExecutablePath() {
  std::vector<char> buf(4096);
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string ExecutableDirectory() {
  const std::string path = ExecutablePath();
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

int RunWithSdlHost(int argc, char** argv, int (*entry)()) {
  (void)argc;
  // Started from elsewhere: work beside the executable, where the data is.
  if (!IsDirectory("dat")) {
    const std::string dir = ExecutableDirectory();
    if (!dir.empty() && IsDirectory(dir + "/dat") && chdir(dir.c_str()) != 0) {
      std::perror("tolbrisk: chdir");
    }
  }
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
  // Face buttons by where they sit, not by what is printed on them: jump is
  // the bottom one on every pad.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");

  // A driver that shows nothing (SDL falls back to one when no display can
  // be reached) is used only when asked for by name: otherwise the game
  // would ask its first-run question where nobody sees it, write the answer
  // and run invisibly.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool chosen = asked && *asked;
  bool videoUp = false;
  {
    QuietStderr quiet;
    videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!videoUp || (!chosen && ShowsNothing(SDL_GetCurrentVideoDriver()))) {
    const char* driver = SDL_GetCurrentVideoDriver();
    std::fprintf(stderr,
                 "tolbrisk: no display could be opened (%s); set DISPLAY, or SDL_VIDEODRIVER to run on a video "
                 "driver of your choice\n",
                 driver ? driver : SDL_GetError());
    SDL_Quit();
    return 1;
  }

  bool relaunch = false;
  int result = 0;
  {
    const std::string dir = ExecutableDirectory();
    SdlHost host(dir.empty() ? std::string() : dir + "/gamecontrollerdb.txt");
    setHost(&host);
    result = entry();
    relaunch = host.relaunchRequested();
    setHost(nullptr);
  }
  SDL_Quit();
  if (relaunch) {
    // The program itself, never a name looked up in PATH or the working
    // directory, and never through a shell. Started by its real path, so the
    // new process keeps the program's name (through /proc/self/exe it would
    // be called "exe" and pgrep or a task manager would not find it); the
    // link itself serves when the file has gone (replaced by a rebuild).
    const std::string self = ExecutablePath();
    if (!self.empty() && access(self.c_str(), X_OK) == 0) execv(self.c_str(), argv);
    execv("/proc/self/exe", argv);
    std::perror("tolbrisk: restart");
  }
  return result;
}

}  // namespace kit
