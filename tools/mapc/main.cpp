// mapc: the map compiler and checker.
//   mapc compile SOURCE --out GAMEDIR      check a map source and write its map file
//   mapc check --game GAMEDIR [INDEX...]   check built map files (all 53 by default)
//   mapc areas --game GAMEDIR [--stamp F]  the budgets over each area (warnings)
//   mapc density --game GAMEDIR [INDEX...] foes and repeated screens per map and area
//   mapc place FILE --game GAMEDIR --record F --stamp F
//                                          put a compiled map into the game folder, unless edited there
//   mapc reach SOURCE                      the grid with where she can go drawn in
//   mapc decompile (FILE | --game GAMEDIR INDEX) [--hint SOURCE]
//   mapc atlas --game GAMEDIR --out DIR [--shrink N] [--window COL ROW COLS ROWS] [INDEX...]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "atlas.h"
#include "map/map.h"
#include "checker.h"
#include "density.h"
#include "mapfile.h"
#include "mapsource.h"
#include "names.h"
#include "place.h"
#include "reach.h"

using namespace mapc;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mapc compile SOURCE --out GAMEDIR\n"
               "       mapc check --game GAMEDIR [INDEX...]\n"
               "       mapc areas --game GAMEDIR [--stamp FILE]\n"
               "       mapc density --game GAMEDIR [INDEX...]\n"
               "       mapc place FILE --game GAMEDIR --record FILE --stamp FILE\n"
               "       mapc reach SOURCE\n"
               "       mapc decompile (FILE | --game GAMEDIR INDEX) [--hint SOURCE]\n"
               "       mapc atlas --game GAMEDIR --out DIR [--shrink N] [--window COL ROW COLS ROWS] [INDEX...]\n");
  return 2;
}

bool ReadText(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return true;
}

void Print(const std::string& file, const std::vector<Diagnostic>& diags) {
  for (const Diagnostic& d : diags) std::fprintf(stderr, "%s\n", FormatDiagnostic(file, d).c_str());
}

std::vector<int> AllMaps() {
  std::vector<int> out;
  for (int i = 0; i < 60; ++i)
    if (MapIndexUsed(i)) out.push_back(i);
  return out;
}

bool LoadSource(const std::string& path, MapSource* src) {
  std::string text;
  if (!ReadText(path, &text)) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    return false;
  }
  std::vector<Diagnostic> diags;
  const bool ok = ParseSource(text, src, &diags);
  Print(path, diags);
  return ok;
}

int Compile(const std::string& path, const std::string& gameDir) {
  MapSource src;
  if (!LoadSource(path, &src)) return 1;
  // The file name says which map this is: chNN.map is map NN - 20.
  const std::string base = path.substr(path.find_last_of('/') + 1);
  char expect[32];
  std::snprintf(expect, sizeof expect, "ch%02d.map", src.index + 20);
  if (base != expect) {
    std::fprintf(stderr, "%s: error: map %d belongs in %s\n", path.c_str(), src.index, expect);
    return 1;
  }
  Record rec;
  std::vector<Diagnostic> diags;
  if (!Compile(src, &rec, &diags)) {
    Print(path, diags);
    return 1;
  }
  MapTally tally;
  std::vector<Diagnostic> checks = CheckMap(rec, src.index, &src, -1, true, &tally);
  Print(path, checks);
  if (HasErrors(checks)) return 1;
  if (!WriteMapFile(gameDir, src.index, rec)) {
    std::fprintf(stderr, "%s: cannot write map %d into %s/dat\n", path.c_str(), src.index, gameDir.c_str());
    return 1;
  }
  return 0;
}

// The source's grid with where she can go drawn in: '_' where she can stand,
// ':' where her body passes, on cells the source leaves empty.
int Reach(const std::string& path) {
  MapSource src;
  if (!LoadSource(path, &src)) return 1;
  Record rec;
  std::vector<Diagnostic> diags;
  if (!Compile(src, &rec, &diags)) {
    Print(path, diags);
    return 1;
  }
  const ReachResult res = Explore(rec, -1, -1);
  if (res.body.empty()) {
    std::fprintf(stderr, "%s: the start stands on no floor\n", path.c_str());
    return 1;
  }
  for (int r = 0; r < src.height(); ++r) {
    std::string line = src.grid[r];
    for (int c = 0; c < src.width(); ++c) {
      const size_t i = static_cast<size_t>(r) * src.width() + c;
      if (line[c] != '.') continue;
      if (res.stand[i]) line[c] = '_';
      else if (res.body[i]) line[c] = ':';
    }
    std::printf("%3d %s\n", r, line.c_str());
  }
  return 0;
}

int Check(const std::string& gameDir, std::vector<int> indices) {
  if (indices.empty()) indices = AllMaps();
  int bad = 0;
  for (int i : indices) {
    Record rec;
    long long bytes = 0;
    bool tag = false;
    char name[32];
    std::snprintf(name, sizeof name, "dat/ch%02d.dat", i + 20);
    if (!ReadMapFile(gameDir, i, &rec, &bytes, &tag)) {
      std::fprintf(stderr, "%s: error: the game cannot load it\n", name);
      ++bad;
      continue;
    }
    MapTally tally;
    const std::vector<Diagnostic> d = CheckMap(rec, i, nullptr, bytes, tag, &tally);
    Print(name, d);
    bad += HasErrors(d);
    std::printf("%s %-22s gems %2d hearts %d diamonds %d clocks %d checkpoints %d quickest %s\n", name, SlotName(i),
                tally.gems, tally.hearts, tally.diamonds, tally.clocks, tally.checkpoints,
                tally.bestSeconds < 0 ? "-" : (std::to_string(tally.bestSeconds) + " s of " + std::to_string(ParSeconds(i))).c_str());
  }
  return bad ? 1 : 0;
}

int Areas(const std::string& gameDir, const std::string& stamp) {
  std::vector<MapTally> tallies;
  for (int i : AllMaps()) {
    Record rec;
    long long bytes = 0;
    bool tag = false;
    if (!ReadMapFile(gameDir, i, &rec, &bytes, &tag)) continue;
    tallies.push_back(TallyMap(rec, i));
  }
  Print("maps", CheckAreas(tallies));
  if (!stamp.empty()) {
    std::ofstream out(stamp);
    out << "area budgets checked\n";
  }
  return 0;
}

// Foes and repeated screens per map, then the foes per map of each area's
// three walking maps (A, B, C), by difficulty.
int Density(const std::string& gameDir, std::vector<int> indices) {
  if (indices.empty()) indices = AllMaps();
  static const char* const diffs[3] = {"ETUDE", "NOCTURNE", "KNIGHTMARE"};
  int foes[3][4] = {}, maps[3][4] = {};
  bool bad = false;
  std::printf("map  %-22s %9s %5s %9s\n", "", "size", "foes", "repeated");
  for (int i : indices) {
    Record rec;
    long long bytes = 0;
    bool tag = false;
    if (!MapIndexUsed(i) || !ReadMapFile(gameDir, i, &rec, &bytes, &tag)) {
      std::fprintf(stderr, "mapc: the game cannot load map %d from %s\n", i, gameDir.c_str());
      bad = true;
      continue;
    }
    const int n = CountFoes(rec);
    std::printf("%3d  %-22s %4dx%-4d %5d %8.0f%%\n", i, SlotName(i), rec[MF_WIDTH], rec[MF_HEIGHT], n,
                100 * RepeatedScreenShare(rec));
    const int d = i / 20, a = (i % 20) / 4;
    if (a < 4 && i % 4 != 3) {
      foes[d][a] += n;
      ++maps[d][a];
    }
  }
  std::printf("\nfoes per map    area 1  area 2  area 3  area 4\n");
  for (int d = 0; d < 3; ++d) {
    std::printf("%-14s", diffs[d]);
    for (int a = 0; a < 4; ++a) {
      if (maps[d][a]) std::printf("  %6.1f", static_cast<double>(foes[d][a]) / maps[d][a]);
      else std::printf("  %6s", "-");
    }
    std::printf("\n");
  }
  return bad ? 1 : 0;
}

// The compiled map into the game folder. A file there that the map editor
// changed is kept (and said so, once: the step runs again only when the map
// changes); the tests and recordings read the compiled map, never that file.
int Place(const std::string& file, const std::string& gameDir, const std::string& record, const std::string& stamp) {
  const std::string name = file.substr(file.find_last_of('/') + 1);
  const std::string target = gameDir + "/dat/" + name;
  std::string error;
  switch (PlaceMap(file, target, record, &error)) {
    case Placed::Failed:
      std::fprintf(stderr, "mapc: %s\n", error.c_str());
      return 1;
    case Placed::Kept:
      std::fprintf(stderr,
                   "mapc: kept %s: it was changed since the build put it there (the map editor saves there);\n"
                   "  to restore the shipped map: cp %s %s\n",
                   target.c_str(), file.c_str(), target.c_str());
      break;
    default:
      break;
  }
  std::ofstream out(stamp);
  out << "placed\n";
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  std::string out, game, hint, stamp, file, record;
  int shrink = 1;
  AtlasWindow window;
  std::vector<int> indices;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--out" && value(out)) continue;
    if (a == "--game" && value(game)) continue;
    if (a == "--hint" && value(hint)) continue;
    if (a == "--stamp" && value(stamp)) continue;
    if (a == "--record" && value(record)) continue;
    if (a == "--shrink" && value(v)) {
      shrink = std::atoi(v.c_str());
      continue;
    }
    if (a == "--window" && i + 4 < argc) {
      window = {std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]), std::atoi(argv[i + 4])};
      i += 4;
      continue;
    }
    if (!a.empty() && a[0] != '-') {
      char* end = nullptr;
      const long n = std::strtol(a.c_str(), &end, 10);
      if (*end == '\0') indices.push_back(static_cast<int>(n));
      else file = a;
      continue;
    }
    return Usage();
  }
  if (cmd == "compile" && !file.empty() && !out.empty()) return Compile(file, out);
  if (cmd == "check" && !game.empty()) return Check(game, indices);
  if (cmd == "reach" && !file.empty()) return Reach(file);
  if (cmd == "areas" && !game.empty()) return Areas(game, stamp);
  if (cmd == "density" && !game.empty()) return Density(game, indices);
  if (cmd == "place" && !file.empty() && !game.empty() && !record.empty() && !stamp.empty())
    return Place(file, game, record, stamp);
  if (cmd == "atlas" && !game.empty() && !out.empty()) {
    if (indices.empty()) indices = AllMaps();
    return RenderAtlas(game, out, indices, shrink, window) ? 0 : 1;
  }
  if (cmd == "decompile") {
    Record rec;
    long long bytes = 0;
    bool tag = false;
    int index = 0;
    if (!game.empty() && indices.size() == 1) {
      index = indices[0];
      if (!ReadMapFile(game, index, &rec, &bytes, &tag)) {
        std::fprintf(stderr, "mapc: the game cannot load map %d from %s\n", index, game.c_str());
        return 1;
      }
    } else if (!file.empty()) {
      if (!ReadMapFileAt(file, &rec, &bytes, &tag)) {
        std::fprintf(stderr, "%s: the game cannot load it as a map\n", file.c_str());
        return 1;
      }
      // The file's name tells the map when it is a map file's name.
      const std::string base = file.substr(file.find_last_of('/') + 1);
      int n = 0;
      index = std::sscanf(base.c_str(), "ch%d.dat", &n) == 1 && MapIndexUsed(n - 20) ? n - 20 : 0;
    } else {
      return Usage();
    }
    MapSource src;
    if (!hint.empty() && !LoadSource(hint, &src)) return 1;
    std::fputs(Decompile(rec, index, hint.empty() ? nullptr : &src).c_str(), stdout);
    return 0;
  }
  return Usage();
}
