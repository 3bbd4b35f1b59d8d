// The map tiles as the map sources name them: the auto-tiling roles of each
// environment, the shared scenery and hazard tiles, and how the compiler
// picks a wall's tile from its neighbours. The tile painter and the map
// compiler both read these tables, so a role is painted exactly where the
// compiler looks for it.
#pragma once

#include <cstdint>

namespace tiles {

// Roles of a solid cell, by which of its sides face open space, plus the
// two environment pieces that are no solid role: the background wall (not
// solid, drawn behind the player) and the cracked wall (breakable).
enum Role : int {
  ROLE_FILL,            // nothing open around
  ROLE_TOP,             // open above
  ROLE_LEFT,            // open to the left
  ROLE_RIGHT,           // open to the right
  ROLE_TOP_LEFT,        // outer corners
  ROLE_TOP_RIGHT,
  ROLE_SINGLE,          // a block open on every side (also 1-wide columns)
  ROLE_BACKGROUND,      // background wall, never solid
  ROLE_BOTTOM,          // open below
  ROLE_BOTTOM_LEFT,
  ROLE_BOTTOM_RIGHT,
  ROLE_PLATFORM,        // open above and below
  ROLE_PLATFORM_LEFT,   // a platform's ends
  ROLE_PLATFORM_RIGHT,
  ROLE_INNER_TOP_LEFT,  // closed on every side, open only up-left (a floor meeting a wall)
  ROLE_INNER_TOP_RIGHT,
  ROLE_CRACKED,         // breakable wall that leaves rubble
  ROLE_COLUMN,          // a column one cell wide: solid above and below
  ROLE_COLUMN_TOP,      // its top, open above
  ROLE_COLUMN_BOTTOM,   // its lower end, open below
  ROLE_COUNT
};

extern const char* const roleNames[ROLE_COUNT];

constexpr int ENV_COUNT = 5;
struct Environment {
  const char* name;
  int tile[ROLE_COUNT];  // -1 where the environment has no such piece
};
extern const Environment environments[ENV_COUNT];

// Finds an environment by name; -1 when unknown.
int FindEnvironment(const char* name);
// The environment and role a tile number paints, or false for a tile that
// is no environment piece.
bool TileRoleOf(int tile, int* env, int* role);

// Shared scenery with names the sources use.
struct NamedTile {
  const char* name;
  int tile;
};
extern const NamedTile namedTiles[];
extern const int namedTileCount;
int FindNamedTile(const char* name);      // -1 when unknown
const char* NamedTileName(int tile);      // nullptr when the tile has no name

constexpr int TILE_BUBBLE = 2;         // floating bubble that holds something (vanishes when broken)
constexpr int TILE_TREASURE = 14;      // solid block that visibly holds something (leaves rubble)
constexpr int TILE_BLOCK = 43;         // stone block (also the falling and gate blocks)
constexpr int TILE_FLOOR_SPIKES = 104;
constexpr int TILE_CEILING_SPIKES = 105;
constexpr int TILE_LAVA_TOP = 109;
constexpr int TILE_LAVA = 110;
constexpr int TILE_PIT = 111;
constexpr int TILE_WATER_TOP = 112;
constexpr int TILE_WATER = 113;

// Whether a wall or fake cell with this tile reads as solid ground, so that
// the walls around it draw no edge toward it (an invisible floor, tile 0,
// or a background wall do not).
bool LooksSolid(int tile);

// Neighbours of a cell for auto-tiling: bit set = that side is solid-looking.
enum : int {
  NB_N = 1,
  NB_E = 2,
  NB_S = 4,
  NB_W = 8,
  NB_NE = 16,
  NB_SE = 32,
  NB_SW = 64,
  NB_NW = 128,
};
// The role a solid cell takes from its neighbours.
int RoleFor(int neighbours);
// The tile of that role in the environment, falling back to the nearest
// piece the environment has.
int AutoTile(int env, int neighbours);

}  // namespace tiles
