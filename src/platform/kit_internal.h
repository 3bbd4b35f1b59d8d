// Shared inside the kit only: the back buffer, the input snapshot, the handle
// tables and the hooks through which the kit core drives its parts (images,
// text, sound).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/raw_vector.h"

namespace kit {

// The 640x480 back buffer, 0x00RRGGBB. It keeps its contents across presents.
uint32_t* backBuffer();

// Device state as of the last pump.
const InputState& inputSnapshot();

// True once the window has been closed; sticky for the rest of the run.
bool windowClosed();

// False while a benchmark has switched the pixel work off (setPixelWork).
bool pixelWork();

// Settings recorded before KitInit.
struct StartSettings {
  int width = 640, height = 480;
  int colourBits = 32;
  bool vsync = true;
  bool windowed = true;
  bool makeImageAlpha = false;
  std::string title = "Velmora";
};
const StartSettings& startSettings();
bool initialised();

// Lets streamed sounds refill their buffers; called from the message pump,
// presents and waits (never from the audio device's own thread).
void audioPump();
// Opens the audio device through the host (failure is tolerated) and closes it.
void audioStartup();
void audioShutdown();
// Releases every image and cut.
void imagesShutdown();
// Releases the font faces.
void textShutdown();

// Reads a whole plain file of at most `limit` bytes (and at least one) into
// *out without reading past the limit: larger files, pipes, devices and
// folders are refused before anything is read. False, with *out empty, on
// any failure.
bool readWholeFile(const char* name, size_t limit, RawVector<uint8_t>* out);
// One buffer for the file images the loaders read whole and drop after
// decoding, kept between loads so that its memory is reused; released by
// KitEnd.
RawVector<uint8_t>& fileScratch();
void releaseFileScratch();

// A table of kit objects addressed by handle. 0 is never valid, -1 is the
// failure value, and a number is never handed out twice in one run.
template <class T>
class HandleTable {
 public:
  int add(T value) {
    if (slots_.empty()) slots_.emplace_back();  // handle 0 stays empty
    slots_.push_back(std::make_unique<T>(std::move(value)));
    return static_cast<int>(slots_.size() - 1);
  }
  T* get(int handle) {
    if (handle <= 0 || static_cast<size_t>(handle) >= slots_.size()) return nullptr;
    return slots_[static_cast<size_t>(handle)].get();
  }
  bool remove(int handle) {
    if (!get(handle)) return false;
    slots_[static_cast<size_t>(handle)].reset();
    return true;
  }
  // Releases everything; numbers already handed out are still never reused.
  void clear() {
    for (auto& s : slots_) s.reset();
  }
  template <class F>
  void forEach(F&& f) {
    for (size_t i = 1; i < slots_.size(); ++i)
      if (slots_[i]) f(static_cast<int>(i), *slots_[i]);
  }

 private:
  std::vector<std::unique_ptr<T>> slots_;
};

}  // namespace kit
