#include "tileset.h"

#include <cstring>

namespace tiles {

const char* const roleNames[ROLE_COUNT] = {
    "fill",        "top",          "left",           "right",           "top-left",        "top-right",
    "single",      "background",   "bottom",         "bottom-left",     "bottom-right",    "platform",
    "platform-left", "platform-right", "inner-top-left", "inner-top-right", "cracked",
    "column",      "column-top",   "column-bottom",
};

// Tiles 64..103 hold the first eight roles of each environment in rows of
// eight; the other pieces fill the free numbers between the tiles the game
// gives a meaning to. Cracked walls lie in 8..55, so breaking one leaves
// rubble.
const Environment environments[ENV_COUNT] = {
    {"garden", {64, 65, 66, 67, 68, 69, 70, 71, 16, 17, 18, 19, 20, 21, 22, 23, 8, -1, -1, -1}},
    // Only the cloister is built of brick: its one-wide columns get pieces
    // of their own (the numbers the sanctum has no use for).
    {"cloister", {72, 73, 74, 75, 76, 77, 78, 79, 24, 25, 26, 29, 30, 31, 32, 33, 9, 102, 100, 101}},
    {"archive", {80, 81, 82, 83, 84, 85, 86, 87, 34, 35, 40, 41, 42, 54, 55, 15, 10, -1, -1, -1}},
    {"spire", {88, 89, 90, 91, 92, 93, 94, 95, 106, 107, 108, 121, 122, 123, 124, 125, 12, -1, -1, -1}},
    // The sanctum's arenas are open floors between two walls: no ledges,
    // ceilings, lone blocks or background walls.
    {"sanctum", {96, 97, 98, 99, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 103, 127, 13, -1, -1, -1}},
};

const NamedTile namedTiles[] = {
    {"empty", 0},
    {"torch", 1},
    {"warp-door-open", 3},
    {"crates", 4},
    {"warp-door", 6},
    {"checkpoint", 7},
    {"bubble", TILE_BUBBLE},
    {"treasure", TILE_TREASURE},
    {"block", TILE_BLOCK},
    {"rubble-open", 47},
    {"open-door", 48},
    {"rubble-left", 49},
    {"rubble", 50},
    {"rubble-right", 51},
    {"broken-beam", 52},
    {"beam", 53},
    {"exit", 63},
    {"floor-spikes", TILE_FLOOR_SPIKES},
    {"ceiling-spikes", TILE_CEILING_SPIKES},
    {"lava-top", TILE_LAVA_TOP},
    {"lava-body", TILE_LAVA},
    {"pit-fog", TILE_PIT},
    {"water-top", TILE_WATER_TOP},
    {"water-body", TILE_WATER},
    {"window", 114},
    {"banner", 115},
    {"pillar", 116},
    {"bookcase", 117},
    {"vines", 119},
    {"vase", 120},
};
const int namedTileCount = static_cast<int>(sizeof namedTiles / sizeof namedTiles[0]);

int FindEnvironment(const char* name) {
  for (int e = 0; e < ENV_COUNT; ++e)
    if (std::strcmp(environments[e].name, name) == 0) return e;
  return -1;
}

bool TileRoleOf(int tile, int* env, int* role) {
  for (int e = 0; e < ENV_COUNT; ++e)
    for (int r = 0; r < ROLE_COUNT; ++r)
      if (environments[e].tile[r] == tile) {
        *env = e;
        *role = r;
        return true;
      }
  return false;
}

int FindNamedTile(const char* name) {
  for (int i = 0; i < namedTileCount; ++i)
    if (std::strcmp(namedTiles[i].name, name) == 0) return namedTiles[i].tile;
  return -1;
}

const char* NamedTileName(int tile) {
  for (int i = 0; i < namedTileCount; ++i)
    if (namedTiles[i].tile == tile) return namedTiles[i].name;
  return nullptr;
}

bool LooksSolid(int tile) {
  int env = 0, role = 0;
  if (TileRoleOf(tile, &env, &role)) return role != ROLE_BACKGROUND;
  switch (tile) {
    case 4:   // crates
    case TILE_TREASURE:
    case TILE_BLOCK:
    case 53:  // beam
      return true;
    default:
      return tile >= 56 && tile <= 62;  // locked doors
  }
}

int RoleFor(int nb) {
  const bool openN = (nb & NB_N) == 0, openE = (nb & NB_E) == 0;
  const bool openS = (nb & NB_S) == 0, openW = (nb & NB_W) == 0;
  if (openW && openE) {
    if (openN && openS) return ROLE_SINGLE;
    return openN ? ROLE_COLUMN_TOP : openS ? ROLE_COLUMN_BOTTOM : ROLE_COLUMN;
  }
  if (openN && openS) return openW ? ROLE_PLATFORM_LEFT : openE ? ROLE_PLATFORM_RIGHT : ROLE_PLATFORM;
  if (openN) return openW ? ROLE_TOP_LEFT : openE ? ROLE_TOP_RIGHT : ROLE_TOP;
  if (openS) return openW ? ROLE_BOTTOM_LEFT : openE ? ROLE_BOTTOM_RIGHT : ROLE_BOTTOM;
  if (openW) return ROLE_LEFT;
  if (openE) return ROLE_RIGHT;
  if ((nb & NB_NW) == 0) return ROLE_INNER_TOP_LEFT;
  if ((nb & NB_NE) == 0) return ROLE_INNER_TOP_RIGHT;
  return ROLE_FILL;
}

int AutoTile(int env, int nb) {
  if (env < 0 || env >= ENV_COUNT) return 0;
  const int* t = environments[env].tile;
  int role = RoleFor(nb);
  // The nearest piece an environment without this one has, followed until
  // one is there (every environment has a fill). Without column pieces a
  // column is stacked single blocks.
  static const int fallback[ROLE_COUNT] = {
      ROLE_FILL,     ROLE_FILL,     ROLE_FILL,     ROLE_FILL,      ROLE_TOP,   ROLE_TOP,
      ROLE_TOP,      ROLE_FILL,     ROLE_FILL,     ROLE_LEFT,      ROLE_RIGHT, ROLE_TOP,
      ROLE_TOP_LEFT, ROLE_TOP_RIGHT, ROLE_FILL,    ROLE_FILL,      ROLE_FILL,  ROLE_SINGLE,
      ROLE_SINGLE,   ROLE_SINGLE,
  };
  while (t[role] < 0 && role != ROLE_FILL) role = fallback[role];
  return t[role];
}

}  // namespace tiles
