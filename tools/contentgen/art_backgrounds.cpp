// Background layers: far layers (sheets 15 and 17) and the repeating rows
// and wallpaper (sheet 16). Everything that repeats is built from periodic
// noise and motifs whose period divides the picture's width (and height).
#include <algorithm>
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

// Masonry courses 16 px high, blocks 32 wide offset every course, shaded
// by noise and with darker joints; periodic in 256.
Col masonry(const Noise& n, float x, float y, Col base) {
  const int row = static_cast<int>(y) / 16;
  const int bx = (static_cast<int>(x) + (row % 2) * 16) % 32;
  const int by = static_cast<int>(y) % 16;
  const float v = n.fbm(x, y, 256, 16, 3);
  const float block = Noise(1799).lattice(((static_cast<int>(x) + (row % 2) * 16) / 32) % 8, row % 32);
  Col c = scale(base, 0.86f + 0.18f * v + 0.06f * block);
  if (by == 15 || bx == 31) return scale(base, 0.66f);
  if (by == 0) return mix(c, rgb(255, 255, 255), 0.12f);
  return c;
}

// A pointed (lancet) arch: springs at y `spring`, apex at `apex`, open to
// the bottom at `bottom`.
std::vector<Pt> lancet(float cx, float halfW, float spring, float apex, float bottom) {
  std::vector<Pt> pts{{cx - halfW, bottom}};
  const int steps = 12;
  // Each flank is an arc about the opposite springing point (an
  // equilateral arch), stretched to reach the apex.
  const float sixty = kTau / 6, rise = (spring - apex) / std::sin(sixty);
  for (int i = 0; i <= steps; ++i) {
    const float a = sixty * static_cast<float>(i) / steps;
    pts.push_back(Pt{cx + halfW - 2 * halfW * std::cos(a), spring - rise * std::sin(a)});
  }
  for (int i = steps - 1; i >= 0; --i) {
    const float a = sixty * static_cast<float>(i) / steps;
    pts.push_back(Pt{cx - halfW + 2 * halfW * std::cos(a), spring - rise * std::sin(a)});
  }
  pts.push_back(Pt{cx + halfW, bottom});
  return pts;
}

// A lit stained-glass lancet: warm panes in lead cames, a rose at the top.
void lancetWindow(Canvas& c, float cx, float halfW, float spring, float apex, float bottom, uint32_t seed) {
  Path glass;
  glass.add(lancet(cx, halfW, spring, apex, bottom));
  Rng rng(seed);
  const Col panes[4] = {rgb(255, 226, 150), rgb(255, 190, 120), rgb(250, 240, 200), rgb(170, 200, 255)};
  c.fill(glass, [&](float x, float y) {
    const int px = static_cast<int>(x - cx + 64) / 5, py = static_cast<int>(y) / 7;
    const float pick = Noise(seed).lattice(px % 32, py % 64);
    Col col = panes[static_cast<int>(pick * 3.99f)];
    const float glow = 1 - 0.35f * (y - apex) / (bottom - apex);
    return scale(col, glow);
  });
  for (float y = spring + 8; y < bottom; y += 14) c.fill(capsule(cx - halfW, y, cx + halfW, y, 0.8f, 0.8f), rgb(60, 50, 60));
  c.fill(capsule(cx, apex + 10, cx, bottom, 1.2f, 1.2f), rgb(70, 60, 74));
  c.fill(stroke(ellipsePts(cx, spring - 2, halfW * 0.55f, halfW * 0.55f), 1.4f, true), rgb(70, 60, 74));
  (void)rng;
}

// Theme-2/4 structure row: a cathedral's flank, repeating every 256 px. A
// masonry wall with a crenellated top stands behind an arcade of pointed
// arches, each a deep recess with a lit lancet window under a gable with a
// rose; buttresses step out toward their feet and end in pinnacles against
// the sky. Lit from the left: every mass has a light and a shadow face, and
// the recesses are dark, so the row reads in depth under the game's grey.
void structureRow(Canvas& c, const Ctx& ctx) {
  Noise n(1794);
  const Palette& stonePal = ctx.content.palette("stone");
  const Col wall = mix(stonePal.get("stone5"), stonePal.get("slate5"), 0.4f);
  const Col front = mix(stonePal.get("stone6"), stonePal.get("slate5"), 0.2f);
  const Col shade = mix(stonePal.get("stone4"), stonePal.get("slate4"), 0.4f);
  auto stone = [&](Col base) { return [&n, base](float x, float y) { return masonry(n, x, y, base); }; };

  // The back wall and its battlements.
  Path back;
  back.add(rectPts(0, 132, 256, 188));
  for (int k = 0; k < 8; ++k) back.add(rectPts(32.0f * k + 4, 116, 18, 17));
  c.fill(back, stone(wall));
  c.fillRect(0, 132, 256, 4, rgb(224, 222, 236));
  c.fillRect(0, 136, 256, 3, rgb(110, 106, 134));

  for (float ax : {64.0f, 192.0f}) {
    // Gable with crockets and a rose window.
    Path gable;
    gable.add({Pt{ax - 40, 156}, Pt{ax, 96}, Pt{ax + 40, 156}});
    c.fill(gable, stone(front));
    c.fill(Path().add({Pt{ax, 96}, Pt{ax + 40, 156}, Pt{ax + 30, 156}, Pt{ax, 110}}), shade, 0.55f);
    c.fill(stroke({Pt{ax - 40, 156}, Pt{ax, 96}, Pt{ax + 40, 156}}, 2.5f), rgb(236, 234, 246));
    for (float t : {0.25f, 0.5f, 0.75f}) {
      c.fill(Path().add(ellipsePts(ax - 40 * (1 - t), 156 - 60 * t - 3, 3, 2.5f)), rgb(236, 234, 246));
      c.fill(Path().add(ellipsePts(ax + 40 * (1 - t), 156 - 60 * t - 3, 3, 2.5f)), rgb(200, 196, 218));
    }
    c.fill(Path().add(starPts(ax, 92, 6, 2.5f, 4, 0)), rgb(240, 238, 250));
    c.fill(Path().add(ellipsePts(ax, 134, 12, 12)), rgb(90, 84, 110));
    c.fill(Path().add(ellipsePts(ax, 134, 10, 10)), radial(ax - 2, 131, 12, rgb(255, 244, 200), rgb(240, 170, 110)));
    c.fill(Path().add(starPts(ax, 134, 10, 3, 6, 0)), rgb(96, 80, 96));

    // The arch's moulding, its deep recess and the window inside.
    Path frame;
    frame.add(lancet(ax, 40, 204, 150, 320));
    c.fill(frame, stone(front));
    c.fill(Path().add(lancet(ax, 40, 204, 150, 320)).addHole(lancet(ax + 3, 38, 206, 156, 320)), shade, 0.6f);
    c.fill(Path().add(lancet(ax, 33, 206, 160, 320)), rgb(236, 234, 246));
    Path recess;
    recess.add(lancet(ax, 30, 208, 166, 320));
    c.fill(recess, linear(ax - 30, 166, rgb(70, 64, 98), ax + 30, 320, rgb(34, 30, 52)));
    // Shadow cast by the arch's left jamb into the recess.
    c.fill(Path().add({Pt{ax - 30, 208}, Pt{ax - 18, 214}, Pt{ax - 18, 320}, Pt{ax - 30, 320}}), rgb(26, 22, 40), 0.7f);
    lancetWindow(c, ax + 2, 13, 214, 184, 280, 1794u + static_cast<uint32_t>(ax));
    c.fill(stroke(lancet(ax + 2, 13, 214, 184, 280), 2, true), rgb(120, 114, 142));
    // Sill and a low balustrade across the opening.
    c.fillRect(ax - 30, 280, 60, 5, rgb(226, 224, 238));
    c.fillRect(ax - 30, 285, 60, 2, rgb(96, 92, 118));
    for (float bx = ax - 26; bx < ax + 28; bx += 8) c.fill(capsule(bx, 290, bx, 306, 2.2f, 2.8f), rgb(196, 192, 214));
    c.fillRect(ax - 30, 306, 60, 4, rgb(210, 206, 226));
  }

  // Buttresses in three stages with sloped set-offs, each crowned by a
  // pinnacle; drawn at 0 and 256 so that the row joins.
  for (float bx : {0.0f, 128.0f, 256.0f}) {
    const float stages[3][3] = {{14, 56, 150}, {18, 156, 236}, {23, 242, 320}};
    for (const auto& st : stages) {
      const float hw = st[0], y0 = st[1], y1 = st[2];
      c.fill(Path().add(rectPts(bx - hw, y0, hw, y1 - y0)), stone(front));
      c.fill(Path().add(rectPts(bx, y0, hw, y1 - y0)), stone(shade));
      c.fillRect(bx - hw, y0, 2, y1 - y0, rgb(240, 238, 250));
      c.fillRect(bx + hw - 2, y0, 2, y1 - y0, rgb(96, 92, 120));
      // The weathering above the stage: a slope from the narrower stage.
      Path slope;
      slope.add({Pt{bx - hw, y0}, Pt{bx - hw + 5, y0 - 6}, Pt{bx + hw - 5, y0 - 6}, Pt{bx + hw, y0}});
      c.fill(slope, linear(bx, y0 - 6, rgb(236, 234, 246), bx, y0, rgb(170, 166, 190)));
    }
    // Pinnacle: a shaft with a gablet, then a crocketed spire and finial.
    c.fill(Path().add(rectPts(bx - 10, 30, 10, 26)), stone(front));
    c.fill(Path().add(rectPts(bx, 30, 10, 26)), stone(shade));
    c.fill(Path().add({Pt{bx - 12, 32}, Pt{bx, 2}, Pt{bx, 32}}), linear(bx - 12, 0, rgb(240, 238, 250), bx, 32, rgb(200, 196, 220)));
    c.fill(Path().add({Pt{bx, 2}, Pt{bx + 12, 32}, Pt{bx, 32}}), rgb(150, 146, 172));
    for (float y : {12.0f, 20.0f, 28.0f}) {
      const float w = (y - 2) * 12 / 30;
      c.fill(Path().add(ellipsePts(bx - w - 1, y, 2.2f, 1.8f)), rgb(240, 238, 250));
      c.fill(Path().add(ellipsePts(bx + w + 1, y, 2.2f, 1.8f)), rgb(170, 166, 190));
    }
    c.fill(Path().add(ellipsePts(bx, 2, 2.5f, 2.5f)), rgb(250, 248, 255));
    c.fillRect(bx - 12, 54, 24, 3, rgb(226, 224, 238));
  }
  c.threshold();
}

// Theme-0 underground row, every 128 px: the cave's back wall of layered
// rock, set back in shadow and fading into the dark below, under a rock
// ceiling hung with stalactites: knobbly dripstone that flares out of the
// ceiling and narrows to a blunt, wet tip, rounded by light from the left.
void caveRow(Canvas& c, const Ctx& ctx) {
  Noise n(1795);
  Noise strata(1796);
  // The cave's rock on the shared stone ramps, its wet tips on the ice ramp.
  const Palette& pal = ctx.content.palette("stone");
  const Col s1 = pal.get("stone1"), s2 = pal.get("stone2"), s3 = pal.get("stone3"), s5 = pal.get("stone5"),
            s6 = pal.get("stone6"), ice3 = pal.get("ice3"), ice4 = pal.get("ice4"), ice5 = pal.get("ice5");
  struct Stal {
    float x, w, len, phase;
  };
  const Stal stals[] = {{9, 10, 62, 0.3f}, {23, 6, 30, 2.0f}, {44, 13, 96, 1.1f}, {60, 7, 44, 4.0f},
                        {82, 11, 76, 2.7f}, {98, 6, 36, 5.1f}, {114, 9, 52, 0.9f}};
  auto ceilingAt = [&](float x) { return 24 + 12 * n.fbm(x, 0, 128, 8, 3); };
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 128; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float grain = n.fbm(fx, fy, 128, 32, 3);
      // Back wall: sinuous strata, each layer lit on its top and shaded
      // under its ledge.
      const float warp = 10 * strata.fbm(fx, fy, 128, 4, 2);
      const float layer = std::fmod(fy + warp + 64, 18.0f) / 18.0f;
      Col rock = mix(mix(s1, s2, 0.7f), mix(s2, s3, 0.5f), 0.5f * grain + 0.5f * layer);
      if (layer > 0.88f) rock = scale(rock, 0.7f);
      const float fade = fy < 110 ? 1.0f : std::max(0.1f, 1 - (fy - 110) / 140);
      Col out = scale(rock, fade);
      // The ceiling mass.
      const float ceiling = ceilingAt(fx);
      if (fy < ceiling) {
        const float lump = n.fbm(fx, fy, 128, 8, 2);
        out = mix(s3, s5, std::clamp(1.6f * grain - 0.3f + 0.3f * lump, 0.0f, 1.0f));
        if (std::fabs(strata.fbm(fx, fy * 2, 128, 8, 2) - 0.5f) < 0.03f) out = scale(out, 0.7f);
        if (fy > ceiling - 4) out = scale(out, 0.75f);
      }
      // Stalactites (nearest in front), each wrapping round the row's ends.
      for (const Stal& st : stals)
        for (float wrap : {-128.0f, 0.0f, 128.0f}) {
          const float dx = fx - (st.x + wrap);
          const float top = ceilingAt(st.x) - 6;
          const float d = fy - top;
          if (d < 0 || d > st.len + 3 || fy < ceiling - 3) continue;
          const float taper = std::pow(std::max(0.0f, 1 - d / st.len), 0.6f);
          const float knobs = 1 + 0.18f * std::sin(d * 0.3f + st.phase) + 0.08f * std::sin(d * 0.85f + st.phase * 2);
          float half = (st.w * taper + st.w * 1.1f * std::exp(-d / 6)) * knobs;
          // The blunt tip: a half disc of radius 3 ends the column.
          const float tipY = st.len;
          if (d > tipY - 3) half = 3 * std::sqrt(std::max(0.0f, 1 - (d - (tipY - 3)) * (d - (tipY - 3)) / 9));
          if (std::fabs(dx) >= half) continue;
          const float u = dx / half;
          const float lit = 0.5f - 0.42f * u + 0.2f * std::sqrt(std::max(0.0f, 1 - u * u));
          const float mottle = n.fbm(fx * 2, fy, 128, 16, 3);
          out = mix(mix(s2, s3, 0.4f), mix(s5, s6, 0.5f), std::clamp(lit * (0.7f + 0.5f * mottle), 0.0f, 1.0f));
          if (std::fmod(d + 4 * mottle, 11.0f) < 1.0f) out = scale(out, 0.88f);  // growth bands
          if (d > tipY - 5) out = mix(out, ice3, 0.3f);                          // the wet tip
        }
      c.set(x, y, out, 1);
    }
  // A drop gathering under the longer tips.
  for (const Stal& st : stals)
    if (st.len > 50) {
      const int x = static_cast<int>(st.x), y = static_cast<int>(ceilingAt(st.x) - 6 + st.len + 3);
      c.set(x, y, ice5, 1);
      c.set(x, y + 1, ice4, 1);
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

// One row of the night city: buildings of varied roofs (flat, gabled,
// domed, crenellated, spired) with lit windows; `far` rows are lighter and
// bluer, lost in the haze, with fewer lights.
// Buildings over [keepLeft, keepRight) stay low, clear of the tower's foot.
void cityRow(Canvas& c, Rng& rng, float base, float minH, float maxH, Col body, Col edge, float lights,
             float keepLeft = 0, float keepRight = 0) {
  float x = -rng.range(0, 30);
  while (x < 1024) {
    const float w = rng.range(26, 64);
    float h = rng.range(minH, maxH);
    if (x + w > keepLeft && x < keepRight) h = std::min(h, minH * 0.8f);
    const float top = base - h;
    Path b;
    b.add(rectPts(x, top, w, 480 - top));
    const int roof = rng.below(5);
    if (roof == 1) b.add({Pt{x - 2, top + 1}, Pt{x + w / 2, top - w * 0.45f}, Pt{x + w + 2, top + 1}});
    if (roof == 2) b.add(ellipsePts(x + w / 2, top, w * 0.36f, w * 0.3f));
    if (roof == 3)
      for (float m = x; m + 5 <= x + w; m += 10) b.add(rectPts(m, top - 5, 6, 6));
    if (roof == 4) {
      b.add(rectPts(x + w / 2 - 4, top - 16, 8, 17));
      b.add({Pt{x + w / 2 - 6, top - 15}, Pt{x + w / 2, top - 40}, Pt{x + w / 2 + 6, top - 15}});
    }
    c.fill(b, body);
    // A faint rim of moonlight on the left edge and the roof.
    c.fillRect(x, top, 1.5f, 480 - top, edge, 0.8f);
    for (float wy = top + 8; wy < 474; wy += 14)
      for (float wx = x + 5; wx + 4 < x + w - 3; wx += 9)
        if (rng.uniform() < lights) {
          const Col glow = mix(rgb(255, 214, 120), rgb(255, 240, 190), rng.uniform());
          c.fillRect(wx, wy, 4, 6, glow, 0.6f + 0.4f * rng.uniform());
        }
    x += w + rng.range(-6, 4);
  }
}

// Themes 2/4: the spire at night over a sleeping city, over black. Stars
// and a moon in a deep sky, hills and a far city lost in haze, a nearer
// city with lit windows, and the tower itself: buttressed, banded, lit
// windows climbing it to a glowing crown.
void towerLayer(Canvas& c, const Ctx&) {
  Noise n(1807);
  c.fillAll([&](float x, float y) {
    Col sky = mix(rgb(28, 22, 70), rgb(8, 6, 20), std::min(1.0f, y / 420.0f));
    const float haze = std::max(0.0f, (y - 250) / 230.0f);
    sky = mix(sky, rgb(60, 44, 92), haze * 0.55f);
    const float cloud = n.fbm(x, y * 3, 1024, 8, 4);
    if (y < 300 && cloud > 0.58f) sky = mix(sky, rgb(70, 64, 120), std::min(0.6f, (cloud - 0.58f) * 3));
    return sky;
  });
  Rng rng(1807);
  for (int i = 0; i < 220; ++i) {
    const int x = rng.below(1024), y = rng.below(320);
    const float b = rng.uniform();
    c.set(x, y, mix(rgb(150, 150, 200), rgb(255, 255, 255), b), 1);
    if (b > 0.93f) {
      c.set(x + 1, y, rgb(170, 170, 220), 1);
      c.set(x - 1, y, rgb(170, 170, 220), 1);
      c.set(x, y + 1, rgb(170, 170, 220), 1);
      c.set(x, y - 1, rgb(170, 170, 220), 1);
    }
  }
  // The moon with a soft halo.
  for (int y = 0; y < 200; ++y)
    for (int x = 720; x < 920; ++x) {
      const float d = std::hypot(x - 820.0f, y - 92.0f);
      if (d < 100) c.blend(x, y, rgb(96, 90, 160), 0.45f * (1 - d / 100) * (1 - d / 100));
    }
  c.fill(Path().add(ellipsePts(820, 92, 26, 26)), radial(812, 84, 30, rgb(255, 252, 230), rgb(220, 214, 190)));
  c.fill(Path().add(ellipsePts(828, 98, 6, 5)), rgb(212, 206, 184));
  c.fill(Path().add(ellipsePts(810, 100, 4, 3)), rgb(218, 212, 190));
  // Hills, then the far city in the haze.
  std::vector<Pt> hills;
  for (int x = 0; x <= 1024; x += 8)
    hills.push_back(Pt{static_cast<float>(x), 330 - 60 * n.fbm(static_cast<float>(x), 0, 1024, 6, 3)});
  hills.push_back(Pt{1024, 480});
  hills.push_back(Pt{0, 480});
  c.fill(Path().add(hills), rgb(44, 36, 86));
  cityRow(c, rng, 392, 30, 90, rgb(52, 44, 98), rgb(90, 82, 150), 0.05f);
  // The tower: a tapering shaft with buttresses and bands, lit windows and
  // a glowing crown under a needle spire.
  const float cx = 512;
  Path shaft;
  shaft.add({Pt{cx - 44, 480}, Pt{cx - 26, 150}, Pt{cx + 26, 150}, Pt{cx + 44, 480}});
  c.fill(shaft, linear(cx - 44, 0, rgb(70, 58, 120), cx + 44, 0, rgb(34, 26, 70)));
  for (float side : {-1.0f, 1.0f}) {
    Path but;
    but.add({Pt{cx + side * 44, 480}, Pt{cx + side * 62, 480}, Pt{cx + side * 40, 300}, Pt{cx + side * 32, 300}});
    c.fill(but, side < 0 ? rgb(64, 54, 112) : rgb(30, 24, 62));
  }
  for (float y = 190; y < 480; y += 48) {
    const float half = 26 + 18 * (y - 150) / 330;
    c.fillRect(cx - half - 2, y, 2 * half + 4, 4, rgb(90, 80, 146));
    for (float wx : {-0.45f, 0.0f, 0.45f}) {
      const float x = cx + wx * half;
      c.fill(Path().add(roundRectPts(x - 3.5f, y + 14, 7, 16, 3.5f)), rgb(255, 206, 110));
      c.fill(Path().add(roundRectPts(x - 2, y + 16, 4, 6, 2)), rgb(255, 244, 200));
    }
  }
  // The crown: a lit gallery, a belfry with arches and the spire.
  c.fill(Path().add(rectPts(cx - 34, 138, 68, 14)), rgb(84, 72, 140));
  c.fill(Path().add(rectPts(cx - 22, 96, 44, 44)), linear(cx - 22, 0, rgb(84, 72, 140), cx + 22, 0, rgb(40, 32, 80)));
  for (float ax : {cx - 11, cx + 11})
    c.fill(Path().add(roundRectPts(ax - 5, 104, 10, 26, 5)), radial(ax, 118, 16, rgb(255, 250, 210), rgb(255, 170, 80)));
  c.fill(Path().add({Pt{cx - 26, 98}, Pt{cx, 14}, Pt{cx + 26, 98}}), linear(cx - 26, 0, rgb(84, 72, 140), cx + 26, 0, rgb(36, 28, 74)));
  c.fill(capsule(cx, 14, cx, 2, 1.5f, 1), rgb(200, 190, 240));
  for (int x = 0; x < 1024; ++x)
    for (int y = 140; y < 152; ++y)
      if (c.alpha(x, y) > 0 && std::fabs(x - cx) < 34 && (x % 6) < 3 && y < 146) c.set(x, y, rgb(255, 210, 130), 1);
  // The near city in front of the tower's foot.
  Rng near(1808);
  cityRow(c, near, 440, 40, 110, rgb(22, 16, 46), rgb(70, 60, 120), 0.12f, cx - 70, cx + 70);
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
