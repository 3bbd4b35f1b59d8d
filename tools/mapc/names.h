// Names the map sources use for object kinds, items and background themes,
// and what the tools know about each map slot.
#pragma once

namespace mapc {

constexpr int KIND_NAMES = 50;
extern const char* const kindNames[KIND_NAMES];  // "" for kind 0
constexpr int ITEM_NAMES = 7;
extern const char* const itemNames[ITEM_NAMES];  // "" for type 0
constexpr int THEME_NAMES = 10;
extern const char* const themeNames[THEME_NAMES];  // "" for themes the maps never use

int FindKind(const char* name);   // -1 when unknown
int FindItem(const char* name);   // -1 when unknown
int FindTheme(const char* name);  // -1 when unknown

// Map slots: indices 0-16, 20-37 and 40-57 exist.
bool MapIndexUsed(int index);
const char* SlotName(int index);  // "ETUDE AREA 1A", ...; "" for unused indices
// Time-attack qualify time of the map in seconds (0 for unused indices).
int ParSeconds(int index);

enum MapEnding { ENDS_EXIT, ENDS_BOSS, ENDS_GUARD, ENDS_GUARD_RETURN, ENDS_DOOR_BOSS_GATES };
MapEnding EndingOf(int index);

}  // namespace mapc
