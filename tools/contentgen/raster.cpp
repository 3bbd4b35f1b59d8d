/*
 * Rasterises vector shapes into float RGBA canvases and supplies the colour helpers, gradients,
 * palette quantising, outlining, seeded noise and random numbers used to paint art. Shapes are
 * Paths of point contours whose orientation add and addHole normalise, so coverage can fill them
 * by nonzero winding with four sub-scanlines per pixel row. paintMask, fill and fillInside turn
 * the resulting Mask into colour by sampling a Paint at pixel centres and combining it through
 * blend or a colour-only mix. Canvas keeps separate red, green, blue and alpha planes of w*h
 * floats each, with colour stored unpremultiplied.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace cg {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Shoelace sum; in this y-down space a positive result means the contour runs clockwise on screen,
// as (0,0), (1,0), (1,1) gives +0.5.
float signedArea(const std::vector<Pt>& c) {
  double a = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Pt& p = c[i];
    const Pt& q = c[(i + 1) % c.size()];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return static_cast<float>(a / 2);
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

// Plain per-channel interpolation; a t outside 0..1 extrapolates, and nothing is clamped here.
Col mix(Col a, Col b, float t) {
  return Col{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// The scaled channels are clamped to 0..1.
Col scale(Col a, float k) { return Col{clamp01(a.r * k), clamp01(a.g * k), clamp01(a.b * k)}; }

// Accepts six hex digits with an optional leading '#'; any other length gives full red and blue
// with no green.
Col hex(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t[0] == '#') t = t.substr(1);
  if (t.size() != 6) return Col{1, 0, 1};
  unsigned long v = std::strtoul(t.c_str(), nullptr, 16);
  return rgb(static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255));
}

Path& Path::add(std::vector<Pt> contour) {
  if (contour.size() < 3) return *this;
  // Outer contours are stored with positive area and holes with negative area, so a hole's edges
  // wind against its outline and coverage leaves the hole empty. Contours of fewer than three
  // points are dropped.
  if (signedArea(contour) < 0) std::reverse(contour.begin(), contour.end());
  contours.push_back(std::move(contour));
  return *this;
}

Path& Path::addHole(std::vector<Pt> contour) {
  if (contour.size() < 3) return *this;
  if (signedArea(contour) > 0) std::reverse(contour.begin(), contour.end());
  contours.push_back(std::move(contour));
  return *this;
}

Path& Path::addPath(const Path& other) {
  for (const auto& c : other.contours) contours.push_back(c);
  return *this;
}

Path Path::moved(float dx, float dy) const {
  Path p = *this;
  for (auto& c : p.contours)
    for (auto& q : c) {
      q.x += dx;
      q.y += dy;
    }
  return p;
}

// Scales about (cx, cy), rotates by angle radians, then shifts by (dx, dy).
Path Path::transformed(float cx, float cy, float angle, float sx, float sy, float dx, float dy) const {
  Path p = *this;
  const float cs = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float sn = static_cast<float>(std::sin(static_cast<double>(angle)));
  const bool flip = (sx < 0) != (sy < 0);
  for (auto& c : p.contours) {
    for (auto& q : c) {
      float x = (q.x - cx) * sx;
      float y = (q.y - cy) * sy;
      q.x = cx + x * cs - y * sn + dx;
      q.y = cy + x * sn + y * cs + dy;
    }
    // A single negative scale mirrors the contour and flips its orientation; reversing the points
    // restores the outer/hole convention that add set up.
    if (flip) std::reverse(c.begin(), c.end());
  }
  return p;
}

std::vector<Pt> ellipsePts(float cx, float cy, float rx, float ry, float angle, int segments) {
  // The automatic segment count grows with size: rx = ry = 8 gives 24 points, and the count is
  // kept between 12 and 160.
  if (segments <= 0) segments = std::clamp(static_cast<int>((rx + ry) * 1.5f), 12, 160);
  std::vector<Pt> pts;
  pts.reserve(segments);
  const double cs = std::cos(static_cast<double>(angle));
  const double sn = std::sin(static_cast<double>(angle));
  for (int i = 0; i < segments; ++i) {
    double t = 2 * kPi * i / segments;
    double x = rx * std::cos(t);
    double y = ry * std::sin(t);
    pts.push_back(Pt{static_cast<float>(cx + x * cs - y * sn), static_cast<float>(cy + x * sn + y * cs)});
  }
  return pts;
}

std::vector<Pt> rectPts(float x, float y, float w, float h) {
  return {Pt{x, y}, Pt{x + w, y}, Pt{x + w, y + h}, Pt{x, y + h}};
}

std::vector<Pt> roundRectPts(float x, float y, float w, float h, float radius) {
  // The radius is capped at half the shorter side, so arcs on opposite corners never cross.
  radius = std::min(radius, std::min(w, h) / 2);
  std::vector<Pt> pts;
  const Pt centres[4] = {{x + w - radius, y + radius}, {x + w - radius, y + h - radius},
                         {x + radius, y + h - radius}, {x + radius, y + radius}};
  // Seven points per corner in 15-degree steps cover a quarter turn each, running clockwise on
  // screen from the top-right corner.
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= 6; ++i) {
      double t = (-90 + 90 * k + 15 * i) * kPi / 180;
      pts.push_back(Pt{static_cast<float>(centres[k].x + radius * std::cos(t)),
                       static_cast<float>(centres[k].y + radius * std::sin(t))});
    }
  }
  return pts;
}

std::vector<Pt> starPts(float cx, float cy, float outer, float inner, int points, float angle) {
  std::vector<Pt> pts;
  // The 2 * points vertices alternate between outer and inner radius, half a point's angle apart;
  // angle sets where the first outer tip lies.
  for (int i = 0; i < points * 2; ++i) {
    double t = angle + kPi * i / points;
    double r = (i % 2 == 0) ? outer : inner;
    pts.push_back(Pt{static_cast<float>(cx + r * std::cos(t)), static_cast<float>(cy + r * std::sin(t))});
  }
  return pts;
}

Path capsule(float x1, float y1, float x2, float y2, float w1, float w2) {
  Path p;
  const float r1 = w1 / 2, r2 = w2 / 2;
  // Both end discs and the joining quad are separate contours; where they overlap they fill once,
  // because coverage only tests whether the winding is nonzero.
  p.add(ellipsePts(x1, y1, r1, r1));
  p.add(ellipsePts(x2, y2, r2, r2));
  float dx = x2 - x1, dy = y2 - y1;
  float len = std::sqrt(dx * dx + dy * dy);
  // A zero-length segment gets only its two discs.
  if (len > 0.001f) {
    // Unit normal of the segment. The quad's corners sit half a width to either side of each end,
    // so w1 != w2 gives a tapered limb.
    float nx = -dy / len, ny = dx / len;
    p.add({Pt{x1 + nx * r1, y1 + ny * r1}, Pt{x2 + nx * r2, y2 + ny * r2}, Pt{x2 - nx * r2, y2 - ny * r2},
           Pt{x1 - nx * r1, y1 - ny * r1}});
  }
  return p;
}

Path stroke(const std::vector<Pt>& pts, float width, bool closed) {
  Path p;
  size_t n = pts.size();
  if (n == 0) return p;
  // A closed stroke adds a segment from the last point back to the first; a single point becomes
  // one dot of the stroke's width.
  size_t segs = closed ? n : n - 1;
  if (n == 1) p.add(ellipsePts(pts[0].x, pts[0].y, width / 2, width / 2));
  for (size_t i = 0; i < segs; ++i) {
    const Pt& a = pts[i];
    const Pt& b = pts[(i + 1) % n];
    p.addPath(capsule(a.x, a.y, b.x, b.y, width, width));
  }
  return p;
}

Paint solid(Col c) {
  return [c](float, float) { return c; };
}

// t is the sample's projection onto the start-to-end line, 0 at (x1, y1) and 1 at (x2, y2),
// clamped so the colour holds beyond either end.
Paint linear(float x1, float y1, Col c1, float x2, float y2, Col c2) {
  float dx = x2 - x1, dy = y2 - y1;
  float len2 = dx * dx + dy * dy;
  // A floor on the squared length keeps coincident end points from dividing by zero.
  if (len2 < 1e-6f) len2 = 1e-6f;
  return [=](float x, float y) {
    float t = ((x - x1) * dx + (y - y1) * dy) / len2;
    return mix(c1, c2, clamp01(t));
  };
}

Paint radial(float cx, float cy, float radius, Col inner, Col outer) {
  return [=](float x, float y) {
    // Distance as a fraction of radius, clamped, so everything past radius takes the outer colour.
    float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / std::max(radius, 0.001f);
    return mix(inner, outer, clamp01(d));
  };
}

// Every plane starts zeroed, so a new canvas is fully clear.
Canvas::Canvas(int w, int h)
    : w_(w),
      h_(h),
      r_(static_cast<size_t>(w) * h),
      g_(static_cast<size_t>(w) * h),
      b_(static_cast<size_t>(w) * h),
      a_(static_cast<size_t>(w) * h) {}

Mask Canvas::coverage(const Path& path) const {
  Mask m;
  float minx = 1e9f, miny = 1e9f, maxx = -1e9f, maxy = -1e9f;
  for (const auto& c : path.contours)
    for (const auto& q : c) {
      minx = std::min(minx, q.x);
      miny = std::min(miny, q.y);
      maxx = std::max(maxx, q.x);
      maxy = std::max(maxy, q.y);
    }
  // A path with no points gives an empty mask.
  if (minx > maxx) return m;
  m.x0 = std::max(0, static_cast<int>(std::floor(minx)));
  m.y0 = std::max(0, static_cast<int>(std::floor(miny)));
  // The box is clipped to the canvas; ceil plus one keeps the last partly covered column and row.
  int x1 = std::min(w_, static_cast<int>(std::ceil(maxx)) + 1);
  int y1 = std::min(h_, static_cast<int>(std::ceil(maxy)) + 1);
  if (x1 <= m.x0 || y1 <= m.y0) return m;
  m.w = x1 - m.x0;
  m.h = y1 - m.y0;
  m.v.assign(static_cast<size_t>(m.w) * m.h, 0.0f);

  struct Edge {
    float x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  for (const auto& c : path.contours) {
    for (size_t i = 0; i < c.size(); ++i) {
      Pt a = c[i], b = c[(i + 1) % c.size()];
      // Horizontal edges never cross a sub-scanline, so they are dropped.
      if (a.y == b.y) continue;
      // Edges are stored top to bottom, with dir +1 for edges that run downward and -1 for edges
      // that run upward, so the direction survives the swap.
      if (a.y < b.y)
        edges.push_back(Edge{a.x, a.y, b.x, b.y, 1});
      else
        edges.push_back(Edge{b.x, b.y, a.x, a.y, -1});
    }
  }
  struct Cross {
    float x;
    int dir;
  };
  std::vector<Cross> xs;
  // Four sub-scanlines per row, each adding up to a quarter of a pixel's coverage.
  constexpr int kSub = 4;
  for (int py = m.y0; py < y1; ++py) {
    float* row = &m.v[static_cast<size_t>(py - m.y0) * m.w];
    for (int s = 0; s < kSub; ++s) {
      float sy = py + (s + 0.5f) / kSub;
      xs.clear();
      for (const Edge& e : edges) {
        // The test is half-open in y, so a vertex shared by two edges is counted once.
        if (sy < e.y0 || sy >= e.y1) continue;
        float t = (sy - e.y0) / (e.y1 - e.y0);
        xs.push_back(Cross{e.x0 + (e.x1 - e.x0) * t, e.dir});
      }
      if (xs.size() < 2) continue;
      std::sort(xs.begin(), xs.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
      int wind = 0;
      // The span between two consecutive crossings is inside when the running winding is nonzero.
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        wind += xs[i].dir;
        if (wind == 0) continue;
        float a = std::max(xs[i].x, static_cast<float>(m.x0));
        float b = std::min(xs[i + 1].x, static_cast<float>(x1));
        if (b <= a) continue;
        int ia = static_cast<int>(std::floor(a));
        int ib = static_cast<int>(std::floor(b));
        // Each pixel gets the exact horizontal overlap with the span: a span from 2.25 to 3.5 adds
        // 0.75/4 to pixel 2 and 0.5/4 to pixel 3.
        for (int px = ia; px <= ib && px < x1; ++px) {
          float lo = std::max(a, static_cast<float>(px));
          float hi = std::min(b, static_cast<float>(px + 1));
          if (hi > lo) row[px - m.x0] += (hi - lo) / kSub;
        }
      }
    }
    for (int i = 0; i < m.w; ++i) row[i] = std::min(row[i], 1.0f);
  }
  return m;
}

void Canvas::paintMask(const Mask& mask, const Paint& paint, float opacity) {
  for (int y = 0; y < mask.h; ++y)
    for (int x = 0; x < mask.w; ++x) {
      float cov = mask.v[static_cast<size_t>(y) * mask.w + x] * opacity;
      // Near-zero coverage is skipped, which also makes an opacity of 0 do nothing.
      if (cov <= 0.0005f) continue;
      int px = mask.x0 + x, py = mask.y0 + y;
      blend(px, py, paint(px + 0.5f, py + 0.5f), cov);
    }
}

void Canvas::fill(const Path& path, const Paint& paint, float opacity) {
  paintMask(coverage(path), paint, opacity);
}

void Canvas::fillInside(const Path& path, const Paint& paint, float opacity) {
  // The shape's coverage is first scaled by the canvas alpha, so shading lands only where
  // something is already painted.
  Mask m = coverage(path);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      int px = m.x0 + x, py = m.y0 + y;
      size_t i = static_cast<size_t>(py) * w_ + px;
      m.v[static_cast<size_t>(y) * m.w + x] *= a_[i];
    }
  // Shading keeps the shape's own coverage: mix the colour without adding alpha.
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float cov = m.v[static_cast<size_t>(y) * m.w + x] * opacity;
      if (cov <= 0.0005f) continue;
      int px = m.x0 + x, py = m.y0 + y;
      size_t i = static_cast<size_t>(py) * w_ + px;
      float a = a_[i];
      if (a <= 0) continue;
      Col c = paint(px + 0.5f, py + 0.5f);
      // Colour moves toward the paint by the shape's own coverage times opacity: full cover at
      // opacity 0.5 goes halfway, whatever the pixel's alpha. Alpha itself is left unchanged.
      float t = std::min(1.0f, cov / a);
      r_[i] += (c.r - r_[i]) * t;
      g_[i] += (c.g - g_[i]) * t;
      b_[i] += (c.b - b_[i]) * t;
    }
}

void Canvas::fillRect(float x, float y, float w, float h, Col c, float opacity) {
  Path p;
  p.add(rectPts(x, y, w, h));
  fill(p, c, opacity);
}

// Overwrites every pixel as opaque, sampling the paint at pixel centres.
void Canvas::fillAll(const Paint& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) set(x, y, paint(x + 0.5f, y + 0.5f), 1);
}

void Canvas::clear() {
  std::fill(a_.begin(), a_.end(), 0.0f);
  std::fill(r_.begin(), r_.end(), 0.0f);
  std::fill(g_.begin(), g_.end(), 0.0f);
  std::fill(b_.begin(), b_.end(), 0.0f);
}

// Replaces colour and alpha outright, clamped; coordinates outside the canvas are ignored.
void Canvas::set(int x, int y, Col c, float a) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  size_t i = static_cast<size_t>(y) * w_ + x;
  r_[i] = clamp01(c.r);
  g_[i] = clamp01(c.g);
  b_[i] = clamp01(c.b);
  a_[i] = clamp01(a);
}

void Canvas::blend(int x, int y, Col c, float a) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
  a = std::min(a, 1.0f);
  size_t i = static_cast<size_t>(y) * w_ + x;
  float da = a_[i];
  // Source-over for unpremultiplied colour: red at alpha 0.5 over opaque blue gives alpha 1 with
  // weights 0.5 and 0.5, an even purple.
  float oa = a + da * (1 - a);
  if (oa <= 0) return;
  // Colour weights follow alpha: a clear pixel contributes no colour at all,
  // which is what keeps soft edges from picking up the key.
  float wd = da * (1 - a) / oa, ws = a / oa;
  r_[i] = clamp01(c.r * ws + r_[i] * wd);
  g_[i] = clamp01(c.g * ws + g_[i] * wd);
  b_[i] = clamp01(c.b * ws + b_[i] * wd);
  a_[i] = oa;
}

// Additive light: the colour sums are clamped, and the pixel becomes fully opaque.
void Canvas::add(int x, int y, Col c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  size_t i = static_cast<size_t>(y) * w_ + x;
  r_[i] = clamp01(r_[i] + c.r);
  g_[i] = clamp01(g_[i] + c.g);
  b_[i] = clamp01(b_[i] + c.b);
  a_[i] = 1;
}

Col Canvas::colour(int x, int y) const {
  // Reads outside the canvas give the default colour and zero alpha.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return Col{};
  size_t i = static_cast<size_t>(y) * w_ + x;
  return Col{r_[i], g_[i], b_[i]};
}

float Canvas::alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  return a_[static_cast<size_t>(y) * w_ + x];
}

void Canvas::draw(const Canvas& src, int x, int y, bool mirror) {
  for (int sy = 0; sy < src.h(); ++sy)
    for (int sx = 0; sx < src.w(); ++sx) {
      // Mirroring reads the source columns right to left, so the copy is flipped horizontally at
      // the same position.
      int ix = mirror ? src.w() - 1 - sx : sx;
      float a = src.alpha(ix, sy);
      if (a > 0) blend(x + sx, y + sy, src.colour(ix, sy), a);
    }
}

void Canvas::threshold(float level) {
  // Every pixel ends either fully clear or fully opaque; colour is kept.
  for (size_t i = 0; i < a_.size(); ++i) a_[i] = a_[i] >= level ? 1.0f : 0.0f;
}

namespace {
// OKLab: distances in it follow how different two colours look.
struct Lab {
  double l, a, b;
};
// The sRGB channels are linearised, taken through the LMS matrix and a cube root, then mixed into
// lightness and two opponent axes.
Lab toLab(Col c) {
  auto lin = [](float v) {
    double x = v;
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
  };
  const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
  const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
  const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
  const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
  return Lab{0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
             1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
             0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}
}  // namespace

void Canvas::quantize(const std::vector<Col>& colours) {
  if (colours.empty()) return;
  std::vector<Lab> labs;
  for (const Col& c : colours) labs.push_back(toLab(c));
  for (size_t i = 0; i < a_.size(); ++i) {
    // Pixels under half alpha keep their colour; only visibly painted pixels are quantised.
    if (a_[i] < 0.5f) continue;
    const Lab p = toLab(Col{r_[i], g_[i], b_[i]});
    size_t best = 0;
    double bestD = 1e30;
    for (size_t k = 0; k < labs.size(); ++k) {
      const double dl = p.l - labs[k].l, da = p.a - labs[k].a, db = p.b - labs[k].b;
      // The chroma terms count double against lightness; on a tie the earlier palette entry wins.
      const double d = dl * dl + 2 * (da * da + db * db);  // keep warm greys warm, cool greys cool
      if (d < bestD) {
        bestD = d;
        best = k;
      }
    }
    r_[i] = colours[best].r;
    g_[i] = colours[best].g;
    b_[i] = colours[best].b;
  }
}

void Canvas::outlinePass(Col outline, bool diagonals) {
  // Reads from a copy of the alpha plane, so outline pixels set in this pass do not spread
  // further; each call grows the shape by one pixel.
  std::vector<float> src = a_;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      size_t i = static_cast<size_t>(y) * w_ + x;
      if (src[i] >= 0.5f) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          if (dx == 0 && dy == 0) continue;
          if (!diagonals && dx != 0 && dy != 0) continue;
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
          near = src[static_cast<size_t>(ny) * w_ + nx] >= 0.5f;
        }
      // Only pixels under half alpha that touch a pixel at half alpha or more become outline, and
      // they become fully opaque.
      if (near) set(x, y, outline, 1);
    }
}

void blitTextArt(Canvas& c, const TextArt& art, const std::vector<std::pair<char, Col>>& palette, int x, int y,
                 int scale) {
  for (int row = 0; row < static_cast<int>(art.rows.size()); ++row) {
    const std::string& line = art.rows[row];
    for (int col = 0; col < static_cast<int>(line.size()); ++col) {
      char ch = line[col];
      // '.' and space are transparent, and characters missing from the palette paint nothing; the
      // first matching palette entry wins.
      if (ch == '.' || ch == ' ') continue;
      for (const auto& [key, colour] : palette) {
        if (key != ch) continue;
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) c.set(x + col * scale + sx, y + row * scale + sy, colour, 1);
        break;
      }
    }
  }
}

// Integer mixer: xor-shifts and multiplies spread the input bits across the result, and equal
// inputs always give equal outputs.
uint32_t hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

float Noise::lattice(int x, int y) const {
  // y is hashed together with the seed, x is spread by a multiplier, and the two are mixed once
  // more, so each lattice point and seed gets its own value.
  uint32_t h = hash32(static_cast<uint32_t>(x) * 0x9E3779B1u ^ hash32(static_cast<uint32_t>(y) + seed_));
  // The low 24 bits are mapped onto 0..1 inclusive.
  return (h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Noise::value(float x, float y, int cells) const {
  // x, y in lattice units; the lattice wraps every `cells` points.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // Wrapping the lattice indices makes the noise tile every `cells` units: with cells 4, index -1
  // reads point 3 and index 4 reads point 0.
  auto wrap = [cells](int v) { return ((v % cells) + cells) % cells; };
  // Smoothstep weights have zero slope at lattice points, so neighbouring cells join without
  // creases.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = lattice(wrap(ix), wrap(iy)), b = lattice(wrap(ix + 1), wrap(iy));
  float c = lattice(wrap(ix), wrap(iy + 1)), d = lattice(wrap(ix + 1), wrap(iy + 1));
  // Bilinear blend of the four corners with those weights: along the top pair, then toward the
  // bottom pair.
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Noise::fbm(float x, float y, int period, int cells, int octaves) const {
  float sum = 0, amp = 1, norm = 0;
  int c = cells;
  for (int o = 0; o < octaves; ++o) {
    // Octave o spans c lattice cells over period pixels, so every octave repeats at the same
    // period. With period 64 and cells 4, x = 32 falls at lattice 2, and at 4 in the next octave's
    // 8 cells.
    float s = static_cast<float>(c) / period;
    // Each octave uses its own seed, so the octaves are not scaled copies of one another.
    sum += amp * Noise(seed_ + 101u * o).value(x * s, y * s, c);
    norm += amp;
    amp *= 0.5f;
    c *= 2;
  }
  // Dividing by the summed amplitudes keeps the result in 0..1.
  return sum / norm;
}

uint32_t Rng::next() {
  // Xorshift step with shifts of 13, 17 and 5 on a 32-bit state; the new state is also the output.
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}

// 24 bits divided by 2^24 give a result in [0, 1).
float Rng::uniform() { return (next() & 0xFFFFFF) / static_cast<float>(0x1000000); }
float Rng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
// A non-positive n returns 0 without advancing the state.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }

}  // namespace cg
