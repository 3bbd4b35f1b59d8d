// Pictures from memory (PNG, JPEG, BMP): whatever loads is drawn plain,
// keyed, turned and scaled, then released.
#include <climits>
#include <cstddef>
#include <cstdint>

#include "fuzz_kit.h"
#include "platform/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  if (size > INT_MAX) return 0;
  const int h = KitLoadImageFromMemory(data, static_cast<int>(size));
  if (h > 0) {
    KitDrawImage(-3, 5, h, 0);
    KitDrawImage(100, -7, h, 1);
    KitDrawImageMirrored(600, 400, h, 1);
    KitDrawImageRotated(320, 240, 1.7, 0.6, h, 1, 1);
    KitDeleteImage(h);
  }
  return 0;
}
