#include "art.h"

namespace cg {

void registerHud(Registry&) {}

}  // namespace cg
