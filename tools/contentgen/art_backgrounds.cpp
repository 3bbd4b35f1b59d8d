#include "art.h"

namespace cg {

void registerBackgrounds(Registry&) {}

}  // namespace cg
