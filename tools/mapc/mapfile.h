// Map files through the game's own loader and writer (MapLoad, MapSave), so
// the tools read and write exactly what the game does.
#pragma once

#include <string>

#include "mapsource.h"

namespace mapc {

// Writes the record as map index `index` into GAMEDIR/dat/ through MapSave.
bool WriteMapFile(const std::string& gameDir, int index, const Record& rec);
// Reads GAMEDIR/dat/ch(20+index).dat through MapLoad; also tells the file's
// size and whether it ends with the "EMAP" tag.
bool ReadMapFile(const std::string& gameDir, int index, Record* rec, long long* fileBytes, bool* tagOk);
// Reads a map file at any path (its name need not be a map file's).
bool ReadMapFileAt(const std::string& path, Record* rec, long long* fileBytes, bool* tagOk);

}  // namespace mapc
