// Replay and demo files: the same bytes as a stored time-attack replay and as
// a title-screen demo, then played forward a while as the map loop reads
// them.
#include <cstddef>
#include <cstdint>

#include "fuzz_kit.h"
#include "shell/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  if (!fuzzkit::WriteFile("replay/tolrpy00.rpy", data, size)) return 0;
  if (!fuzzkit::WriteFile("dat/toldemo0.rpy", data, size)) return 0;
  volatile uint32_t sink = static_cast<uint32_t>(ReplayLoad(0));
  sink = sink ^ static_cast<uint32_t>(DemoLoad(0));
  for (int i = 0; i < 200; ++i) {
    ReplayAdvance();
    sink = sink ^ static_cast<uint32_t>(ReplayCurrent());
  }
  return 0;
}
