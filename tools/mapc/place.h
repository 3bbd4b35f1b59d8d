// Putting a compiled map into the game folder without overwriting a
// player's edit of it.
#pragma once

#include <string>

namespace mapc {

enum class Placed {
  Written,    // the game folder's file now holds the compiled map
  Unchanged,  // it already did
  Kept,       // it holds something else the build did not put there: kept
  Failed,
};

// Puts the compiled map file `compiled` into the game folder as `gameFile`.
// `record` keeps a copy of what was last put there: a game-folder file that
// differs from it was changed since (by the map editor) and is kept. With no
// record, the file there is taken as the build's own.
Placed PlaceMap(const std::string& compiled, const std::string& gameFile, const std::string& record,
                std::string* error);

}  // namespace mapc
