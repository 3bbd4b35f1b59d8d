// Map files through MapLoad: whatever loads is read cell by cell.
#include <cstddef>
#include <cstdint>

#include "fuzz_kit.h"
#include "map/map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  if (!fuzzkit::WriteFile("dat/ch20.dat", data, size)) return 0;
  if (!MapLoad(0)) return 0;
  const int w = MapGetField(MF_WIDTH), h = MapGetField(MF_HEIGHT);
  volatile uint32_t sink = 0;
  for (int row = -1; row <= h; ++row)
    for (int col = -1; col <= w; ++col) sink = sink ^ static_cast<uint32_t>(MapCellAt(col * 64, row * 64));
  return 0;
}
