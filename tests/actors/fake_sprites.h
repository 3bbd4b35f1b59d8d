// Made-up pictures for the sprites the effects and the HUD draw, so that
// golden pictures do not change when the game's art does. Each has a shape
// that shows its place, size and orientation; the fonts come from a tiny
// 3x5 pixel font, so that text stays legible in the pictures.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/image_store.h"
#include "platform/kit.h"
#include "shell/sprites.h"
#include "support/pictures.h"

namespace fakesprites {

using testpictures::MakePicture;
using testpictures::Rgb;

// 3x5 glyphs, rows top to bottom, '#' ink.
inline const char* Glyph3x5(unsigned char c) {
  switch (c) {
    case '0': return "####.##.##.####";
    case '1': return ".#.##..#..#.###";
    case '2': return "###..#####..###";
    case '3': return "###..#.##..####";
    case '4': return "#.##.####..#..#";
    case '5': return "####..###..####";
    case '6': return "####..####.####";
    case '7': return "###..#..#.#..#.";
    case '8': return "####.#####.####";
    case '9': return "####.####..####";
    case 'A': return ".#.#.#####.##.#";
    case 'B': return "##.#.###.#.###.";
    case 'C': return ".###..#..#...##";
    case 'D': return "##.#.##.##.###.";
    case 'E': return "####..##.#..###";
    case 'F': return "####..##.#..#..";
    case 'G': return ".###..#.##.#.##";
    case 'H': return "#.##.#####.##.#";
    case 'I': return "###.#..#..#.###";
    case 'J': return "..#..#..##.#.#.";
    case 'K': return "#.##.###.#.##.#";
    case 'L': return "#..#..#..#..###";
    case 'M': return "#.########.##.#";
    case 'N': return "##.#.##.##.##.#";
    case 'O': return ".#.#.##.##.#.#.";
    case 'P': return "##.#.###.#..#..";
    case 'Q': return ".#.#.##.###..##";
    case 'R': return "##.#.###.#.##.#";
    case 'S': return ".###...#...###.";
    case 'T': return "###.#..#..#..#.";
    case 'U': return "#.##.##.##.####";
    case 'V': return "#.##.##.##.#.#.";
    case 'W': return "#.##.########.#";
    case 'X': return "#.##.#.#.#.##.#";
    case 'Y': return "#.##.#.#..#..#.";
    case 'Z': return "###..#.#.#..###";
    case ':': return "....#.....#....";
    case '?': return "......###......";  // the minus sign of numbers
    case '@': return "#.#.#.#.#......";  // an expiring item's twinkle
    default: return nullptr;
  }
}

// A glyph cell: the 3x5 shape scaled by k at (ox, oy), white ink with a
// dark rim so it reads over anything.
inline int MakeGlyph(unsigned char c, int w, int h, int k, int ox, int oy) {
  const char* g = Glyph3x5(c);
  if (g == nullptr || std::strlen(g) != 15) return 0;
  auto ink = [g, k, ox, oy](int x, int y) {
    const int gx = (x - ox) / k, gy = (y - oy) / k;
    if (x < ox || y < oy || gx > 2 || gy > 4) return false;
    return g[gy * 3 + gx] == '#';
  };
  return MakePicture(w, h, [&](int x, int y) -> uint32_t {
    if (ink(x, y)) return Rgb(250, 250, 250);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (ink(x + dx, y + dy)) return Rgb(20, 20, 20);
    return 0u;
  });
}

inline void MakeFonts() {
  // As in the game's sheets: the small font up to '_', the big font holds
  // the capital letters only (its cells follow the small font's).
  for (int c = 32; c < 96; ++c) SpriteTable[SPR_SMALL_FONT + c] = MakeGlyph(static_cast<unsigned char>(c), 16, 16, 2, 2, 3);
  for (int c = 'A'; c <= 'Z'; ++c) SpriteTable[SPR_BIG_FONT + c] = MakeGlyph(static_cast<unsigned char>(c), 24, 32, 4, 6, 6);
}

// A framed box of one colour: the frame shows the sprite's extent.
inline int MakeBox(int w, int h, uint32_t fill, uint32_t frame) {
  return MakePicture(w, h, [=](int x, int y) { return (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? frame : fill; });
}

// The HUD pieces.
inline void MakeHudSprites() {
  SpriteTable[1] = MakePicture(80, 32, [](int x, int y) { return y < 16 ? Rgb(90, 40 + x, 40) : (x % 8 == 0 ? Rgb(60, 60, 60) : 0u); });
  SpriteTable[2] = MakePicture(48, 32, [](int x, int y) { return y < 16 ? Rgb(40, 120, 40 + 3 * x) : Rgb(40 + 3 * x, 120, 40); });
  SpriteTable[3] = MakePicture(16, 16, [](int x, int y) { return (x + y > 6 && x + y < 24 && x - y < 9 && y - x < 9) ? Rgb(60, 220, 120) : 0u; });
  SpriteTable[5] = MakeBox(8, 16, Rgb(230, 60, 60), Rgb(255, 255, 255));
  SpriteTable[6] = MakeBox(8, 16, Rgb(40, 40, 60), Rgb(150, 150, 150));
  SpriteTable[7] = MakeBox(8, 16, Rgb(240, 200, 40), Rgb(255, 255, 255));
  SpriteTable[9] = MakeBox(48, 16, Rgb(120, 90, 30), Rgb(250, 220, 120));
  SpriteTable[10] = MakeBox(48, 16, Rgb(30, 90, 120), Rgb(120, 220, 250));
  SpriteTable[45] = MakeBox(128, 32, Rgb(10, 10, 30), Rgb(200, 200, 255));
  SpriteTable[51] = MakePicture(16, 16, [](int x, int y) { return ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 50) ? Rgb(220, 220, 220) : 0u; });
  SpriteTable[52] = MakePicture(16, 16, [](int x, int y) { return ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 50) ? Rgb(255, 60, 30) : 0u; });
  const uint32_t keyColour[7] = {Rgb(250, 200, 40), Rgb(200, 200, 210), Rgb(230, 40, 40), Rgb(40, 80, 240),
                                 Rgb(40, 200, 60), Rgb(170, 60, 220), Rgb(30, 30, 30)};
  for (int k = 0; k < 7; ++k) {
    const uint32_t c = keyColour[k];
    SpriteTable[32 + k] = MakePicture(32, 32, [c](int x, int y) {
      const bool bow = (x - 10) * (x - 10) + (y - 16) * (y - 16) < 40;
      const bool shaft = x >= 10 && x < 28 && y >= 14 && y < 18;
      const bool bit = x >= 22 && x < 26 && y >= 18 && y < 23;
      return (bow || shaft || bit) ? c : 0u;
    });
  }
}

// Items 39..46 and the effect sprites: spark runs (a cross that shrinks and
// dims along the run), the gleam 14, debris chips 17..22, the mote 80.
inline void MakeEffectSprites() {
  const uint32_t itemColour[8] = {Rgb(60, 220, 120), Rgb(230, 50, 80), Rgb(120, 120, 120), Rgb(250, 250, 120),
                                  Rgb(120, 220, 250), Rgb(200, 160, 40), Rgb(140, 60, 160), Rgb(0, 0, 0)};
  for (int i = 0; i < 8; ++i) {
    if (i == 5) continue;
    SpriteTable[39 + i] = MakePicture(32, 32, [c = itemColour[i]](int x, int y) {
      return (x > 3 && x < 28 && y > 5 && y < 31 && (x + y) % 7 != 0) ? c : 0u;
    });
  }
  SpriteTable[44] = MakePicture(64, 64, [](int x, int y) {
    const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
    return d < 900 ? Rgb(120, 200 - d / 8, 255) : 0u;
  });
  SpriteTable[192] = MakeGlyph('@', 16, 16, 2, 2, 3);
  for (int run = 0; run < 3; ++run) {
    for (int i = 0; i < 8; ++i) {
      const int arm = 14 - i * 3 / 2;
      const int v = 255 - i * 25;
      const uint32_t c = run == 0 ? Rgb(v, v * 3 / 5, 40) : (run == 1 ? Rgb(40, v * 4 / 5, v) : Rgb(v, 60, v * 4 / 5));
      SpriteTable[64 + 8 * run + i] = MakePicture(32, 32, [=](int x, int y) {
        const int dx = x - 16, dy = y - 16;
        const bool cross = (dx == 0 || dx == -1) ? (dy >= -arm && dy < arm) : ((dy == 0 || dy == -1) && dx >= -arm / 2 && dx < arm / 2);
        return cross ? c : Rgb(0, 0, 0);
      });
    }
  }
  SpriteTable[14] = MakePicture(32, 16, [](int x, int y) { return (y > 5 && y < 10) || (x > 13 && x < 18) ? Rgb(240, 240, 255) : 0u; });
  for (int i = 0; i < 6; ++i) {
    const int s = i < 3 ? 8 : 16;
    SpriteTable[17 + i] = MakePicture(s, s, [s, i](int x, int y) { return x < s - 1 - y / 2 ? Rgb(150 + 15 * i, 120, 90) : 0u; });
  }
}

inline void ClearSprites() {
  for (int& h : SpriteTable) h = 0;
}

}  // namespace fakesprites
