// The content builder's own raster core: a floating-point RGBA canvas, shapes
// filled with exact horizontal coverage, strokes, gradients, periodic noise,
// and the passes that turn soft art into keyed sheet pixels.
//
// Art is painted with soft edges into a canvas whose transparent pixels carry
// no colour. `Finish` then thresholds coverage (>= 50 % opaque) so that an
// edge is never mixed with the key colour, and optionally adds a 1-px outline.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cg {

struct Col {
  float r = 0, g = 0, b = 0;
};

inline Col rgb(int r, int g, int b) { return Col{r / 255.0f, g / 255.0f, b / 255.0f}; }
Col mix(Col a, Col b, float t);
Col scale(Col a, float k);
Col hex(const std::string& text);  // "#rrggbb" or "rrggbb"

struct Pt {
  float x = 0, y = 0;
};

// One or more closed contours filled by the non-zero rule. `add` orients
// every contour the same way so that overlapping contours join; `addHole`
// orients it the other way so that it cuts out.
struct Path {
  std::vector<std::vector<Pt>> contours;
  Path& add(std::vector<Pt> contour);
  Path& addHole(std::vector<Pt> contour);
  Path& addPath(const Path& other);
  Path moved(float dx, float dy) const;
  Path transformed(float cx, float cy, float angle, float sx, float sy, float dx, float dy) const;
};

std::vector<Pt> ellipsePts(float cx, float cy, float rx, float ry, float angle = 0, int segments = 0);
std::vector<Pt> rectPts(float x, float y, float w, float h);
std::vector<Pt> roundRectPts(float x, float y, float w, float h, float radius);
std::vector<Pt> starPts(float cx, float cy, float outer, float inner, int points, float angle);
// A thick segment with round ends (a capsule); the widths may differ.
Path capsule(float x1, float y1, float x2, float y2, float w1, float w2);
// A polyline of constant width with round joints.
Path stroke(const std::vector<Pt>& pts, float width, bool closed = false);

using Paint = std::function<Col(float x, float y)>;
Paint solid(Col c);
Paint linear(float x1, float y1, Col c1, float x2, float y2, Col c2);
Paint radial(float cx, float cy, float radius, Col inner, Col outer);

struct Mask {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<float> v;
  float at(int x, int y) const {
    x -= x0;
    y -= y0;
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[static_cast<size_t>(y) * w + x];
  }
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h);
  int w() const { return w_; }
  int h() const { return h_; }

  // Coverage of a path, 0..1 per pixel (4 sub-rows, exact spans), over
  // the path's bounding box clipped to the canvas.
  Mask coverage(const Path& path) const;
  // Paints where the mask covers, "over" the existing pixels.
  void paintMask(const Mask& mask, const Paint& paint, float opacity = 1);
  void fill(const Path& path, const Paint& paint, float opacity = 1);
  void fill(const Path& path, Col c, float opacity = 1) { fill(path, solid(c), opacity); }
  // Paints only where pixels are already opaque enough (shading inside a shape).
  void fillInside(const Path& path, const Paint& paint, float opacity = 1);
  void fillRect(float x, float y, float w, float h, Col c, float opacity = 1);
  void fillAll(const Paint& paint);
  void clear();

  // Single pixels; alpha 0..1.
  void set(int x, int y, Col c, float a = 1);
  void blend(int x, int y, Col c, float a);
  void add(int x, int y, Col c);  // additive light on an opaque pixel
  Col colour(int x, int y) const;
  float alpha(int x, int y) const;

  // Copies another canvas in at (x, y), "over", optionally mirrored.
  void draw(const Canvas& src, int x, int y, bool mirror = false);

  // Thresholds coverage to fully opaque or fully clear, then puts a 1-px
  // outline of `outline` around the opaque area (8 neighbours) if asked.
  void threshold(float level = 0.5f);
  void outlinePass(Col outline, bool diagonals = true);
  // Moves every opaque pixel onto the nearest of `colours` (by perceived
  // difference, so a gradient falls into the ramp's bands, not a hue jump).
  void quantize(const std::vector<Col>& colours);
  void finish(Col outline, bool withOutline = true) {
    threshold();
    if (withOutline) outlinePass(outline);
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<float> r_, g_, b_, a_;
};

// Text art: one character per pixel, '.' or ' ' clear, other characters
// looked up in the palette string pairs ("a#ff0000 b#00ff00 ...").
struct TextArt {
  int w = 0, h = 0;
  std::vector<std::string> rows;
};
void blitTextArt(Canvas& c, const TextArt& art, const std::vector<std::pair<char, Col>>& palette, int x,
                 int y, int scale);

// Periodic value noise: repeats every `period` pixels in x and y, so tiles
// and background rows made from it join without a seam.
class Noise {
 public:
  explicit Noise(uint32_t seed) : seed_(seed) {}
  // 0..1 at (x, y) in lattice units; the lattice wraps every `cells` points.
  float value(float x, float y, int cells) const;
  // Sum of octaves at pixel (x, y): `cells` lattice points per `period`
  // pixels, doubling per octave, so every octave repeats with the period.
  float fbm(float x, float y, int period, int cells, int octaves) const;
  float lattice(int x, int y) const;

 private:
  uint32_t seed_;
};

uint32_t hash32(uint32_t x);

// Small deterministic generator for procedural choices (never the game's).
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 1) {}
  uint32_t next();
  float uniform();                  // 0..1
  float range(float lo, float hi);  // lo..hi
  int below(int n);                 // 0..n-1

 private:
  uint32_t s_;
};

}  // namespace cg
