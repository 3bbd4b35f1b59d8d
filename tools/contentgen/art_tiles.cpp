#include "art.h"

namespace cg {

void registerTiles(Registry&) {}

}  // namespace cg
