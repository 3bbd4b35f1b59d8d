#include "art.h"

namespace cg {

void registerEnemies(Registry&) {}

}  // namespace cg
