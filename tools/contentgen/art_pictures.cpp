// Full-screen pictures and lettering: the loading picture, the title, the
// menu background, title-card words, captions, the halo, the logo and the
// ending's pictures (the cut-scene portraits are in art_portraits.cpp).
#include <cmath>
#include <string>

#include "art.h"
#include "figure.h"

namespace cg {
namespace {

constexpr float kTau = 6.2831853f;

// A starry night sky from `top` to `bottom`, stars placed by a fixed seed.
void nightSky(Canvas& c, Col top, Col bottom, uint32_t seed, int stars) {
  const float h = static_cast<float>(c.h());
  c.fillAll(linear(0, 0, top, 0, h, bottom));
  Rng rng(seed);
  for (int i = 0; i < stars; ++i) {
    float x = rng.range(0, static_cast<float>(c.w())), y = rng.range(0, h * 0.7f);
    float b = rng.range(0.35f, 1.0f);
    c.blend(static_cast<int>(x), static_cast<int>(y), rgb(230, 230, 255), b);
    if (b > 0.9f) {
      c.blend(static_cast<int>(x) + 1, static_cast<int>(y), rgb(200, 200, 255), 0.5f);
      c.blend(static_cast<int>(x) - 1, static_cast<int>(y), rgb(200, 200, 255), 0.5f);
      c.blend(static_cast<int>(x), static_cast<int>(y) + 1, rgb(200, 200, 255), 0.5f);
      c.blend(static_cast<int>(x), static_cast<int>(y) - 1, rgb(200, 200, 255), 0.5f);
    }
  }
}

// A castle skyline: towers with pointed roofs and lit windows.
void castle(Canvas& c, float baseX, float baseY, float s, Col body, Col windowCol, uint32_t seed) {
  Path p;
  struct Tower {
    float x, w, h;
  };
  const Tower towers[] = {{-120, 40, 150}, {-70, 56, 230}, {-10, 70, 320}, {60, 50, 210}, {100, 36, 140},
                          {-160, 30, 90},  {140, 30, 100}};
  for (const Tower& t : towers) {
    float x = baseX + t.x * s, w = t.w * s, h = t.h * s;
    p.add(rectPts(x, baseY - h, w, h + 2));
    p.add({Pt{x - 4 * s, baseY - h}, Pt{x + w / 2, baseY - h - w * 1.3f}, Pt{x + w + 4 * s, baseY - h}});
  }
  p.add(rectPts(baseX - 170 * s, baseY - 60 * s, 340 * s, 62 * s));
  c.fill(p, body);
  Rng rng(seed);
  for (const Tower& t : towers) {
    float x = baseX + t.x * s, w = t.w * s, h = t.h * s;
    for (float y = baseY - h + 18 * s; y < baseY - 30 * s; y += 26 * s) {
      if (rng.uniform() < 0.45f) continue;
      Path win;
      win.add(roundRectPts(x + w / 2 - 3 * s, y, 6 * s, 11 * s, 3 * s));
      c.fill(win, windowCol);
    }
  }
}

void hills(Canvas& c, float baseY, float amp, int period, uint32_t seed, const Paint& paint) {
  Noise n(seed);
  std::vector<Pt> pts;
  const float w = static_cast<float>(c.w());
  for (int x = 0; x <= c.w(); x += 4) {
    float y = baseY - amp * n.fbm(static_cast<float>(x), 0.5f, period, 4, 3);
    pts.push_back(Pt{static_cast<float>(x), y});
  }
  pts.push_back(Pt{w, static_cast<float>(c.h())});
  pts.push_back(Pt{0, static_cast<float>(c.h())});
  Path p;
  p.add(pts);
  c.fill(p, paint);
}

void chainLinks(Canvas& c, float x0, float y0, float x1, float y1, float size, Col col) {
  float dx = x1 - x0, dy = y1 - y0;
  float len = std::sqrt(dx * dx + dy * dy);
  int n = static_cast<int>(len / (size * 1.5f));
  float ang = std::atan2(dy, dx);
  for (int i = 0; i <= n; ++i) {
    float t = n > 0 ? static_cast<float>(i) / n : 0;
    float x = x0 + dx * t, y = y0 + dy * t;
    Path ring;
    bool flat = i % 2 == 0;
    float rx = size, ry = flat ? size * 0.55f : size * 0.2f;
    ring.add(ellipsePts(x, y, rx, ry, ang));
    if (flat) ring.addHole(ellipsePts(x, y, rx * 0.55f, ry * 0.35f, ang));
    c.fill(ring, col);
  }
}

void paintLoading(Canvas& c, const Ctx& ctx) {
  nightSky(c, rgb(10, 6, 26), rgb(46, 20, 70), 19, 160);
  // A moon and the spire, kept to the right so the loading line stays plain.
  Path moon;
  moon.add(ellipsePts(470, 120, 54, 54));
  c.fill(moon, radial(460, 110, 60, rgb(255, 250, 226), rgb(210, 200, 170)));
  castle(c, 470, 420, 0.9f, rgb(24, 12, 40), rgb(255, 200, 110), 7);
  hills(c, 440, 40, 640, 3, solid(rgb(16, 8, 28)));
  Canvas title = lettering(ctx.font, ctx.content.string("loading.title", "VELMORA"), 360, 90, rgb(255, 255, 255),
                           rgb(190, 170, 255), 3, 64);
  c.draw(title, 40, 150);
  chainLinks(c, 60, 250, 380, 250, 8, rgb(150, 150, 176));
  // The loading line is printed at (4, 464): a plain dark strip under it.
  c.fillRect(0, 452, 320, 28, rgb(12, 6, 22));
}

void paintTitle(Canvas& c, const Ctx& ctx) {
  nightSky(c, rgb(4, 4, 30), rgb(60, 26, 88), 16, 220);
  Path moon;
  moon.add(ellipsePts(520, 110, 70, 70));
  c.fill(moon, radial(505, 95, 80, rgb(255, 252, 232), rgb(214, 206, 180)));
  Path bite;  // a crescent: the sky colour eats into the moon
  bite.add(ellipsePts(552, 92, 62, 62));
  c.fill(bite, linear(0, 0, rgb(4, 4, 30), 0, 480, rgb(60, 26, 88)), 0.9f);
  hills(c, 360, 70, 640, 11, linear(0, 290, rgb(44, 24, 78), 0, 480, rgb(20, 10, 40)));
  castle(c, 500, 400, 1.0f, rgb(18, 8, 34), rgb(255, 196, 100), 16);
  hills(c, 430, 40, 320, 12, solid(rgb(10, 4, 20)));
  // The heroine on a crag below the menu, facing the castle.
  Path crag;
  crag.add({Pt{40, 480}, Pt{80, 452}, Pt{150, 440}, Pt{220, 450}, Pt{270, 480}});
  c.fill(crag, rgb(8, 4, 16));
  Canvas hero = heroinePicture(ctx, 256, 2);
  c.draw(hero, 150 - hero.w() / 2, 446 - hero.h() + 8, true);
  Canvas logo = lettering(ctx.font, ctx.content.string("game.title", "VELMORA"), 420, 110, rgb(255, 255, 255),
                          rgb(255, 196, 120), 4, 96);
  c.draw(logo, 210, 236);
  Canvas sub = lettering(ctx.font, ctx.content.string("game.subtitle"), 380, 40, rgb(240, 236, 255),
                         rgb(200, 190, 240), 2, 26);
  c.draw(sub, 236, 334);
  // Bottom-left stays dark for the version number.
  c.fillRect(0, 456, 120, 24, rgb(6, 3, 14), 0.8f);
}

// Light, nearly grey damask: the menus tint it in slowly cycling colours.
void paintMenuBackground(Canvas& c, const Ctx&) {
  Noise n(50);
  c.fillAll([&](float x, float y) {
    float v = 0.80f + 0.06f * n.fbm(x, y, 640, 8, 3);
    return Col{v, v, v * 1.02f};
  });
  const Col ink = rgb(182, 182, 190);
  for (int gy = 0; gy < 6; ++gy)
    for (int gx = 0; gx < 9; ++gx) {
      float cx = gx * 80.0f + (gy % 2) * 40.0f, cy = gy * 96.0f + 32;
      Path motif;
      motif.add(starPts(cx, cy, 22, 9, 4, 0));
      motif.add(ellipsePts(cx, cy - 30, 5, 5));
      motif.add(ellipsePts(cx, cy + 30, 5, 5));
      motif.addHole(ellipsePts(cx, cy, 4, 4));
      c.fill(motif, ink, 0.6f);
      Path ring = stroke(ellipsePts(cx, cy, 34, 40), 1.5f, true);
      c.fill(ring, ink, 0.35f);
    }
  // A soft frame draws the eye to the middle.
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) {
      float dx = (x - 320) / 360.0f, dy = (y - 240) / 300.0f;
      float d = std::min(1.0f, dx * dx + dy * dy);
      c.blend(x, y, rgb(150, 150, 160), d * 0.35f);
    }
}

// Concentric rings with runes between them; the middle is keyed. Drawn
// opaque, faint and additive, so lines are light and fairly thin.
void paintHalo(Canvas& c, const Ctx&) {
  const float cx = 192, cy = 192;
  const Col line = rgb(236, 226, 255), glow = rgb(170, 150, 250);
  for (float r : {186.0f, 170.0f, 120.0f, 104.0f}) {
    Path ring = stroke(ellipsePts(cx, cy, r, r, 0, 180), r > 150 ? 4.0f : 3.0f, true);
    c.fill(ring, r > 150 ? line : glow);
  }
  for (int i = 0; i < 24; ++i) {
    float a = kTau * i / 24;
    float cs = std::cos(a), sn = std::sin(a);
    float r0 = 128, r1 = 162;
    Path rune;
    // Each rune: a stem and a crossbar or a hook, varying with the index.
    rune.addPath(capsule(cx + cs * r0, cy + sn * r0, cx + cs * r1, cy + sn * r1, 3, 3));
    float m = (i % 3 == 0) ? 0.5f : (i % 3 == 1 ? 0.3f : 0.7f);
    float mx = cx + cs * (r0 + (r1 - r0) * m), my = cy + sn * (r0 + (r1 - r0) * m);
    float px = -sn * 9, py = cs * 9;
    if (i % 2 == 0)
      rune.addPath(capsule(mx - px, my - py, mx + px, my + py, 3, 3));
    else
      rune.addPath(capsule(mx, my, mx + px + cs * 8, my + py + sn * 8, 3, 3));
    c.fill(rune, line);
  }
  for (int i = 0; i < 8; ++i) {
    float a = kTau * i / 8 + kTau / 16;
    Path gem;
    gem.add(starPts(cx + std::cos(a) * 112, cy + std::sin(a) * 112, 12, 4, 4, a));
    c.fill(gem, rgb(255, 255, 255));
  }
  c.threshold();
}

void paintLogo(Canvas& c, const Ctx& ctx) {
  c.fillAll(solid(rgb(0, 0, 0)));
  // A small lantern over the name.
  Path lantern;
  lantern.add(roundRectPts(92, 10, 24, 34, 6));
  c.fill(lantern, radial(104, 27, 18, rgb(255, 236, 150), rgb(230, 130, 40)));
  c.fill(stroke({Pt{92, 10}, Pt{116, 10}}, 3), rgb(200, 200, 210));
  c.fill(stroke({Pt{98, 4}, Pt{110, 4}}, 3), rgb(200, 200, 210));
  Canvas words(208, 96);
  paintLetters(words, ctx, 1805, rgb(255, 255, 255), rgb(255, 214, 150));
  c.draw(words, 0, 46);
}

void paintLettered(Canvas& c, const Ctx& ctx, int id) {
  // Captions are drawn centred on the 640-wide screen; a rectangle wider than
  // that would lose the ends of its line, so the words keep to its middle.
  constexpr int kScreenW = 640;
  if (c.w() <= kScreenW) {
    paintLetters(c, ctx, id, rgb(255, 255, 255), rgb(214, 214, 230));
    return;
  }
  Canvas middle(kScreenW, c.h());
  if (paintLetters(middle, ctx, id, rgb(255, 255, 255), rgb(214, 214, 230))) c.draw(middle, (c.w() - kScreenW) / 2, 0);
}

void paintEnding(Canvas& c, const Ctx& ctx) {
  c.fillAll(linear(0, 0, rgb(60, 40, 110), 0, 480, rgb(255, 170, 110)));
  Path sun;
  sun.add(ellipsePts(320, 330, 90, 90));
  c.fill(sun, radial(320, 330, 95, rgb(255, 250, 210), rgb(255, 200, 120)));
  hills(c, 380, 60, 640, 21, linear(0, 320, rgb(90, 50, 90), 0, 480, rgb(40, 20, 50)));
  castle(c, 120, 380, 0.45f, rgb(70, 40, 80), rgb(255, 220, 140), 5);
  hills(c, 416, 20, 320, 22, solid(rgb(26, 12, 34)));
  Canvas hero = heroinePicture(ctx, 257, 2);
  Canvas rival = rivalPicture(ctx, 1038, 2);
  c.draw(hero, 250 - hero.w() / 2, 416 - hero.h() + 4, true);
  c.draw(rival, 390 - rival.w() / 2, 416 - rival.h() + 6);
}

void paintSeal(Canvas& c, const Ctx& ctx) {
  const float cx = 192, cy = 192;
  Path disc;
  disc.add(starPts(cx, cy, 186, 172, 36, 0));
  c.fill(disc, radial(cx - 40, cy - 40, 220, rgb(250, 90, 90), rgb(150, 16, 30)));
  c.fill(stroke(ellipsePts(cx, cy, 150, 150), 6, true), rgb(255, 210, 200));
  c.fill(stroke(ellipsePts(cx, cy, 132, 132), 3, true), rgb(255, 210, 200));
  Path star;
  star.add(starPts(cx, cy - 22, 58, 24, 5, -kTau / 4));
  c.fill(star, rgb(255, 236, 226));
  Canvas word = lettering(ctx.font, ctx.content.string("seal.word", "VELMORA"), 240, 60, rgb(255, 240, 230),
                          rgb(255, 210, 200), 2, 44);
  c.draw(word, 72, 214);
  c.threshold();
}

void paintDarkGradient(Canvas& c, const Ctx&) {
  c.fillAll(linear(0, 0, rgb(0, 0, 0), 0, static_cast<float>(c.h()), rgb(200, 200, 200)));
}

}  // namespace

void registerPictures(Registry& r) {
  r.sprites[1810] = paintEnding;
  r.sprites[16] = paintTitle;
  r.sprites[50] = paintMenuBackground;
  r.sprites[1796] = paintHalo;
  r.sprites[1805] = paintLogo;
  r.sprites[1819] = paintSeal;
  r.sprites[25] = paintDarkGradient;
  for (int id : {53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 1797, 1798, 1799, 1800, 1801, 1811, 1812, 1813, 1814,
                 1815, 1816, 1817, 1818, 1820, 1821})
    r.sprites[id] = [id](Canvas& c, const Ctx& ctx) { paintLettered(c, ctx, id); };
  registerPortraits(r);
  r.loading = paintLoading;
}

}  // namespace cg
