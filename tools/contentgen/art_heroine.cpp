#include "art.h"

namespace cg {

void registerHeroine(Registry&) {}

}  // namespace cg
