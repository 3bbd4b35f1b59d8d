// Sound files (WAV and Ogg Vorbis) through KitLoadSound, decoded into memory
// and streamed: whatever loads is played for a few frames. The sounds are
// released after each input.
#include <cstddef>
#include <cstdint>

#include "fuzz_kit.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  if (!fuzzkit::WriteFile("sound.bin", data, size)) return 0;
  for (int mode : {KIT_SOUND_DECODE, KIT_SOUND_STREAM}) {
    KitSetSoundLoadMode(mode);
    const int h = KitLoadSound("sound.bin");
    if (h <= 0) continue;
    KitPlaySound(h, KIT_PLAY_LOOP, 1);
    for (int i = 0; i < 4; ++i) KitPresent();
    KitStopSound(h);
  }
  kit::audioShutdown();
  kit::audioStartup();
  return 0;
}
