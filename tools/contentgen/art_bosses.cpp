#include "art.h"

namespace cg {

void registerBosses(Registry&) {}

}  // namespace cg
