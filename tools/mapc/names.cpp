/*
 * Holds the name tables the map sources use for object kinds, items and background themes, and
 * answers questions about map slots. The Find lookups search a table linearly and return the
 * position, so a name's place in its table is its number. Each slot question works from the index
 * seen as three blocks of 20, where index % 20 gives the place inside a block.
 */
#include "names.h"

#include <cstring>

#include "flow/par_times.h"

namespace mapc {

// Position is the kind number: FindKind("crusher") returns 1. Entry 0 is empty, so Find can never
// return it.
const char* const kindNames[KIND_NAMES] = {
    "",              "crusher",        "lobber",        "bullet",         "walker",       "vent",
    "turret-up",     "turret-right",   "turret-down",   "turret-left",    "colossus",     "shock-wave",
    "rumbling-slab", "patroller",      "drop-spike",    "ram-block",      "caster",       "boulder",
    "arm-boss",      "sinking-block",  "flying-boss",   "flyer-spawner",  "flyer",        "guard-boss",
    "guard-pillar",  "guard-runner",   "ring-wave",     "bouncing-ball",  "fountain",     "cannon-block",
    "spiked-ball",   "gate",           "door-boss",     "door-clone",     "guard-return", "fallen-guard",
    "guard-orb",     "fast-crusher",   "fast-slab",     "arm-brute",      "armoured-turret", "falling-block",
    "breakable-slab", "wall-cannon",   "bobber",        "column-caster",  "twin-a",       "twin-b",
    "spiral-emitter", "ring-boss",
};

const char* const itemNames[ITEM_NAMES] = {"", "gem", "heart", "diamond", "clock", "goal", "poison"};

// The empty entries at 5 and 6 hold later themes at their numbers, so "bands" is theme 7.
const char* const themeNames[THEME_NAMES] = {
    "parallax", "tiled", "dark-scroll", "tinted", "dark-fixed", "", "", "bands", "bands2", "cycling",
};

namespace {

int Find(const char* const* names, int n, const char* name) {
  // An empty name fails at once, so the tables' empty entries never match.
  if (!name[0]) return -1;
  for (int i = 0; i < n; ++i)
    if (std::strcmp(names[i], name) == 0) return i;
  return -1;
}

}  // namespace

int FindKind(const char* name) { return Find(kindNames, KIND_NAMES, name); }
int FindItem(const char* name) { return Find(itemNames, ITEM_NAMES, name); }
int FindTheme(const char* name) { return Find(themeNames, THEME_NAMES, name); }

bool MapIndexUsed(int index) {
  // The first block has slots 0-16 and the other two have 0-17. Index 17 gives m = 17 but is under
  // 20, so it is false; 37 is true.
  if (index < 0 || index >= 60) return false;
  const int m = index % 20;
  return index < 20 ? m <= 16 : m <= 17;
}

const char* SlotName(int index) {
  static const char* const names[60] = {
      "ETUDE AREA 1A", "ETUDE AREA 1B", "ETUDE AREA 1C", "ETUDE AREA 1BOSS",
      "ETUDE AREA 2A", "ETUDE AREA 2B", "ETUDE AREA 2C", "ETUDE AREA 2BOSS",
      "ETUDE AREA 3A", "ETUDE AREA 3B", "ETUDE AREA 3C", "ETUDE AREA 3BOSS",
      "ETUDE AREA 4A", "ETUDE AREA 4B", "ETUDE AREA 4C", "ETUDE AREA 4BOSS",
      "ETUDE AREA 5", "", "", "",
      "NOCTURNE AREA 1A", "NOCTURNE AREA 1B", "NOCTURNE AREA 1C", "NOCTURNE AREA 1BOSS",
      "NOCTURNE AREA 2A", "NOCTURNE AREA 2B", "NOCTURNE AREA 2C", "NOCTURNE AREA 2BOSS",
      "NOCTURNE AREA 3A", "NOCTURNE AREA 3B", "NOCTURNE AREA 3C", "NOCTURNE AREA 3BOSS",
      "NOCTURNE AREA 4A", "NOCTURNE AREA 4B", "NOCTURNE AREA 4C", "NOCTURNE AREA 4BOSS",
      "NOCTURNE AREA 5", "NOCTURNE AREA 5DEPTH", "", "",
      "KNIGHTMARE AREA 1A", "KNIGHTMARE AREA 1B", "KNIGHTMARE AREA 1C", "KNIGHTMARE AREA 1BOSS",
      "KNIGHTMARE AREA 2A", "KNIGHTMARE AREA 2B", "KNIGHTMARE AREA 2C", "KNIGHTMARE AREA 2BOSS",
      "KNIGHTMARE AREA 3A", "KNIGHTMARE AREA 3B", "KNIGHTMARE AREA 3C", "KNIGHTMARE AREA 3BOSS",
      "KNIGHTMARE AREA 4A", "KNIGHTMARE AREA 4B", "KNIGHTMARE AREA 4C", "KNIGHTMARE AREA 4BOSS",
      "KNIGHTMARE AREA 5", "KNIGHTMARE AREA 5DEPTH", "", "",
  };
  return index >= 0 && index < 60 ? names[index] : "";
}

// The game's own table: the time-attack qualify time.
int ParSeconds(int index) { return ::ParSeconds(index); }

// Checks run on the place inside the block. 36 has m = 16 and ends with a guard. 27 has m = 7, and
// 7 % 4 == 3, so it ends with a boss. 54 is singled out by its full index.
MapEnding EndingOf(int index) {
  const int m = index % 20;
  if (m == 16) return ENDS_GUARD;
  if (m == 17) return ENDS_GUARD_RETURN;
  if (index == 54) return ENDS_DOOR_BOSS_GATES;
  if (m % 4 == 3) return ENDS_BOSS;
  return ENDS_EXIT;
}

}  // namespace mapc
