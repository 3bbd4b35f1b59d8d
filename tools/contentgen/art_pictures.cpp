#include "art.h"

namespace cg {

void registerPictures(Registry&) {}

}  // namespace cg
