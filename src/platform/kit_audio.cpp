// The kit's sound operations over the software mixer: loading, playing,
// stopping and volume, and the refill of streamed music from the pump.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/load_ahead.h"
#include "platform/mixer.h"
#include "platform/ogg.h"
#include "platform/wav.h"

namespace kit {

namespace {

// A streamed track keeps this much decoded music ahead of the device: the
// longest stretch the game runs without a pump (the boss introduction, 70
// frames) has to fit with room to spare.
constexpr int kRingSeconds = 3;
// Decoded at once when a stream starts, so that it never starts dry.
constexpr int kStartFillDivisor = 2;  // half a second
// Decoded per pump at least (more while the ring is below half a second).
constexpr int kPumpFillDivisor = 5;  // a fifth of a second
// The largest sound file read. The game's largest sound file, a music track,
// is under 2 MB and its longest WAV under 400 KB; 16 MB holds a minute and a
// half of CD-quality WAV, and anything bigger is refused before it is read.
constexpr size_t kMaxSoundFileBytes = size_t{16} << 20;

Mixer mixer;
HandleTable<std::unique_ptr<Voice>> sounds;
bool deviceOpen = false;
int loadMode = KIT_SOUND_DECODE;
bool logOn = false;
std::vector<AudioCall> callLog;

void audioCallback(void*, int16_t* out, int frames) { mixer.mix(out, frames); }

// The device lock: the mixer reads voices on the device's thread.
struct DeviceLock {
  DeviceLock() {
    if (deviceOpen) host().lockAudio();
  }
  ~DeviceLock() {
    if (deviceOpen) host().unlockAudio();
  }
};

void note(AudioCall::Op op, int handle, int value) {
  if (logOn) callLog.push_back(AudioCall{op, handle, value});
}

Voice* voiceOf(int handle) {
  std::unique_ptr<Voice>* slot = sounds.get(handle);
  return slot ? slot->get() : nullptr;
}

// Decodes up to `budget` frames into the ring, looping the decoder at the end
// of a looping track. Game thread only; the mixer may be reading meanwhile.
void fillStream(Voice& v, uint64_t budget) {
  StreamRing& ring = *v.ring;
  if (ring.ended.load(std::memory_order_relaxed)) return;
  uint64_t w = ring.written.load(std::memory_order_relaxed);
  const uint64_t c = ring.consumed.load(std::memory_order_acquire);
  uint64_t todo = std::min(budget, ring.capacity - (w - c));
  int16_t chunk[2 * 2048];
  bool decodedSinceSeek = true;
  while (todo > 0) {
    const int n = v.decoder->read(chunk, static_cast<int>(std::min<uint64_t>(todo, 2048)));
    if (n == 0 && v.loop && decodedSinceSeek) {
      // Straight on from the first sample: the loop has no gap.
      decodedSinceSeek = false;
      if (v.decoder->rewind()) continue;
    }
    if (n <= 0) {
      // The end of a track played once, or a stream that cannot go on
      // (damaged data, or a loop that yields nothing): it plays out what is
      // buffered and stops.
      ring.ended.store(true, std::memory_order_release);
      return;
    }
    decodedSinceSeek = true;
    for (int i = 0; i < n; ++i) {
      const uint64_t at = (w + static_cast<uint64_t>(i)) % ring.capacity;
      ring.samples[2 * at] = chunk[2 * i];
      ring.samples[2 * at + 1] = chunk[2 * i + 1];
    }
    w += static_cast<uint64_t>(n);
    ring.written.store(w, std::memory_order_release);
    todo -= static_cast<uint64_t>(n);
  }
}

// Back to the first frame with an empty ring. The voice must not be playing.
void rewindStream(Voice& v) {
  if (v.rewound) return;
  v.decoder->rewind();
  v.ring->written.store(0, std::memory_order_relaxed);
  v.ring->consumed.store(0, std::memory_order_relaxed);
  v.ring->ended.store(false, std::memory_order_relaxed);
  v.position = 0;
  v.rewound = true;
}

// Music: the file stays open and is decoded as it plays.
std::unique_ptr<Voice> loadStreamed(const char* name) {
  auto v = std::make_unique<Voice>();
  v->decoder = std::make_unique<OggStream>();
  if (!v->decoder->openFile(name)) return nullptr;
  v->rate = v->decoder->rate();
  // The ring's samples are made when the track first plays: nine tracks
  // are loaded at start-up, and few of them play in a session.
  v->ring = std::make_unique<StreamRing>();
  v->ring->capacity = static_cast<uint64_t>(v->rate) * kRingSeconds;
  return v;
}

// True when the file begins with these bytes.
bool startsWith(const char* name, const char* magic) {
  char head[4] = {};
  std::FILE* f = name ? std::fopen(name, "rb") : nullptr;
  if (!f) return false;
  const bool ok = std::fread(head, 1, 4, f) == 4 && std::memcmp(head, magic, 4) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

// A sound read whole: WAV data is already PCM (streaming it would gain
// nothing, so it is kept in memory whatever the load mode), Ogg is decoded.
std::unique_ptr<Voice> decodeWholeSound(RawVector<uint8_t>& image) {
  auto v = std::make_unique<Voice>();
  const bool wav = image.size() >= 12 && std::memcmp(image.data(), "RIFF", 4) == 0;
  const bool ogg = image.size() >= 4 && std::memcmp(image.data(), "OggS", 4) == 0;
  if (wav) {
    if (!parseWav(image, &v->clip)) return nullptr;
  } else if (ogg) {
    if (!decodeOgg(image.data(), image.size(), &v->clip)) return nullptr;
  } else {
    return nullptr;
  }
  v->rate = v->clip.rate;
  return v;
}

void audioStartup() {
  if (deviceOpen || !hasHost()) return;
  int rate = 0;
  // The device starts pulling at once; the mixer must be tuned before the
  // lock is released, hence the rate is set under it.
  if (!host().openAudio(&rate, &audioCallback, nullptr)) return;
  deviceOpen = true;
  DeviceLock lock;
  if (rate > 0) mixer.setDeviceRate(rate);
}

void audioShutdown() {
  if (deviceOpen) host().closeAudio();
  deviceOpen = false;
  mixer.clear();
  sounds.clear();
  loadMode = KIT_SOUND_DECODE;
  logOn = false;
  callLog.clear();
}

void audioPump() {
  sounds.forEach([](int, std::unique_ptr<Voice>& slot) {
    Voice& v = *slot;
    if (!v.streamed() || !v.playing.load(std::memory_order_relaxed)) return;
    const uint64_t rate = static_cast<uint64_t>(v.rate);
    const uint64_t buffered = v.ring->written.load(std::memory_order_relaxed) -
                              v.ring->consumed.load(std::memory_order_acquire);
    uint64_t budget = rate / kPumpFillDivisor;
    const uint64_t low = rate / kStartFillDivisor;
    if (buffered < low) budget = std::max(budget, low - buffered);
    fillStream(v, budget);
  });
}

int audioDeviceRate() { return deviceOpen ? mixer.deviceRate() : 0; }

void audioLogEnable(bool on) {
  logOn = on;
  callLog.clear();
}

const std::vector<AudioCall>& audioLog() { return callLog; }

bool audioSoundInfo(int handle, SoundInfo* out) {
  Voice* v = voiceOf(handle);
  if (!v || !out) return false;
  SoundInfo info;
  info.streamed = v->streamed();
  info.playing = v->playing.load(std::memory_order_relaxed);
  info.volume = v->volume;
  info.rate = v->rate;
  if (v->streamed()) {
    info.frames = static_cast<uint64_t>(v->decoder->totalFrames());
    info.decoderReads = v->decoder->readCalls();
    info.decoderSeeks = v->decoder->seekCalls();
    info.buffered = v->ring->written.load() - v->ring->consumed.load();
    DeviceLock lock;
    info.underruns = v->underruns;
  } else {
    info.frames = v->clip.frames();
  }
  *out = info;
  return true;
}

}  // namespace kit

using namespace kit;

int KitSetSoundLoadMode(int mode) {
  if (mode != KIT_SOUND_DECODE && mode != KIT_SOUND_STREAM) return -1;
  loadMode = mode;
  return 0;
}

int KitLoadSound(const char* fileName) {
  std::unique_ptr<Voice> v;
  if (loadMode == KIT_SOUND_STREAM && startsWith(fileName, "OggS")) {
    v = loadStreamed(fileName);
  } else {
    switch (takeSoundAhead(fileName, &v)) {
      case AheadResult::Decoded: break;
      case AheadResult::Failed: return -1;
      case AheadResult::None: {
        RawVector<uint8_t> image;
        if (!readWholeFile(fileName, kMaxSoundFileBytes, &image)) return -1;
        v = decodeWholeSound(image);
        break;
      }
    }
  }
  if (!v) return -1;
  Voice* raw = v.get();
  const int handle = sounds.add(std::move(v));
  DeviceLock lock;
  mixer.add(raw);
  return handle;
}

int KitLoadSoundAhead(const char* fileName) {
  if (!fileName || !*fileName) return -1;
  loadSoundAhead(fileName);
  return 0;
}

int KitPlaySound(int handle, int mode, int fromStart) {
  Voice* v = voiceOf(handle);
  if (!v) return -1;
  note(AudioCall::Op::Play, handle, mode);
  const bool loop = mode == KIT_PLAY_LOOP;
  if (!fromStart && v->playing.load(std::memory_order_relaxed)) {
    DeviceLock lock;
    v->loop = loop;
    return 0;
  }
  {
    DeviceLock lock;
    v->playing.store(false, std::memory_order_relaxed);
    v->loop = loop;
  }
  if (v->streamed()) {
    // Not playing, so the mixer does not look at the ring while it is made.
    if (v->ring->samples.empty()) v->ring->samples.assign(static_cast<size_t>(v->ring->capacity) * 2, 0);
    // A stream starts from its first frame whatever the flag: a stopped stream
    // is rewound anyway, and one that ran out has nothing left to resume.
    rewindStream(*v);
    v->rewound = false;
    fillStream(*v, static_cast<uint64_t>(v->rate) / kStartFillDivisor);
  }
  DeviceLock lock;
  if (!v->streamed() && (fromStart || (v->position >> 32) >= v->clip.frames())) v->position = 0;
  v->playing.store(true, std::memory_order_relaxed);
  return 0;
}

int KitStopSound(int handle) {
  Voice* v = voiceOf(handle);
  if (!v) return -1;
  note(AudioCall::Op::Stop, handle, 0);
  {
    DeviceLock lock;
    v->playing.store(false, std::memory_order_relaxed);
  }
  if (v->streamed()) rewindStream(*v);
  return 0;
}

int KitSoundPlaying(int handle) {
  Voice* v = voiceOf(handle);
  if (!v) return -1;
  return v->playing.load(std::memory_order_relaxed) ? 1 : 0;
}

int KitSetSoundVolume(int volume, int handle) {
  Voice* v = voiceOf(handle);
  if (!v) return -1;
  note(AudioCall::Op::Volume, handle, volume);
  const int clamped = std::clamp(volume, 0, 10000);
  DeviceLock lock;
  v->volume = clamped;
  v->gain = volumeToGain(clamped);
  return 0;
}
