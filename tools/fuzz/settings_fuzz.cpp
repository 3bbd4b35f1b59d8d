// The settings file through SaveLoad. An input of exactly one record is the
// record as the game holds it in memory: it is scrambled and written the way
// the game writes it, so that the loader's checks of each value are reached
// rather than only its refusal of garbage. Any other input is written as the
// file itself, byte for byte (641 bytes: the first 640 of them).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_kit.h"
#include "shell/save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  if (size == SAVE_FILE_BYTES) {
    std::memcpy(saveRecord, data, SAVE_FILE_BYTES);
    if (SaveWrite() != SAVE_FILE_BYTES) return 0;
  } else {
    const size_t n = size == SAVE_FILE_BYTES + 1 ? SAVE_FILE_BYTES : size;
    if (!fuzzkit::WriteFile("vkconfig.cfg", data, n)) return 0;
  }
  std::memset(saveRecord, 0, sizeof saveRecord);
  SaveLoad();
  std::remove("vkconfig.cfg");
  return 0;
}
