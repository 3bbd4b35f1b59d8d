// Ogg Vorbis decoding over a file image held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raw_vector.h"
#include "platform/wav.h"

namespace kit {

// The whole file decoded at once. False when the image is not Ogg Vorbis, is
// damaged, is cut short, or holds no sound.
bool decodeOgg(const uint8_t* data, size_t size, PcmSound* out);

// A decoder that reads the compressed image piece by piece, for music.
class OggStream {
 public:
  OggStream();
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Takes the file image. False when it cannot be decoded.
  bool open(RawVector<uint8_t> image);
  // Reads a file image that stays where it is for the stream's life.
  bool openView(const uint8_t* data, size_t size);
  // Keeps the file open and reads it as the stream plays (plain files only).
  bool openFile(const char* name);
  // Each opener refuses a file that is damaged, cut short, longer than ten
  // minutes, or chained from streams that differ in channels or rate.
  int rate() const { return rate_; }
  // Stereo frames of the whole stream, as its header says (0 if unknown).
  int64_t totalFrames() const { return totalFrames_; }
  // Decodes at most maxFrames stereo frames (each call asks the decoder for at
  // most 4096 bytes). The frame count, 0 at the end, -1 on a decoding error.
  int read(int16_t* stereo, int maxFrames);
  // Back to the first sample. False when the decoder cannot seek.
  bool rewind();

  // Work counters, for tests and the benchmark.
  uint64_t readCalls() const { return readCalls_; }
  uint64_t seekCalls() const { return seekCalls_; }

  struct Impl;  // the decoder and where its bytes come from

 private:
  bool start(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int rate_ = 0;
  int channels_ = 0;
  int64_t totalFrames_ = 0;
  uint64_t readCalls_ = 0;
  uint64_t seekCalls_ = 0;
};

}  // namespace kit
