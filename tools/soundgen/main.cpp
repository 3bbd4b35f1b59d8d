// soundgen: builds the game's sound effects, voices and music from the
// readable sources in content/sound/.
//
//   soundgen <content/sound> <game folder> [--jobs N]
//
// Writes se/se01.wav .. se25.wav (effect 22 as se/se22.ogg), the 38 voices
// se/vo_*.wav and dat/chbgm0.ogg .. chbgm8.ogg. Every file is written
// beside its target and renamed into place. Same sources, same bytes.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dsp.h"
#include "effects.h"
#include "loudness.h"
#include "music.h"
#include "shell/sound_files.h"
#include "voices.h"

using namespace soundgen;

namespace {

// Mastering targets at the default playback levels: music and voices at
// full volume, effects 10 dB down, so effects are mastered dense.
constexpr double kMusicLufs = -20.0;
constexpr double kMusicCeilingDb = -3.0;
constexpr double kJinglePeakDb = -1.5;  // leaves room for the codec's overshoot
constexpr float kVorbisQuality = 0.4f;
constexpr int kSerialBase = 0x564C4D00;  // "VLM" and the file number

// A game-folder path without its folder: "se/vo_r01.wav" -> "vo_r01.wav".
std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The effect whose source is an Ogg fanfare rather than a synthesised recipe.
constexpr int kJingleEffect = 22;

void check(bool ok, const std::string& error) {
  if (!ok) throw std::runtime_error(error);
}

void buildEffects(const std::string& src, const std::string& game) {
  for (int n = 1; n <= EFFECT_COUNT; ++n) {
    std::string error;
    const std::string file = EffectFileTable[n];
    if (n == kJingleEffect) {
      const Buffer jingle = renderJingle(loadSource(src + "/music/jingle.score"), kJinglePeakDb);
      check(writeOggVorbis(game + "/" + file, {&jingle}, kVorbisQuality, kSerialBase + n, error), error);
      continue;
    }
    const std::string name = baseName(file).substr(0, baseName(file).rfind('.'));
    const Buffer fx = renderEffect(loadSource(src + "/effects/" + name + ".sfx"), 1000u + static_cast<uint32_t>(n));
    check(writeWavMono16(game + "/" + file, fx, error), error);
  }
}

void buildVoices(const std::string& src, const std::string& game) {
  const std::vector<VoiceClip> clips = renderVoices(loadSource(src + "/voices.txt"), src + "/../text/pictures.letters");
  std::set<std::string> expected, given;
  for (const char* f : VoiceFileTable) expected.insert(baseName(f));
  for (const VoiceClip& c : clips) {
    if (!expected.count(c.file)) throw SourceError(src + "/voices.txt: " + c.file + " is not a voice the game loads");
    given.insert(c.file);
  }
  for (const std::string& f : expected)
    if (!given.count(f)) throw SourceError(src + "/voices.txt: no line for " + f);
  for (const VoiceClip& c : clips) {
    std::string error;
    check(writeWavMono16(game + "/se/" + c.file, c.audio, error), error);
  }
}

void buildTrack(const std::string& src, const std::string& game, int track) {
  const RenderedMusic m =
      renderLoopingTrack(loadSource(src + "/music/bgm" + std::to_string(track) + ".score"), kMusicLufs, kMusicCeilingDb);
  std::string error;
  check(writeOggVorbis(game + "/" + MusicFileTable[track], {&m.audio.left, &m.audio.right},
                       kVorbisQuality, kSerialBase + track, error),
        error);
  std::printf("soundgen: %s %d bars, %.1f s\n", MusicFileTable[track], m.bars, m.loopSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--jobs")) {
    std::fprintf(stderr, "usage: soundgen <content/sound> <game folder> [--jobs N]\n");
    return 2;
  }
  const std::string src = argv[1], game = argv[2];
  unsigned jobs = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  if (argc == 5) jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[4])));

  std::mutex errorLock;
  std::vector<std::string> errors;
  auto guarded = [&](auto&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> hold(errorLock);
      errors.push_back(e.what());
    }
  };

  // Music is the long part: the tracks render on worker threads while the
  // main thread does the effects and the voices (the speech library is not
  // thread-safe, so it stays on one thread).
  std::atomic<int> nextTrack{0};
  std::vector<std::thread> workers;
  const unsigned musicJobs = jobs > 1 ? jobs - 1 : 1;
  auto worker = [&]() {
    for (int t = nextTrack++; t < MUSIC_TRACKS; t = nextTrack++) guarded([&] { buildTrack(src, game, t); });
  };
  if (jobs > 1)
    for (unsigned i = 0; i < musicJobs; ++i) workers.emplace_back(worker);
  guarded([&] { buildEffects(src, game); });
  guarded([&] { buildVoices(src, game); });
  if (jobs > 1) {
    worker();  // help with whatever music is left
    for (std::thread& w : workers) w.join();
  } else {
    worker();
  }
  for (const std::string& e : errors) std::fprintf(stderr, "soundgen: %s\n", e.c_str());
  return errors.empty() ? 0 : 1;
}
