/*
 * Loads the readable content tree into one Content value. loadContent walks fixed subfolders and
 * hands each matching file to a line-based loader, and every loader writes straight into the
 * shared maps. The loaders share trim, stripComment and fail, so each problem prints its file and
 * 1-based line to stderr and adds one to a count that is summed and returned. Files go in sorted
 * path order, so a key reused in a later file replaces the earlier strings, lettering, pose or art
 * entry.
 */
#include "content.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace cg {

namespace fs = std::filesystem;

Col Palette::get(const std::string& name, Col fallback) const {
  auto it = named.find(name);
  return it == named.end() ? fallback : it->second;
}

const Palette& Content::palette(const std::string& name) const {
  // A missing palette yields this shared empty one, so a caller such as onFamilyColours can still
  // take a reference and loop over zero entries.
  static const Palette empty;
  auto it = palettes.find(name);
  return it == palettes.end() ? empty : it->second;
}

std::string Content::string(const std::string& key, const std::string& fallback) const {
  auto it = strings.find(key);
  return it == strings.end() ? fallback : it->second;
}

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string stripComment(const std::string& s) {
  // A comment is '#' at the line start or " # " inside; "#rrggbb" is a colour.
  size_t hash = s.find(" # ");
  // '# note' and a lone '#' drop the whole line, but '#rrggbb' at the line start is kept because
  // no space follows the hash; elsewhere only ' # ' with spaces on both sides starts a comment.
  size_t first = s.find_first_not_of(" \t");
  if (first != std::string::npos && s[first] == '#' && (first + 1 == s.size() || s[first + 1] == ' '))
    return "";
  return hash == std::string::npos ? s : s.substr(0, hash);
}

std::vector<std::string> readLines(const fs::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<fs::path> filesWithExt(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  // A missing folder contributes no files; the walk also descends into subfolders.
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());  // directory order is not stable
  return out;
}

int fail(const fs::path& p, size_t line, const std::string& what) {
  // The 0-based index is printed 1-based, and the 1 returned lets callers write errors +=
  // fail(...).
  std::fprintf(stderr, "%s:%zu: %s\n", p.string().c_str(), line + 1, what.c_str());
  return 1;
}

// palette NAME, then "  c #rrggbb [name]" lines.
int loadPalettes(const fs::path& p, Content& c) {
  int errors = 0;
  Palette* cur = nullptr;
  auto lines = readLines(p);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = trim(stripComment(lines[i]));
    if (t.empty()) continue;
    std::istringstream ss(t);
    std::string a, b, name;
    ss >> a >> b >> name;
    if (a == "palette") {
      // operator[] creates the palette or reopens an existing one, so a repeated header, even in
      // another file, appends to the same entries. The pointer stays valid because std::map never
      // moves its nodes on insert.
      cur = &c.palettes[b];
      continue;
    }
    // The key must be one character and the colour exactly seven, as in 'g #rrggbb grass'; colour
    // lines before any header are errors. An optional third word also files the colour under that
    // name, the last colour winning.
    if (!cur || a.size() != 1 || b.size() != 7 || b[0] != '#') {
      errors += fail(p, i, "expected 'palette NAME' or 'C #rrggbb [name]'");
      continue;
    }
    Col col = hex(b);
    cur->entries.emplace_back(a[0], col);
    if (!name.empty()) cur->named[name] = col;
  }
  return errors;
}

// art ID PALETTE [scale N] [at X Y], then indented rows of the picture.
int loadArt(const fs::path& p, Content& c) {
  int errors = 0;
  auto lines = readLines(p);
  ArtDef* cur = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& raw = lines[i];
    // Rows are tested on the raw line before comment stripping, so while a block is open any line
    // indented by two spaces and longer than two characters is a row, even one starting with '#'.
    if (cur && raw.size() > 2 && raw[0] == ' ' && raw[1] == ' ') {
      std::string row = raw.substr(2);
      size_t end = row.find_last_not_of(" \r");
      row = end == std::string::npos ? "" : row.substr(0, end + 1);
      // Trailing spaces and CR go first, then anything after an inner space, so '  ..ab  note'
      // becomes '..ab'. Width is the longest row, height the row count.
      if (row.find(' ') != std::string::npos) row = row.substr(0, row.find(' '));
      cur->art.rows.push_back(row);
      cur->art.w = std::max(cur->art.w, static_cast<int>(row.size()));
      cur->art.h = static_cast<int>(cur->art.rows.size());
      continue;
    }
    std::string t = trim(stripComment(raw));
    // A blank or comment-only line closes the block, so later indented lines are not rows.
    if (t.empty()) {
      cur = nullptr;
      continue;
    }
    std::istringstream ss(t);
    std::string kw;
    int id = -1;
    std::string pal;
    ss >> kw >> id >> pal;
    if (kw != "art" || id < 0 || pal.empty()) {
      errors += fail(p, i, "expected 'art ID PALETTE [scale N] [at X Y]'");
      cur = nullptr;
      continue;
    }
    // 'art 12 heroes scale 2 at 4 8' gives id 12, palette heroes, scale 2 and offset (4, 8); other
    // option words are skipped.
    ArtDef def;
    def.palette = pal;
    std::string opt;
    while (ss >> opt) {
      if (opt == "scale") ss >> def.scale;
      if (opt == "at") ss >> def.x >> def.y;
    }
    // A duplicate id is reported, yet the new definition still replaces the old one and the rows
    // that follow go to it.
    if (c.arts.count(id)) errors += fail(p, i, "sprite " + std::to_string(id) + " has two text-art sources");
    cur = &(c.arts[id] = def);
  }
  return errors;
}

// ID EM OUTLINE text with '|' between lines
int loadLettering(const fs::path& p, Content& c) {
  // Lettering lines bypass stripComment, so a '#' inside the text is kept; only a '#' as first
  // non-blank character marks a comment. '40 28 3 GAME|OVER' gives id 40, em 28, outline 3.
  int errors = 0;
  auto lines = readLines(p);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = trim(lines[i]);
    if (t.empty() || t[0] == '#') continue;
    std::istringstream ss(t);
    int id = -1;
    LetterDef d;
    ss >> id >> d.em >> d.outline;
    std::string rest;
    std::getline(ss, rest);
    d.text = trim(rest);
    // A non-numeric EM or OUTLINE fails the stream, leaving text empty, so the line is rejected; a
    // repeated id silently replaces the earlier one.
    if (id < 0 || d.em <= 0 || d.text.empty()) {
      errors += fail(p, i, "expected 'ID EM OUTLINE text'");
      continue;
    }
    c.letters[id] = d;
  }
  return errors;
}

// figure NAME, then "ID hipX hipY lean headTilt footNear(x y) footFar(x y)
// handNear(x y) handFar(x y) hair".
int loadPoses(const fs::path& p, Content& c) {
  int errors = 0;
  auto lines = readLines(p);
  std::map<int, Pose>* cur = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = trim(stripComment(lines[i]));
    if (t.empty()) continue;
    std::istringstream ss(t);
    if (t.rfind("figure", 0) == 0) {
      std::string kw, name;
      ss >> kw >> name;
      cur = &c.poses[name];
      continue;
    }
    int id = -1;
    Pose q;
    ss >> id >> q.hipX >> q.hipY >> q.lean >> q.headTilt >> q.footNearX >> q.footNearY >> q.footFarX >>
        q.footFarY >> q.handNearX >> q.handNearY >> q.handFarX >> q.handFarY >> q.hair;
    // ss.fail() catches a line with fewer than fourteen numbers or a non-number among them; extra
    // words after hair are ignored. Lines before any 'figure' line are errors.
    if (!cur || id < 0 || ss.fail()) {
      errors += fail(p, i, "expected 'ID hip(x y) lean tilt footNear(x y) footFar(x y) handNear(x y) handFar(x y) hair'");
      continue;
    }
    (*cur)[id] = q;
  }
  return errors;
}

// Splits at the first '=', so values may contain '='; both sides are trimmed, and a later
// duplicate key replaces the earlier value.
int loadStrings(const fs::path& p, Content& c) {
  int errors = 0;
  auto lines = readLines(p);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string t = trim(lines[i]);
    if (t.empty() || t[0] == '#') continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      errors += fail(p, i, "expected 'key = value'");
      continue;
    }
    c.strings[trim(t.substr(0, eq))] = trim(t.substr(eq + 1));
  }
  return errors;
}

}  // namespace

// Every .strings file under text/ is read. Palettes load first, but the unknown-palette check runs
// only after all art, so art and its palette may sit in any files.
int loadContent(const std::string& root, Content& out) {
  fs::path r(root);
  int errors = 0;
  for (const auto& f : filesWithExt(r / "palettes", ".pal")) errors += loadPalettes(f, out);
  for (const auto& f : filesWithExt(r / "sprites", ".art")) errors += loadArt(f, out);
  for (const auto& f : filesWithExt(r / "text", ".letters")) errors += loadLettering(f, out);
  for (const auto& f : filesWithExt(r / "text", ".strings")) errors += loadStrings(f, out);
  for (const auto& f : filesWithExt(r / "sprites", ".pose")) errors += loadPoses(f, out);
  for (const auto& [id, def] : out.arts)
    if (!out.palettes.count(def.palette)) {
      std::fprintf(stderr, "content: art %d names unknown palette %s\n", id, def.palette.c_str());
      ++errors;
    }
  return errors;
}

}  // namespace cg
