/*
 * Implements the headless host around a virtual microsecond clock that moves only when the game
 * sleeps, spins, presents or waits for a vertical blank. Each present or wait moves the clock to
 * the next 1/60 s boundary, counts a frame and calls onFrame. Moving the clock also pulls audio
 * from the callback for as many frames as a device would have played, appending them to the sink
 * while capture is on. Pump replays scripted input by frame number, and message boxes are recorded
 * and answered from a queue.
 */
#include "platform/headless_host.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/kit.h"

namespace kit {

namespace {
constexpr uint64_t kMicrosPerSecond = 1'000'000;
constexpr int kPixels = KIT_SCREEN_W * KIT_SCREEN_H;
}  // namespace

HeadlessHost::HeadlessHost() : last_(kPixels, 0u) {}

bool HeadlessHost::openVideo(const VideoSettings& settings) {
  ++videoOpens_;
  if (failVideoOpens_ > 0) {
    --failVideoOpens_;
    return false;
  }
  video_ = settings;
  videoOpen_ = true;
  return true;
}

void HeadlessHost::closeVideo() { videoOpen_ = false; }

void HeadlessHost::advanceTo(uint64_t t) {
  if (t <= now_) return;
  now_ = t;
  if (!audioCallback_) return;
  // Pull what the device would have played by now.
  const uint64_t due = (now_ - audioStart_) * kAudioRate / kMicrosPerSecond;
  while (audioFramesDone_ < due) {
    // Room for 512 stereo frames, so the callback is fed in chunks of at most 512.
    int16_t block[2 * 512];
    const int n = static_cast<int>(std::min<uint64_t>(512, due - audioFramesDone_));
    audioCallback_(audioUser_, block, n);
    if (captureAudio_) sink_.insert(sink_.end(), block, block + 2 * n);
    audioFramesDone_ += static_cast<uint64_t>(n);
  }
}

// The next 1/60 s boundary strictly after now: frame k starts at k * 10^6 / 60
// microseconds, rounded up.
void HeadlessHost::nextFrameBoundary() {
  // From now_ = 5,000,000: k = 301, and (301 * 10^6 + 59) / 60 = 5,016,667, which is 301/60 s
  // rounded up.
  const uint64_t k = now_ * 60 / kMicrosPerSecond + 1;
  advanceTo((k * kMicrosPerSecond + 59) / 60);
}

void HeadlessHost::frameDone() {
  ++frames_;
  if (onFrame) onFrame(*this);
}

void HeadlessHost::present(const uint32_t* pixels) {
  nextFrameBoundary();
  ++presents_;
  if (keepLast_) last_.assign(pixels, pixels + kPixels);
  // keepFrame puts an empty entry in the map as a request. The picture is keyed by the frame count
  // before this present is counted.
  if (keepAll_ || keepFrames_.count(frames_)) keepFrames_[frames_].assign(pixels, pixels + kPixels);
  frameDone();
}

void HeadlessHost::waitVBlank() {
  nextFrameBoundary();
  ++vblankWaits_;
  frameDone();
}

PumpResult HeadlessHost::pump(InputState& input) {
  ++pumps_;
  // The newest scripted state at or before this frame.
  auto it = script_.upper_bound(frames_);
  if (it != script_.begin()) {
    --it;
    current_ = it->second;
    script_.erase(script_.begin(), it);
  }
  input = current_;
  PumpResult r;
  r.closeRequested = closeAtFrame_ >= 0 && frames_ >= closeAtFrame_;
  if (unfocusedPumps_ > 0) {
    --unfocusedPumps_;
    r.focused = false;
  }
  return r;
}

bool HeadlessHost::openAudio(int* sampleRate, AudioCallback callback, void* user) {
  if (!audioAvailable_) return false;
  audioCallback_ = callback;
  audioUser_ = user;
  audioStart_ = now_;
  audioFramesDone_ = 0;
  *sampleRate = kAudioRate;
  return true;
}

void HeadlessHost::closeAudio() {
  audioCallback_ = nullptr;
  audioUser_ = nullptr;
}

MessageAnswer HeadlessHost::messageBox(const char* text, const char* caption,
                                       MessageButtons buttons) {
  boxes_.push_back(Box{text ? text : "", caption ? caption : "", buttons, videoOpen_});
  // Ok boxes never use up a queued answer.
  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  if (answers_.empty()) return MessageAnswer::No;
  MessageAnswer a = answers_.front();
  answers_.pop_front();
  return a;
}

bool HeadlessHost::writePng(const std::string& path, const std::vector<uint32_t>& pixels) {
  if (pixels.size() != static_cast<size_t>(kPixels)) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  std::vector<png_byte> row(3 * KIT_SCREEN_W);
  // libpng errors jump back here, and the partly written file is removed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path.c_str());
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, KIT_SCREEN_W, KIT_SCREEN_H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < KIT_SCREEN_H; ++y) {
    for (int x = 0; x < KIT_SCREEN_W; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y * KIT_SCREEN_W + x)];
      // 0x00336699 becomes the bytes 0x33, 0x66, 0x99.
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // fclose also reports a failure to write buffered data.
  return std::fclose(f) == 0;
}

}  // namespace kit
