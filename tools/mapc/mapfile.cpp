/*
 * Moves map records between memory and map files by driving the game's MapLoad and MapSave on the
 * shared liveMap buffer and mapFileNames. The working directory is switched by InDir while they
 * run. ReadMapFileAt reaches any path by linking the file into a scratch game folder and reading
 * it there as index 0.
 */
#include "mapfile.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "map/map.h"

namespace mapc {

namespace {

// Runs fn with the working directory at dir (the game's files are named
// relative to its folder), then goes back.
template <typename F>
bool InDir(const std::string& dir, F fn) {
  std::error_code ec;
  const std::filesystem::path old = std::filesystem::current_path(ec);
  if (ec) return false;
  std::filesystem::current_path(dir, ec);
  if (ec) return false;
  // fn's result is kept while the old directory is restored; a failed restore turns success into
  // false.
  const bool ok = fn();
  std::filesystem::current_path(old, ec);
  return ok && !ec;
}

}  // namespace

bool WriteMapFile(const std::string& gameDir, int index, const Record& rec) {
  // Records shorter than the header or longer than MAP_RECORD_INTS are refused before liveMap is
  // touched.
  if (rec.size() < MAP_HEADER_INTS || rec.size() > MAP_RECORD_INTS) return false;
  return InDir(gameDir, [&] {
    MapClearAll();
    std::memcpy(liveMap, rec.data(), rec.size() * sizeof(int32_t));
    return MapSave(index);
  });
}

bool ReadMapFile(const std::string& gameDir, int index, Record* rec, long long* fileBytes, bool* tagOk) {
  return InDir(gameDir, [&] {
    if (!MapLoad(index)) return false;
    // Only header plus width times height ints are copied out, with the product computed in 64
    // bits.
    const int64_t n = MAP_HEADER_INTS + static_cast<int64_t>(liveMap[MF_WIDTH]) * liveMap[MF_HEIGHT];
    rec->assign(liveMap, liveMap + n);
    std::error_code ec;
    const auto size = std::filesystem::file_size(mapFileNames[index], ec);
    *fileBytes = ec ? -1 : static_cast<long long>(size);
    *tagOk = false;
    if (std::FILE* f = std::fopen(mapFileNames[index], "rb")) {
      unsigned char tag[4] = {};
      // The tag is looked for right after the record's ints, at byte 4 * n; a short or unopenable
      // file leaves tagOk false.
      if (std::fseek(f, static_cast<long>(4 * n), SEEK_SET) == 0 && std::fread(tag, 1, 4, f) == 4)
        *tagOk = std::memcmp(tag, "EMAP", 4) == 0;
      std::fclose(f);
    }
    return true;
  });
}

bool ReadMapFileAt(const std::string& path, Record* rec, long long* fileBytes, bool* tagOk) {
  // The loader opens files by map index: show it this one under index 0's
  // name in a scratch folder.
  std::error_code ec;
  // The path is made absolute first, because InDir changes the working directory before the link
  // is followed.
  const std::filesystem::path abs = std::filesystem::absolute(path, ec);
  if (ec || !std::filesystem::is_regular_file(abs, ec)) return false;
  std::string tmpl = (std::filesystem::temp_directory_path() / "mapc-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return false;
  const std::filesystem::path dir = tmpl;
  std::filesystem::create_directory(dir / "dat", ec);
  std::filesystem::create_symlink(abs, dir / mapFileNames[0], ec);
  const bool ok = !ec && ReadMapFile(dir.string(), 0, rec, fileBytes, tagOk);
  // The scratch folder is removed whether or not the read worked.
  std::filesystem::remove_all(dir, ec);
  return ok;
}

}  // namespace mapc
