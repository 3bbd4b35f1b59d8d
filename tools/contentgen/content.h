// The readable sources under content/: palettes, text art, lettering and
// character poses. Everything a person might want to retouch lives there;
// the C++ painters hold the shapes that are easier to say as code.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "raster.h"

namespace cg {

struct Palette {
  std::vector<std::pair<char, Col>> entries;
  std::map<std::string, Col> named;
  Col get(const std::string& name, Col fallback = Col{1, 0, 1}) const;
};

struct ArtDef {
  std::string palette;
  int scale = 1;
  int x = 0, y = 0;  // offset inside the sprite
  TextArt art;
};

struct LetterDef {
  int em = 32;       // largest em size tried
  int outline = 2;   // outline width in pixels
  std::string text;  // '|' separates lines
};

// A figure pose in picture pixels: hip, torso lean (degrees, + leans toward
// the left, the way the figure faces), head tilt, and where the feet and hands
// are (knees and elbows are solved from them).
struct Pose {
  float hipX = 0, hipY = 0, lean = 0, headTilt = 0;
  float footNearX = 0, footNearY = 0, footFarX = 0, footFarY = 0;
  float handNearX = 0, handNearY = 0, handFarX = 0, handFarY = 0;
  float hair = 0;  // swing of hair, cape or tail, degrees
};

struct Content {
  std::map<std::string, Palette> palettes;
  std::map<int, ArtDef> arts;
  std::map<int, LetterDef> letters;
  std::map<std::string, std::map<int, Pose>> poses;  // by figure name, then sprite id
  std::map<std::string, std::string> strings;        // content/text/strings.txt: key = value

  const Palette& palette(const std::string& name) const;
  std::string string(const std::string& key, const std::string& fallback = "") const;
};

// Reads every source below `root`; problems are reported to stderr and
// counted, so a typo fails the build instead of painting a hole.
int loadContent(const std::string& root, Content& out);

}  // namespace cg
