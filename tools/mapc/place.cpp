/*
 * Copies a compiled map into the game folder when the file there is absent, matches the record of
 * the last placement, or has no record. It then rewrites that record. Files are read whole as
 * bytes and written through a temporary sibling that is renamed over the target.
 */
#include "place.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace mapc {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Replaces the file whole: a reader sees the old bytes or the new, never part.
bool WriteBytes(const fs::path& path, const std::string& bytes) {
  const fs::path temp = path.string() + ".mapc-tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  // When the rename fails, the temporary file is removed and the target keeps its old bytes.
  if (ec) fs::remove(temp, ec);
  return !ec;
}

}  // namespace

Placed PlaceMap(const std::string& compiled, const std::string& gameFile, const std::string& record,
                std::string* error) {
  const std::optional<std::string> map = ReadBytes(compiled);
  if (!map) {
    *error = "cannot read " + compiled;
    return Placed::Failed;
  }
  std::error_code ec;
  const bool present = fs::exists(gameFile, ec);
  const std::optional<std::string> there = present ? ReadBytes(gameFile) : std::nullopt;
  if (present && !there) {
    *error = "cannot read " + gameFile;
    return Placed::Failed;
  }
  // Say the record holds A, the game file holds C and the compiled map is B. C differs from A, so
  // the edit is kept. With A in the game file instead, B is written.
  if (there && *there != *map) {
    const std::optional<std::string> last = ReadBytes(record);
    if (last && *last != *there) return Placed::Kept;
  }
  if (!there || *there != *map) {
    if (!WriteBytes(gameFile, *map)) {
      *error = "cannot write " + gameFile;
      return Placed::Failed;
    }
  }
  // The record is rewritten even when nothing changed, so it always follows the last placed map.
  fs::create_directories(fs::path(record).parent_path(), ec);
  if (!WriteBytes(record, *map)) {
    *error = "cannot write " + record;
    return Placed::Failed;
  }
  return there && *there == *map ? Placed::Unchanged : Placed::Written;
}

}  // namespace mapc
