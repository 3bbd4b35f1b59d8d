// HUD pieces, items, keys and effects on sheet 1.
#include <cmath>
#include <string>

#include "art.h"

namespace cg {

namespace {
// One full turn in radians, used for the clover lobes, the chunk outlines, the star rotation and
// the spark angles.
constexpr float kTau = 6.2831853f;

// Each key's two gradient ends: the bow and the shaft shade from the light colour to the dark one.
struct KeyLook {
  Col light, dark;
};
// Indexed everywhere by kind % 7, so kinds past 6 wrap around; kind 9, for example, takes entry 2.
const KeyLook kKeys[7] = {
    {rgb(255, 230, 110), rgb(190, 130, 20)},   // gold
    {rgb(240, 244, 255), rgb(130, 140, 165)},  // silver
    {rgb(255, 120, 120), rgb(180, 20, 40)},    // red
    {rgb(130, 170, 255), rgb(30, 60, 190)},    // blue
    {rgb(140, 240, 140), rgb(20, 140, 50)},    // green
    {rgb(220, 150, 255), rgb(120, 40, 180)},   // violet
    {rgb(90, 84, 110), rgb(20, 16, 30)},       // obsidian (white rim)
};
}  // namespace

// These give other code the same colours the key painters use, under the same kind % 7 wrap.
Col keyColour(int kind) { return kKeys[kind % 7].light; }
Col keyShade(int kind) { return kKeys[kind % 7].dark; }

// The kind picks the bow's outline. Every shape then gets the same radial shading, lit from up and
// left of centre, and a dark hole punched over it at the centre.
void drawKeyBow(Canvas& c, float cx, float cy, float r, int kind) {
  Path bow;
  switch (kind % 7) {
    case 0: bow.add(ellipsePts(cx, cy, r, r)); break;                        // ring
    case 1: bow.add(rectPts(cx - r, cy - r, 2 * r, 2 * r)); break;           // square
    case 2:                                                                  // heart
      bow.add(ellipsePts(cx - r * 0.45f, cy - r * 0.2f, r * 0.6f, r * 0.6f));
      bow.add(ellipsePts(cx + r * 0.45f, cy - r * 0.2f, r * 0.6f, r * 0.6f));
      bow.add({Pt{cx - r * 1.0f, cy}, Pt{cx + r * 1.0f, cy}, Pt{cx, cy + r * 1.05f}});
      break;
    case 3: bow.add(starPts(cx, cy, r * 1.2f, r * 0.85f, 2, 0)); break;     // diamond
    // Three lobes a third of a turn apart, starting at -kTau/4; since y grows downward, the first
    // lobe sits straight above the centre.
    case 4:                                                                  // clover
      for (int i = 0; i < 3; ++i) {
        float a = kTau * i / 3 - kTau / 4;
        bow.add(ellipsePts(cx + std::cos(a) * r * 0.5f, cy + std::sin(a) * r * 0.5f, r * 0.55f, r * 0.55f));
      }
      break;
    case 5: bow.add(starPts(cx, cy, r * 1.2f, r * 0.55f, 5, -kTau / 4)); break;  // star
    // Kind 6 and any other leftover case get an upward-pointing triangle.
    default: bow.add({Pt{cx, cy - r * 1.1f}, Pt{cx + r * 1.1f, cy + r * 0.8f}, Pt{cx - r * 1.1f, cy + r * 0.8f}});
  }
  const KeyLook& k = kKeys[kind % 7];
  c.fill(bow, radial(cx - r * 0.4f, cy - r * 0.4f, r * 1.6f, k.light, k.dark));
  Path hole;
  hole.add(ellipsePts(cx, cy, r * 0.32f, r * 0.32f));
  c.fill(hole, rgb(20, 14, 30));
  // For kind 6 the triangle is the path's only contour, so the white rim runs around the whole
  // bow.
  if (kind % 7 == 6) c.fill(stroke(bow.contours[0], 1.6f, true), rgb(255, 255, 255));
}

// The shaft bar runs from cx-2s to cx+10s, with two teeth hanging below it. The bow is drawn last
// and centred 5.5s back along the angle, so it covers the bar's left end.
void drawKey(Canvas& c, float cx, float cy, float s, int kind, float angle) {
  const KeyLook& k = kKeys[kind % 7];
  // Built pointing right around (cx, cy), then turned.
  Path shaft;
  shaft.add(rectPts(cx - 2 * s, cy - 1.6f * s, 12 * s, 3.2f * s));
  shaft.add(rectPts(cx + 6 * s, cy + 1.2f * s, 2.4f * s, 3.5f * s));
  shaft.add(rectPts(cx + 2.6f * s, cy + 1.2f * s, 2.4f * s, 2.6f * s));
  Path turned = shaft.transformed(cx, cy, angle, 1, 1, 0, 0);
  // The gradient uses unrotated screen coordinates, so the shaft stays lit from above at any
  // angle.
  c.fill(turned, linear(cx, cy - 2 * s, k.light, cx, cy + 4 * s, k.dark));
  // contours[0] is the long bar added first, so only the bar gets the obsidian rim, not the teeth.
  if (kind % 7 == 6) c.fill(stroke(turned.contours[0], 1.2f, true), rgb(255, 255, 255), 0.8f);
  float bx = cx - 5.5f * s * std::cos(angle), by = cy - 5.5f * s * std::sin(angle);
  drawKeyBow(c, bx, by, 4.6f * s, kind);
}

// The outline has a flat top at cy-0.7r, is widest at cy-0.2r and comes to a point at cy+r. The
// table and the lower facet are filled over the gradient body, and the glint goes last so nothing
// covers it.
void drawGem(Canvas& c, float cx, float cy, float r, Col light, Col mid, Col dark) {
  Path gem;
  gem.add({Pt{cx - r * 0.55f, cy - r * 0.7f}, Pt{cx + r * 0.55f, cy - r * 0.7f}, Pt{cx + r, cy - r * 0.2f},
           Pt{cx, cy + r}, Pt{cx - r, cy - r * 0.2f}});
  c.fill(gem, linear(cx - r, cy - r, light, cx + r, cy + r, dark));
  Path table;
  table.add({Pt{cx - r * 0.55f, cy - r * 0.7f}, Pt{cx + r * 0.55f, cy - r * 0.7f}, Pt{cx + r * 0.3f, cy - r * 0.2f},
             Pt{cx - r * 0.3f, cy - r * 0.2f}});
  c.fill(table, light);
  Path facet;
  facet.add({Pt{cx - r * 0.3f, cy - r * 0.2f}, Pt{cx + r * 0.3f, cy - r * 0.2f}, Pt{cx, cy + r}});
  c.fill(facet, mid);
  c.fill(capsule(cx - r * 0.5f, cy - r * 0.45f, cx - r * 0.2f, cy - r * 0.45f, r * 0.18f, r * 0.18f),
         rgb(255, 255, 255));
}

namespace {

// The fitted text is inset 1 px from x and centred vertically in the h-tall box. Its gradient runs
// from white at y to pale grey at y+h, whatever the glyph height.
void label(Canvas& c, const Ctx& ctx, const std::string& text, int x, int y, int w, int h) {
  TextMask m = ctx.font.fit(text, w - 2, h - 4, h, 0.75f);
  paintText(c, m, x + 1, y + (h - m.h) / 2, linear(0, static_cast<float>(y), rgb(255, 255, 255), 0,
                                                     static_cast<float>(y + h), rgb(210, 210, 224)));
}

void paintLifePlate(Canvas& c, const Ctx& ctx) {
  label(c, ctx, ctx.content.string("hud.life", "LIFE"), 2, 1, 44, 15);
  c.fillRect(2, 20, 76, 3, rgb(200, 200, 214));
  c.fillRect(2, 25, 50, 2, rgb(150, 150, 170));
  c.finish(rgb(0, 0, 0));
}

// Two 15-px label boxes stacked at y=1 and y=17, with one free row between them.
void paintRestTime(Canvas& c, const Ctx& ctx) {
  label(c, ctx, ctx.content.string("hud.rest", "REST"), 2, 1, 40, 15);
  label(c, ctx, ctx.content.string("hud.time", "TIME"), 2, 17, 40, 15);
  c.finish(rgb(0, 0, 0));
}

// Looks up the content string under key and uses fallback when that string is absent.
void paintSmallLabel(Canvas& c, const Ctx& ctx, const std::string& key, const char* fallback) {
  label(c, ctx, ctx.content.string(key, fallback), 1, 1, 44, 15);
  c.finish(rgb(0, 0, 0));
}

// Ends with threshold() and no outline colour, unlike the outlined item icons.
void paintKeyPanel(Canvas& c, const Ctx&) {
  Path p;
  p.add(roundRectPts(0, 0, 128, 32, 10));
  c.fill(p, rgb(16, 14, 34));
  c.fill(stroke(roundRectPts(1.5f, 1.5f, 125, 29, 9), 1.5f, true), rgb(90, 90, 130));
  c.threshold();
}

void paintKeyIcon(Canvas& c, int kind) {
  // With s=1.45 and angle -0.6, the bow centre lands near (10.4, 21.5) with radius about 6.7, and
  // the shaft rises toward the upper right.
  drawKey(c, 17, 17, 1.45f, kind, -0.6f);
  c.finish(kOutline());
}

void paintEmblem(Canvas& c, const Ctx&) {
  Path star;
  star.add(starPts(16, 16, 14, 6, 6, 0));
  c.fill(star, radial(14, 14, 14, rgb(255, 250, 220), rgb(230, 120, 220)));
  c.finish(kOutline());
}

void paintGleam(Canvas& c, const Ctx&) {
  Path p;
  p.add({Pt{1, 8}, Pt{14, 5}, Pt{16, 1}, Pt{18, 5}, Pt{31, 8}, Pt{18, 11}, Pt{16, 15}, Pt{14, 11}});
  c.fill(p, radial(16, 8, 14, rgb(255, 255, 255), rgb(190, 200, 255)));
  c.threshold();
}

void paintChevron(Canvas& c, const Ctx&) {
  Path p;
  p.addPath(stroke({Pt{5, 10}, Pt{16, 20}, Pt{27, 10}}, 5));
  p.addPath(stroke({Pt{5, 18}, Pt{16, 28}, Pt{27, 18}}, 3));
  p.add(starPts(16, 6, 5, 2, 4, 0));
  c.fill(p, rgb(240, 236, 255));
  c.threshold();
}

// Each of ids 20..23 seeds its own generator, so id 20 always gets seed 143 and the same rock.
// There are 5 plus rng.below(3) vertices around (8,8), at radii up to 6.8, which keeps the shape
// inside 16 px.
void paintChunk(Canvas& c, int seed) {
  Rng rng(static_cast<uint32_t>(seed) * 7 + 3);
  std::vector<Pt> pts;
  int n = 5 + rng.below(3);
  for (int i = 0; i < n; ++i) {
    float a = kTau * i / n + rng.range(-0.3f, 0.3f);
    float r = rng.range(4.5f, 6.8f);
    pts.push_back(Pt{8 + std::cos(a) * r, 8 + std::sin(a) * r});
  }
  Path p;
  p.add(pts);
  c.fill(p, linear(3, 3, rgb(200, 190, 176), 13, 13, rgb(96, 86, 80)));
  c.finish(kOutline());
}

// Items rest with their lowest drawn pixels on row 30.
void paintGemItem(Canvas& c, const Ctx&) {
  // The gem's point is at 17+12.5 = 29.5, so the shape ends just above row 30 and its outline
  // reaches that row.
  drawGem(c, 16, 17, 12.5f, rgb(180, 255, 230), rgb(40, 200, 150), rgb(10, 100, 80));
  c.finish(kOutline());
}

void paintDiamond(Canvas& c, const Ctx&) {
  drawGem(c, 16, 17, 12.5f, rgb(255, 255, 255), rgb(170, 220, 255), rgb(90, 120, 230));
  Path spark;
  spark.add(starPts(25, 7, 5, 1.2f, 4, 0));
  c.fill(spark, rgb(255, 255, 255));
  c.finish(kOutline());
}

void paintHeart(Canvas& c, const Ctx&) {
  Path h;
  h.add(ellipsePts(10.5f, 13, 7.5f, 7.5f));
  h.add(ellipsePts(21.5f, 13, 7.5f, 7.5f));
  // The triangle's top corners at y=15 meet the two lobes below their centres, so the sides join
  // without a notch.
  h.add({Pt{3.4f, 15}, Pt{28.6f, 15}, Pt{16, 30}});
  c.fill(h, radial(11, 10, 18, rgb(255, 150, 160), rgb(200, 20, 50)));
  c.fill(capsule(8, 9, 11, 8, 3, 3), rgb(255, 240, 240));
  c.finish(kOutline());
}

void paintClock(Canvas& c, const Ctx&) {
  Path body;
  body.add(ellipsePts(16, 17, 12.5f, 12.5f));
  c.fill(body, radial(16, 17, 13, rgb(255, 220, 100), rgb(190, 120, 20)));
  Path face;
  face.add(ellipsePts(16, 17, 9.5f, 9.5f));
  c.fill(face, rgb(252, 250, 240));
  c.fill(capsule(16, 17, 16, 10, 2, 2), rgb(30, 30, 50));
  c.fill(capsule(16, 17, 21, 19, 2, 2), rgb(30, 30, 50));
  c.fill(capsule(12, 3, 20, 3, 4, 4), rgb(210, 150, 40));
  c.finish(kOutline());
}

void paintPoison(Canvas& c, const Ctx&) {
  Path flask;
  flask.add(ellipsePts(16, 21, 10, 9.5f));
  flask.add(rectPts(12.5f, 4, 7, 12));
  c.fill(flask, rgb(70, 30, 90));
  Path liquid;
  liquid.add(ellipsePts(16, 22, 8.5f, 7.5f));
  c.fill(liquid, radial(13, 19, 11, rgb(200, 255, 90), rgb(90, 150, 20)));
  c.fill(capsule(12, 4, 20, 4, 3.5f, 3.5f), rgb(150, 100, 60));
  // A skull: there is no mistaking it.
  Path skull;
  skull.add(ellipsePts(16, 20, 4.5f, 4));
  skull.add(rectPts(13.5f, 22, 5, 4));
  c.fill(skull, rgb(250, 250, 240));
  // A capsule whose two ends are the same point makes a round dot of radius 2, one for each eye
  // socket.
  c.fill(capsule(14.3f, 20, 14.3f, 20, 2, 2), rgb(40, 20, 50));
  c.fill(capsule(17.7f, 20, 17.7f, 20, 2, 2), rgb(40, 20, 50));
  c.finish(kOutline());
}

void paintGoalOrb(Canvas& c, const Ctx&) {
  Path orb;
  // Centred at (32, 34) with radius 27.5, so the orb's bottom sits at y=61.5.
  orb.add(ellipsePts(32, 34, 27.5f, 27.5f));
  c.fill(orb, radial(24, 22, 38, rgb(255, 255, 255), rgb(120, 80, 220)));
  Path inner;
  inner.add(starPts(32, 33, 15, 6, 4, 0));
  c.fill(inner, rgb(255, 250, 210), 0.8f);
  c.fill(capsule(20, 16, 26, 13, 5, 4), rgb(255, 255, 255));
  c.finish(kOutline());
}

void paintNoItem(Canvas& c, const Ctx&) {
  c.fill(stroke(ellipsePts(16, 16, 11, 11), 3.5f, true), rgb(240, 80, 80));
  // The bar from (9,23) to (23,9) crosses the ring's centre diagonally, like a prohibition sign.
  c.fill(capsule(9, 23, 23, 9, 3.5f, 3.5f), rgb(240, 80, 80));
  c.finish(kOutline());
}

// Spark runs: radial glows on the key that shrink and dim over eight
// frames; pixels too dark to add anything stay keyed.
void paintSpark(Canvas& c, int frame, Col hot, Col edge) {
  // t runs from 0 on frame 0 to 1 on frame 7. On frame 4, for example, t≈0.571, the radius is
  // about 7.4 and the brightness is about 0.54.
  const float t = frame / 7.0f;
  const float radius = 14.5f * (1 - t) + 2.0f * t;
  const float bright = 1.0f - 0.8f * t;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float dx = x + 0.5f - 16, dy = y + 0.5f - 16;
      float d = std::sqrt(dx * dx + dy * dy) / radius;
      if (d >= 1) continue;
      // A four-pointed glint on the early frames.
      float ray = frame < 4 ? std::max(0.0f, 1 - std::min(std::fabs(dx), std::fabs(dy)) / 2.0f) * 0.5f : 0;
      // The falloff is quadratic in d, and the ray fades toward the rim. At the centre on frame 0
      // the sum is about 1.8, which is clamped to 1.
      float v = std::min(1.0f, ((1 - d) * (1 - d) * 1.6f + ray * (1 - d)) * bright);
      if (v < 0.06f) continue;
      // Faint pixels take the edge colour and strong ones the hot colour. The result is then
      // darkened by v so the glow fades outward.
      Col col = mix(edge, hot, std::min(1.0f, v * 1.2f));
      c.set(x, y, scale(col, v), 1);
    }
}

}  // namespace

void registerHud(Registry& r) {
  // These ids come entirely from paintArt with their own id.
  for (int id : {3, 5, 6, 7, 8, 17, 18, 19, 51, 52})
    r.sprites[id] = [id](Canvas& c, const Ctx& ctx) { paintArt(c, ctx, id); };
  r.sprites[30] = [](Canvas& c, const Ctx& ctx) { paintArt(c, ctx, 8); };  // the left cell of 8
  r.sprites[1] = paintLifePlate;
  r.sprites[2] = paintRestTime;
  r.sprites[9] = [](Canvas& c, const Ctx& ctx) { paintSmallLabel(c, ctx, "hud.keys", "KEYS"); };
  r.sprites[10] = [](Canvas& c, const Ctx& ctx) { paintSmallLabel(c, ctx, "hud.area", "AREA"); };
  r.sprites[45] = paintKeyPanel;
  // Key icons 32..38 take kinds 0..6 in order: gold through obsidian.
  for (int k = 0; k < 7; ++k) r.sprites[32 + k] = [k](Canvas& c, const Ctx&) { paintKeyIcon(c, k); };
  r.sprites[47] = paintEmblem;
  r.sprites[14] = paintGleam;
  r.sprites[15] = paintChevron;
  for (int id = 20; id <= 23; ++id) r.sprites[id] = [id](Canvas& c, const Ctx&) { paintChunk(c, id); };
  r.sprites[39] = paintGemItem;
  r.sprites[40] = paintHeart;
  r.sprites[42] = paintDiamond;
  r.sprites[43] = paintClock;
  r.sprites[46] = paintPoison;
  r.sprites[44] = paintGoalOrb;
  r.sprites[41] = paintNoItem;
  // Three eight-frame spark runs: gold-orange at 64..71, cyan-blue at 72..79 and pink-violet at
  // 80..87.
  for (int i = 0; i < 8; ++i) {
    r.sprites[64 + i] = [i](Canvas& c, const Ctx&) { paintSpark(c, i, rgb(255, 250, 220), rgb(255, 120, 20)); };
    r.sprites[72 + i] = [i](Canvas& c, const Ctx&) { paintSpark(c, i, rgb(230, 255, 255), rgb(40, 170, 255)); };
    r.sprites[80 + i] = [i](Canvas& c, const Ctx&) { paintSpark(c, i, rgb(255, 220, 255), rgb(190, 60, 230)); };
  }
}

}  // namespace cg
