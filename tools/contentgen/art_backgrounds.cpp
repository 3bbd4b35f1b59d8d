// Background layers: far layers (sheets 15 and 17) and the repeating rows
// and wallpaper (sheet 16). Everything that repeats is built from periodic
// noise and motifs whose period divides the picture's width (and height).
#include <cmath>

#include "art.h"

namespace cg {
namespace {

constexpr float kTau = 6.2831853f;

// Theme-0 silhouette row: hedges, trees and broken arches against the key,
// light so that the grey tints keep it visible; repeats every 128 px.
void hedgeRow(Canvas& c, const Ctx&) {
  Noise n(1792);
  for (int x = 0; x < 128; ++x) {
    float ridge = 150 - 40 * n.fbm(static_cast<float>(x), 0, 128, 4, 3);
    // A tree every 64 px, an arch between.
    float tx = static_cast<float>(x % 64) - 20;
    float tree = 70 + tx * tx * 0.09f;
    float top = std::min(ridge, tree);
    for (int y = static_cast<int>(top); y < 256; ++y) {
      float v = n.fbm(static_cast<float>(x), static_cast<float>(y), 128, 8, 2);
      c.set(x, y, mix(rgb(200, 230, 200), rgb(150, 190, 160), v * 0.6f + (y - top) / 400.0f), 1);
    }
  }
  for (int k = 0; k < 2; ++k) {
    float cx = 52 + 64.0f * k;
    Path arch;
    arch.add(rectPts(cx - 10, 110, 20, 146));
    arch.addHole(roundRectPts(cx - 6, 130, 12, 40, 6));
    c.fill(arch, rgb(220, 224, 232));
  }
}

// Theme-1 wallpaper, repeating in both directions: stripes and a motif.
void wallpaper(Canvas& c, const Ctx&) {
  Noise n(1793);
  c.fillAll([&](float x, float y) {
    float v = n.fbm(x, y, 128, 8, 2);
    float stripe = (static_cast<int>(x) % 32) < 2 ? 0.12f : 0.0f;
    Col base = mix(rgb(150, 110, 120), rgb(170, 130, 140), v);
    return mix(base, rgb(230, 200, 170), stripe);
  });
  for (int gy = 0; gy < 4; ++gy)
    for (int gx = 0; gx < 2; ++gx) {
      float cx = 32 + 64.0f * gx + (gy % 2) * 32.0f, cy = 32 + 64.0f * gy;
      for (float ox : {0.0f, -128.0f}) {
        Path m;
        m.add(starPts(cx + ox, cy, 14, 6, 4, 0));
        m.add(ellipsePts(cx + ox, cy - 20, 4, 4));
        m.add(ellipsePts(cx + ox, cy + 20, 4, 4));
        c.fill(m, rgb(230, 196, 160), 0.9f);
      }
    }
  c.threshold();
}

// Theme-2/4 structure row: buttresses and arches, repeating every 256 px.
void structureRow(Canvas& c, const Ctx&) {
  Path p;
  for (float bx : {0.0f, 128.0f, 256.0f}) p.add(rectPts(bx - 20, 40, 40, 280));
  p.add(rectPts(0, 150, 256, 170));
  for (float ax : {64.0f, 192.0f}) {
    p.addHole(roundRectPts(ax - 36, 180, 72, 140, 36));
    p.add({Pt{ax - 10, 150}, Pt{ax, 110}, Pt{ax + 10, 150}});
  }
  for (float bx : {0.0f, 128.0f, 256.0f}) p.add({Pt{bx - 26, 40}, Pt{bx, 0}, Pt{bx + 26, 40}});
  c.fill(p, linear(0, 0, rgb(230, 226, 240), 0, 320, rgb(150, 146, 170)));
  for (float ax : {64.0f, 192.0f}) c.fill(Path().add(roundRectPts(ax - 8, 200, 16, 30, 8)), rgb(255, 240, 180));
  c.threshold();
}

// Theme-0 underground row: a cave ceiling with stalactites, every 128 px.
void caveRow(Canvas& c, const Ctx&) {
  Noise n(1795);
  for (int x = 0; x < 128; ++x) {
    float drop = 40 + 30 * n.fbm(static_cast<float>(x), 0, 128, 8, 2);
    float sx = std::fabs(static_cast<float>(x % 32) - 16);
    float stal = std::max(0.0f, 110 - sx * 9);
    float bottom = std::max(drop, stal);
    for (int y = 0; y < static_cast<int>(bottom); ++y) {
      float v = n.fbm(static_cast<float>(x), static_cast<float>(y), 128, 8, 2);
      c.set(x, y, mix(rgb(170, 160, 190), rgb(210, 200, 220), v), 1);
    }
  }
}

// Theme-0 far layer: bright sky and distant hills.
void skyLayer(Canvas& c, const Ctx&) {
  Noise n(1806);
  c.fillAll([&](float x, float y) {
    Col sky = mix(rgb(150, 200, 255), rgb(240, 240, 255), y / 360.0f);
    float cloud = n.fbm(x, y * 2.5f, 1024, 8, 4);
    if (y < 260 && cloud > 0.55f) sky = mix(sky, rgb(255, 255, 255), std::min(1.0f, (cloud - 0.55f) * 4));
    return sky;
  });
  for (int layer = 0; layer < 2; ++layer) {
    std::vector<Pt> pts;
    for (int x = 0; x <= 1024; x += 8)
      pts.push_back(Pt{static_cast<float>(x), 330.0f + layer * 60 - 90 * Noise(1807u + layer).fbm(static_cast<float>(x), 0, 1024, 6, 3)});
    pts.push_back(Pt{1024, 480});
    pts.push_back(Pt{0, 480});
    c.fill(Path().add(pts), layer == 0 ? rgb(170, 200, 220) : rgb(130, 180, 150));
  }
}

// Themes 2/4: a dark tower and night skyline, over black.
void towerLayer(Canvas& c, const Ctx&) {
  c.fillAll(linear(0, 0, rgb(20, 16, 50), 0, 480, rgb(6, 4, 14)));
  Rng rng(1807);
  for (int i = 0; i < 160; ++i) c.set(rng.below(1024), rng.below(300), rgb(220, 220, 255), 1);
  Path city;
  for (int x = 0; x < 1024; x += 40) {
    float h = rng.range(60, 160);
    city.add(rectPts(static_cast<float>(x), 480 - h, 36, h));
  }
  c.fill(city, rgb(30, 24, 60));
  Path tower;
  tower.add({Pt{480, 480}, Pt{500, 120}, Pt{512, 60}, Pt{524, 120}, Pt{544, 480}});
  c.fill(tower, rgb(40, 30, 76));
  for (int y = 150; y < 460; y += 40) c.fill(Path().add(roundRectPts(506, static_cast<float>(y), 12, 18, 6)), rgb(255, 210, 120));
}

// Theme-3: flooded halls with light shafts, fairly bright (tinted blue).
void waterLayer(Canvas& c, const Ctx&) {
  Noise n(1808);
  c.fillAll([&](float x, float y) {
    float v = n.fbm(x, y, 1024, 16, 3);
    float shaft = 0.5f + 0.5f * std::sin((x + y * 0.3f) * kTau / 256);
    return mix(rgb(150, 170, 200), rgb(235, 245, 255), v * 0.5f + shaft * 0.3f * (1 - y / 480.0f));
  });
  for (int i = 0; i < 8; ++i) {
    float x = 64 + 128.0f * i;
    Path col;
    col.add(rectPts(x - 18, 60, 36, 420));
    c.fill(col, rgb(120, 140, 170), 0.8f);
    c.fill(Path().add(roundRectPts(x - 26, 40, 52, 24, 6)), rgb(140, 160, 190));
  }
}

// Theme-9: dreamlike clouds in light greys.
void nebulaLayer(Canvas& c, const Ctx&) {
  Noise n(1809);
  c.fillAll([&](float x, float y) {
    float v = n.fbm(x, y, 1024, 8, 5);
    float w = Noise(1810).fbm(x, y, 1024, 4, 3);
    float g = 0.45f + 0.5f * v;
    return Col{g, g * (0.95f + 0.05f * w), std::min(1.0f, g * 1.05f)};
  });
}

}  // namespace

void registerBackgrounds(Registry& r) {
  r.sprites[1792] = hedgeRow;
  r.sprites[1793] = wallpaper;
  r.sprites[1794] = structureRow;
  r.sprites[1795] = caveRow;
  r.sprites[1806] = skyLayer;
  r.sprites[1807] = towerLayer;
  r.sprites[1808] = waterLayer;
  r.sprites[1809] = nebulaLayer;
}

}  // namespace cg
