// Which family's colours each character, creature and machine is brought
// onto (content/palettes/families.pal).
#include "art.h"

namespace cg {
namespace {

bool in(int id, int first, int last) { return id >= first && id <= last; }

}  // namespace

const char* familyOf(int id) {
  // The heroine, the rival, the gunner and the walking soldier.
  if (in(id, 256, 266) || in(id, 272, 274) || id == 280 || id == 281 || in(id, 288, 296) || in(id, 1037, 1053) ||
      id == 1082 || in(id, 1073, 1081) || in(id, 782, 785) || id == 790 || id == 791)
    return "people";
  // Imps, the beetle, the casters, the drake, the hounds and the bobber.
  if (in(id, 769, 776) || in(id, 793, 795) || in(id, 1033, 1036) || in(id, 1070, 1072) || id == 1084 || id == 1085)
    return "creatures";
  // Traps, turrets, the chain, the cannon, the colossus and the arm family.
  if (id == 768 || in(id, 777, 789) || id == 792 || in(id, 1054, 1062) || in(id, 1024, 1028) || in(id, 1030, 1032) ||
      in(id, 1063, 1067) || in(id, 512, 514))
    return "machines";
  // The boulder, the rising pillars and the ring idol.
  if (id == 796 || id == 1068 || id == 1069 || id == 1086) return "stone";
  return nullptr;
}

void onFamilyColours(Canvas& c, const Ctx& ctx, const char* family) {
  std::vector<Col> colours;
  for (const auto& entry : ctx.content.palette(family).entries) colours.push_back(entry.second);
  c.quantize(colours);
}

}  // namespace cg
