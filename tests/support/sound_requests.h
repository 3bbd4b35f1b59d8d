// The sound requests made since the last SoundRecordReset, for tests that
// check which effects and voices a step asked for.
#pragma once

#include <utility>
#include <vector>

#include "shell/sound.h"

namespace sounds {

using Request = std::pair<int, int>;  // (SOUND_REQ_*, id)

inline std::vector<Request> Made() {
  std::vector<Request> out;
  SoundRequestT r;
  for (uint32_t n = 0; SoundRecordGet(n, &r); ++n) out.emplace_back(r.kind, r.id);
  return out;
}

inline Request Fx(int id) { return {SOUND_REQ_EFFECT, id}; }
inline Request Vo(int id) { return {SOUND_REQ_VOICE, id}; }

// How many times effect id was requested.
inline int EffectCount(int id) {
  int n = 0;
  for (const Request& r : Made()) n += r == Fx(id);
  return n;
}

}  // namespace sounds
