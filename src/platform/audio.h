// What the kit's sound part shows of itself to tests, tools and benchmarks.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

// Device frames per second, or 0 while no device is open.
int audioDeviceRate();

// A record of the sound calls the game made, in order.
struct AudioCall {
  enum class Op { Play, Stop, Volume };
  Op op;
  int handle;
  int value;  // Play: the mode; Stop: 0; Volume: the volume as given
};
// Off by default (a long run would grow it without end). Turning it on clears
// it; the kit's shut-down turns it off.
void audioLogEnable(bool on);
const std::vector<AudioCall>& audioLog();

struct SoundInfo {
  bool streamed = false;
  bool playing = false;
  int volume = 0;             // kit volume 0..10000
  int rate = 0;               // source frames per second
  uint64_t frames = 0;        // whole length (streams: as the header says)
  uint64_t decoderReads = 0;  // streams: decoder calls so far
  uint64_t decoderSeeks = 0;  // streams: rewinds of the decoder so far
  uint64_t buffered = 0;      // streams: decoded frames waiting to be played
  uint64_t underruns = 0;     // streams: mixing passes that ran dry
};
// False for an invalid handle.
bool audioSoundInfo(int handle, SoundInfo* out);

}  // namespace kit
