// Enemy drawing with made-up marker pictures: where each case puts its
// sprites, the random numbers it takes (dying shake, orb jitter), the hit
// flash tint, the ring and halo blends, and the kit state it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "actors/objects.h"
#include "enemies/enemies.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/image_store.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/raster.h"
#include "shell/draw.h"
#include "shell/sprites.h"
#include "support/pictures.h"

using testmaps::DrawsMadeBy;

namespace {

// Full alpha byte OR'd into every picture pixel; Pixel() masks it off again, so the checks compare
// only the RGB part.
constexpr uint32_t kOpaque = 0xFF000000u;

// Packs 0..255 channels as 0xRRGGBB with no clamping. For example, Rgb(255, 15, 15) is 0xFF0F0F,
// and Rgb(0, 0, 255) is 0x0000FF.
uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

using testpictures::MakePicture;

// Gives the id MakePicture returns for a w x h picture in which every pixel is the opaque colour
// rgb; callers store it in SpriteTable.
int Solid(int w, int h, uint32_t rgb) {
  return MakePicture(w, h, [rgb](int, int) { return kOpaque | rgb; });
}

// A marker picture names its sprite id by colour: 6x5 pixels whose left
// column ("head") differs from the rest, so a mirrored draw shows too.
uint32_t HeadColour(int id) { return Rgb(id & 0xFF, id >> 8, 0xC0); }
// Uses the same id bytes as HeadColour but blue 0x60 instead of 0xC0, so the head and body of one
// id differ only in blue. Id 782 (0x30E) gives head Rgb(14, 3, 0xC0) and body Rgb(14, 3, 0x60).
uint32_t BodyColour(int id) { return Rgb(id & 0xFF, id >> 8, 0x60); }
// Column 0 is the head and columns 1..5 are the body. A plain draw puts the head at the left edge
// and a mirrored draw puts it at the right.
void MakeMarker(int id) {
  SpriteTable[id] = MakePicture(6, 5, [id](int x, int) { return kOpaque | (x == 0 ? HeadColour(id) : BodyColour(id)); });
}

// Reads the 640-wide, row-major back buffer without bounds checks, so callers keep x in 0..639 and
// y in 0..479.
uint32_t Pixel(int x, int y) { return kit::backBuffer()[y * 640 + x] & 0xFFFFFFu; }

// Where a marker was drawn: its top-left corner as a plain draw would put
// it, and whether it was mirrored.
struct Place {
  int x, y;
  bool mirrored;
  // Orders by y, then x, then mirrored, which is the row-major order Markers scans in, so sorted
  // vectors of places can be compared whole.
  bool operator<(const Place& o) const { return std::tie(y, x, mirrored) < std::tie(o.y, o.x, o.mirrored); }
  bool operator==(const Place& o) const { return x == o.x && y == o.y && mirrored == o.mirrored; }
};
// Lets gtest print a Place in EXPECT_EQ failure messages.
std::ostream& operator<<(std::ostream& os, const Place& p) {
  return os << "(" << p.x << ", " << p.y << (p.mirrored ? ", mirrored)" : ")");
}
// Expected top-left corner of a marker, not mirrored unless asked.
Place Top(int x, int y, bool mirrored = false) { return {x, y, mirrored}; }
// A marker drawn centred with scale 1 and angle 0.
Place Centre(int x, int y) { return {x - 3, y - 2, false}; }

// Finds every drawn copy of marker id by its head column, which is a 1x5 strip of head colour at
// the left or right edge.
std::vector<Place> Markers(int id) {
  std::vector<Place> out;
  const uint32_t head = HeadColour(id), body = BodyColour(id);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Takes only the topmost pixel of each head strip, so a 5-pixel-tall head yields one entry
      // rather than five.
      if (Pixel(x, y) != head || (y > 0 && Pixel(x, y - 1) == head)) continue;
      // In a mirrored copy the head is the rightmost column and body colour sits to its left. The
      // reported corner is then 5 px further left: a mirrored copy at Top(10, 20) has its head at
      // x 15 and is reported as (10, 20, mirrored).
      const bool mirrored = x > 0 && Pixel(x - 1, y) == body;
      out.push_back({mirrored ? x - 5 : x, y, mirrored});
    }
  }
  // Sorted by Place's order so the result can be compared with a hand-written expected vector.
  std::sort(out.begin(), out.end());
  return out;
}

// Centres of the connected patches of one colour (for turned draws).
std::vector<std::pair<double, double>> Patches(uint32_t rgb) {
  // Flood-fills 4-connected regions of exactly rgb and returns each region's mean pixel position,
  // for sprites drawn turned, where a corner can no longer be read.
  std::vector<std::pair<double, double>> out;
  // One flag per screen pixel, set once a pixel joins a patch, so each pixel is counted in exactly
  // one patch.
  std::vector<uint8_t> seen(640 * 480, 0);
  for (int start = 0; start < 640 * 480; ++start) {
    if (seen[start] || Pixel(start % 640, start / 640) != rgb) continue;
    // The fill is iterative with an explicit stack of row-major indices (y * 640 + x).
    std::vector<int> stack{start};
    // Marking on push rather than pop keeps any pixel from being pushed twice.
    seen[start] = 1;
    double sx = 0, sy = 0;
    int n = 0;
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int x = p % 640, y = p / 640;
      sx += x;
      sy += y;
      ++n;
      // Only the four edge neighbours are joined, so two copies touching only at a diagonal corner
      // stay separate patches.
      const int nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& q : nb) {
        if (q[0] < 0 || q[0] >= 640 || q[1] < 0 || q[1] >= 480) continue;
        const int i = q[1] * 640 + q[0];
        if (!seen[i] && Pixel(q[0], q[1]) == rgb) {
          seen[i] = 1;
          stack.push_back(i);
        }
      }
    }
    // n is at least 1 because the start pixel is always counted, so the division is defined.
    out.emplace_back(sx / n, sy / n);
  }
  // Sorted by x and then y of the centre; expected lists such as the spiral arms are written in
  // that order.
  std::sort(out.begin(), out.end());
  return out;
}

// Fixture that draws into a cleared 640x480 back buffer with a 40x20 map and an empty sprite
// table; tests install the pictures they look for.
class EnemyDrawTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    KitSetMakeImageAlpha(1);
    testmaps::ResetTables();
    testmaps::MakeMap(40, 20);
    // Zeroes every sprite id so only pictures a test installs show up on screen.
    std::fill(std::begin(SpriteTable), std::end(SpriteTable), 0);
    // The blend cache outlives a test: make it agree with the kit.
    SetBlend(BLEND_ALPHA, 1);
    // The ALPHA call first makes the cached pair differ from NONE/255, so this second call reaches
    // the kit, leaving kit and cache both at NONE/255.
    SetBlend(BLEND_NONE, 255);
    // On a cleared screen, a Pixel value of 0 means nothing was drawn there.
    ClearScreen();
  }
  void TearDown() override {
    // Clears the table again so pictures made here do not reach later tests.
    std::fill(std::begin(SpriteTable), std::end(SpriteTable), 0);
    HeadlessTest::TearDown();
  }

  static void ClearScreen() { std::fill(kit::backBuffer(), kit::backBuffer() + 640 * 480, 0u); }
  // Screen position is map position minus these fields. Camera(100, 100) with an object at (400,
  // 300) draws it around screen (300, 200).
  static void Camera(int x, int y) {
    liveMap[MF_CAMERA_X] = x;
    liveMap[MF_CAMERA_Y] = y;
  }
  // An object of the kind from its template; columns are then set by hand.
  static int Put(int kind, int x, int y) {
    // EXPECT_GE records a failed spawn but still returns the slot, so a caller could go on with a
    // negative slot.
    const int slot = ObjSpawn(x, y, kind);
    EXPECT_GE(slot, 0);
    return slot;
  }
  // Column-first index into ObjectTable, returned as a reference so a test can write a column.
  static int32_t& At(int column, int slot) { return ObjectTable[column][slot]; }
};

// --- random draws ------------------------------------------------------------

TEST_F(EnemyDrawTest, RandomDrawsPerCall) {
  // setup is a captureless lambda turned into a function pointer; draws is the count of random
  // numbers DrawEnemies is expected to take for that table.
  struct Case {
    const char* what;
    void (*setup)();
    int draws;
  } const cases[] = {
      {"empty table", [] {}, 0},
      {"a healthy walker", [] { Put(KIND_WALKER, 300, 200); }, 0},
      {"a dying walker", [] { At(OC_HP, Put(KIND_WALKER, 300, 200)) = 0; }, 2},
      {"a bullet frozen at hp 0 (its case draws nothing)", [] { At(OC_HP, Put(KIND_BULLET, 300, 200)) = 0; }, 2},
      {"dying far off the screen: never culled",
       [] { At(OC_HP, Put(KIND_BOULDER, 90000, -5000)) = -3; }, 2},
      {"a guard orb", [] { Put(KIND_GUARD_ORB, 300, 200); }, 16},
      {"an orb off the screen", [] { Put(KIND_GUARD_ORB, -4000, 9000); }, 16},
      {"a dying orb", [] { At(OC_HP, Put(KIND_GUARD_ORB, 300, 200)) = 0; }, 18},
      {"two orbs and a dying colossus",
       [] {
         // The 34 draws come from 16 for each orb (8 copies x 2 numbers) plus 2 for the colossus's
         // dying shake.
         Put(KIND_GUARD_ORB, 100, 100);
         At(OC_HP, Put(KIND_COLOSSUS_BOSS, 300, 200)) = 0;
         Put(KIND_GUARD_ORB, 500, 100);
       },
       34},
      {"a dying unknown kind", [] {
         // A kind with no case of its own is still shaken when dying, so it takes 2 numbers.
         const int s = Put(KIND_WALKER, 300, 200);
         At(OC_KIND, s) = OBJ_ENEMY + 77;
         At(OC_HP, s) = 0;
       }, 2},
      {"the player is not drawn here", [] {
         // An object of kind OBJ_PLAYER takes no random numbers here.
         playerSlot = ObjAlloc();
         At(OC_KIND, playerSlot) = OBJ_PLAYER;
         At(OC_WEAPON_OUT, playerSlot) = 0;
       }, 0},
      {"a returning guard summoning", [] {
         // A summoning halo, state 1 at t 40, is drawn without random numbers.
         const int s = Put(KIND_GUARD_BOSS_RETURN, 300, 200);
         At(OC_STATE, s) = 1;
         At(OC_PARAM1, s) = 40;
       }, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh tables so objects from earlier cases do not add draws.
    testmaps::ResetTables();
    c.setup();
    EXPECT_EQ(DrawsMadeBy(DrawEnemies), c.draws) << c.what;
  }
}

// The shake takes KitRandom(9) - 4 for x, then for y: -4..+5 px.
TEST_F(EnemyDrawTest, DyingShakeMovesTheObjectsOwnPointXFirst) {
  // Sprite 782 is what a spawned walker draws, with its top-left corner at (x - 32, y - 48).
  MakeMarker(782);
  const int s = Put(KIND_WALKER, 300, 200);
  At(OC_HP, s) = 0;
  std::set<int> offsets;
  // Reseeding before the draw makes DrawEnemies take the same two numbers just read: the first
  // shifts x, the second y.
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    KitSeedRandom(seed);
    const int rx = KitRandom(9);
    const int ry = KitRandom(9);
    offsets.insert(rx - 4);
    offsets.insert(ry - 4);
    KitSeedRandom(seed);
    ClearScreen();
    DrawEnemies();
    // Example: rx 3 and ry 7 put the marker at Top(267, 155). ASSERT stops at the first seed that
    // fails.
    ASSERT_EQ(Markers(782), std::vector<Place>({Top(300 - 32 + rx - 4, 200 - 48 + ry - 4)})) << "seed " << seed;
  }
  // A hundred seeds are enough to reach both ends of the range.
  EXPECT_EQ(*offsets.begin(), -4);
  EXPECT_EQ(*offsets.rbegin(), 5);

  // Parts placed from other columns stay where they are: a thrown arm.
  testmaps::ResetTables();
  MakeMarker(1030);
  MakeMarker(1031);
  MakeMarker(1032);
  // Arm boss at (400, 300) with the camera at 0. State 3 with PARAM2/PARAM3 at (150, 400) places
  // the arm at that map point.
  const int boss = Put(KIND_ARM_BOSS, 400, 300);
  At(OC_HP, boss) = 0;
  At(OC_STATE, boss) = 3;
  At(OC_PARAM2, boss) = 150;
  At(OC_PARAM3, boss) = 400;
  KitSeedRandom(7);
  const int rx = KitRandom(9);
  const int ry = KitRandom(9);
  KitSeedRandom(7);
  ClearScreen();
  DrawEnemies();
  // The body is shaken like the walker, but its corner is (x - 64, y - 101).
  EXPECT_EQ(Markers(1032), std::vector<Place>({Top(400 - 64 + rx - 4, 300 - 101 + ry - 4)}));
  EXPECT_EQ(Markers(1031), std::vector<Place>({Centre(150, 400)})) << "hurt arm while dying, not shaken";
  EXPECT_TRUE(Markers(1030).empty());
}

TEST_F(EnemyDrawTest, OrbCopiesJitterWithTheYOffsetDrawnFirst) {
  // A 1x1 white sprite 44, so each orb copy lights exactly one pixel.
  SpriteTable[44] = Solid(1, 1, Rgb(255, 255, 255));
  Put(KIND_GUARD_ORB, 320, 240);  // age 0: the copies are not turned
  const uint32_t seed = 99;
  std::set<std::pair<int, int>> want, swapped;
  KitSeedRandom(seed);
  // Repeats the draw's order. Of each pair, the first number goes to y and the second to x: a 0
  // and b 3 light pixel (321, 238).
  for (int i = 0; i < 8; ++i) {
    const int a = KitRandom(4);
    const int b = KitRandom(4);
    want.insert({320 + b - 2, 240 + a - 2});
    // The opposite assignment. The ASSERT below makes sure this seed gives a different set, so the
    // order really is checked.
    swapped.insert({320 + a - 2, 240 + b - 2});
  }
  ASSERT_NE(want, swapped) << "pick a seed that tells the orders apart";
  KitSeedRandom(seed);
  DrawEnemies();
  // Scans a 20x20 window around the orb centre, which covers every copy offset.
  std::set<std::pair<int, int>> lit;
  for (int y = 230; y < 250; ++y)
    for (int x = 310; x < 330; ++x)
      if (Pixel(x, y) != 0) lit.insert({x, y});
  // Compared as sets, so two copies landing on the same pixel count once.
  EXPECT_EQ(lit, want);
  // Each copy is drawn at alpha 63.
  const auto [x0, y0] = *want.begin();
  // GE rather than EQ, because a pixel where copies overlap can come out brighter than one copy.
  EXPECT_GE(Pixel(x0, y0) & 0xFF, 63u);
}

// --- the hit flash -------------------------------------------------------------

TEST_F(EnemyDrawTest, HitFlashTints) {
  // Cases trace the tint. A cooldown of 16 or more clears the other channels; below 16 they are
  // (16 - cooldown) x 16 - 1, so 15 gives 15, 10 gives 95 and 1 gives 239. Nonzero guard hits give
  // blue instead of red. Cooldown 0 or negative, or age 4 or 5 at cooldown 10, leave white.
  // INT_MAX is full red.
  SpriteTable[782] = Solid(1, 1, Rgb(255, 255, 255));
  struct Case {
    int cooldown, guardHits, age;
    uint32_t want;
  } const cases[] = {
      {20, 0, 0, Rgb(255, 0, 0)},      {16, 0, 1, Rgb(255, 0, 0)},        {15, 0, 2, Rgb(255, 15, 15)},
      {1, 0, 3, Rgb(255, 239, 239)},   {20, 3, 0, Rgb(0, 0, 255)},        {16, 1, 6, Rgb(0, 0, 255)},
      {1, 1, 0, Rgb(239, 239, 255)},   {10, 0, 4, Rgb(255, 255, 255)},    {10, 1, 5, Rgb(255, 255, 255)},
      {10, 0, 9, Rgb(255, 95, 95)},    {0, 0, 0, Rgb(255, 255, 255)},     {-5, 2, 0, Rgb(255, 255, 255)},
      {INT_MAX, 0, 0, Rgb(255, 0, 0)},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    ClearScreen();
    const int s = Put(KIND_WALKER, 100, 100);
    At(OC_HIT_COOLDOWN, s) = c.cooldown;
    At(OC_GUARD_HITS, s) = c.guardHits;
    At(OC_AGE, s) = c.age;
    // A second object in a later slot must come out untinted.
    Put(KIND_WALKER, 200, 100);
    DrawEnemies();
    // (x - 32, y - 48) is where the walker's 1x1 sprite lands.
    EXPECT_EQ(Pixel(100 - 32, 100 - 48), c.want) << c.cooldown << " " << c.guardHits << " " << c.age;
    EXPECT_EQ(Pixel(200 - 32, 100 - 48), Rgb(255, 255, 255));
  }
}

// --- kit state after the call -----------------------------------------------

TEST_F(EnemyDrawTest, LeavesOpaqueBlendAndWhiteTint) {
  // Only sprites 44 and 1796 have pictures, so most kinds draw nothing visible, but each still
  // runs its case.
  for (int id = 1; id < SPRITE_COUNT; ++id) SpriteTable[id] = 0;
  SpriteTable[44] = Solid(4, 4, Rgb(200, 200, 255));
  SpriteTable[1796] = Solid(8, 8, Rgb(90, 90, 90));
  // A reference to the kit's live raster state, read after each call.
  const kit::RasterState& state = kit::rasterState();
  // Four variants, each changing which object is drawn last.
  for (int last = 0; last < 4; ++last) {
    testmaps::ResetTables();
    // Every kind, and an unknown one.
    for (int kind = 1; kind < KIND_COUNT; ++kind) Put(kind, 64 + 10 * kind, 240);
    At(OC_KIND, Put(KIND_WALKER, 50, 50)) = OBJ_ENEMY + 99;
    const int ring = Put(KIND_RING_WAVE, 320, 240);
    At(OC_PARAM1, ring) = 60;
    // Puts the returning guard spawned by the loop into summoning, state 1 at t 20, so its halo
    // draws mid-table.
    const int guard = ObjFindKind(OBJ_ENEMY + KIND_GUARD_BOSS_RETURN);
    At(OC_STATE, guard) = 1;
    At(OC_PARAM1, guard) = 20;
    // The last object drawn: flashing, a ring, an orb or a summoning halo.
    const int tail = Put(last == 0 ? KIND_WALKER : last == 1 ? KIND_RING_WAVE : last == 2 ? KIND_GUARD_ORB
                                                                                          : KIND_GUARD_BOSS_RETURN,
                         300, 300);
    // Set on the tail whatever its kind: flash cooldown 9, red or blue by parity, radius 30 for
    // the ring, t 10 and state 1 for the guard.
    At(OC_HIT_COOLDOWN, tail) = 9;
    At(OC_GUARD_HITS, tail) = last % 2;
    At(OC_PARAM1, tail) = last == 1 ? 30 : 10;
    At(OC_STATE, tail) = 1;
    // Leaves the kit in a different blend and tint before the call, so the checks below show
    // DrawEnemies restoring them.
    SetBlend(BLEND_ADD, 9);
    KitSetTint(10, 20, 30);
    DrawEnemies();
    EXPECT_EQ(state.mode, BLEND_NONE) << last;
    EXPECT_EQ(state.parameter, 255) << last;
    EXPECT_FALSE(state.tinted()) << last;
    // The blend cache holds the same pair: it sends nothing for it.
    KitSetBlend(BLEND_SUB, 3);
    SetBlend(BLEND_NONE, 255);
    EXPECT_EQ(state.mode, BLEND_SUB) << last;
    // Puts the kit back to NONE/255 to match the cache for the next variant.
    KitSetBlend(BLEND_NONE, 255);
  }
  // Also with nothing to draw.
  testmaps::ResetTables();
  // An empty table must still end at NONE/255 with no tint.
  SetBlend(BLEND_ALPHA, 40);
  KitSetTint(1, 2, 3);
  DrawEnemies();
  EXPECT_EQ(state.mode, BLEND_NONE);
  EXPECT_EQ(state.parameter, 255);
  EXPECT_FALSE(state.tinted());
}

// --- cases ------------------------------------------------------------------

TEST_F(EnemyDrawTest, UnknownKindsAreWhiteOutlineBoxes) {
  // Offsets 0 and 50, a high flag bit, and -1 are all drawn as the fallback box.
  for (int32_t kindValue : {OBJ_ENEMY + 0, OBJ_ENEMY + 50, OBJ_ENEMY | 0x4000, -1}) {
    testmaps::ResetTables();
    ClearScreen();
    // Object (120, 110) minus camera (20, 10) puts its centre at screen (100, 100).
    Camera(20, 10);
    const int s = Put(KIND_WALKER, 120, 110);
    At(OC_KIND, s) = kindValue;
    // The box spans 2 x ANCHOR_X by 2 x ANCHOR_Y: x from 90 to 109 and y from 94 to 105.
    At(OC_ANCHOR_X, s) = 10;
    At(OC_ANCHOR_Y, s) = 6;
    DrawEnemies();
    const uint32_t white = Rgb(255, 255, 255);
    // Corners plus a point on the top and left edges are white.
    for (auto [x, y] : {std::pair{90, 94}, {109, 94}, {90, 105}, {109, 105}, {100, 94}, {90, 100}})
      EXPECT_EQ(Pixel(x, y), white) << kindValue << " at " << x << "," << y;
    // One pixel past the right, bottom and left edges, and points inside, stay black: an outline
    // only.
    for (auto [x, y] : {std::pair{110, 94}, {90, 106}, {89, 100}, {100, 100}, {91, 95}})
      EXPECT_EQ(Pixel(x, y), 0u) << kindValue << " at " << x << "," << y;
  }
  // Flashed like any other object.
  testmaps::ResetTables();
  ClearScreen();
  Camera(0, 0);
  const int s = Put(KIND_WALKER, 100, 100);
  At(OC_KIND, s) = OBJ_ENEMY + 55;
  At(OC_HIT_COOLDOWN, s) = 20;
  DrawEnemies();
  // With the walker template's anchors, the box's top-left corner is (68, 52), and cooldown 20
  // turns it red.
  EXPECT_EQ(Pixel(100 - 32, 100 - 48), Rgb(255, 0, 0));
}

TEST_F(EnemyDrawTest, LaterSlotsCoverEarlierOnes) {
  SpriteTable[782] = Solid(8, 8, Rgb(200, 0, 0));
  SpriteTable[793] = Solid(8, 8, Rgb(0, 0, 200));
  // Written straight into slots 9 and 5: slot order, not spawn order.
  for (auto [slot, kind, sprite] : {std::tuple{9, KIND_WALKER, 782}, {5, KIND_PATROLLER, 793}}) {
    At(OC_KIND, slot) = OBJ_ENEMY + kind;
    At(OC_X, slot) = 100;
    At(OC_Y, slot) = 100;
    At(OC_SPRITE, slot) = sprite;
    At(OC_HP, slot) = 5;
  }
  DrawEnemies();
  // Both squares are placed at the same point without a spawn; the red of slot 9 must be on top.
  EXPECT_EQ(Pixel(101, 101), Rgb(200, 0, 0));
}

TEST_F(EnemyDrawTest, CrusherChainRunsFromTheMountDownToTheBody) {
  // 768 is the body, 777/778 the mount and 779/780/781 the links. Which mount and link are used
  // alternates between the cases.
  for (int id : {768, 777, 778, 779, 780, 781}) MakeMarker(id);
  struct Case {
    const char* what;
    int homeY, y;
    int mount, link;
    std::vector<int> links;  // centre y of each link
  } const cases[] = {
      {"hanging below its mount", 60, 160, 778, 780, {100, 116, 132, 148}},
      {"odd height: the other shimmer frame", 60, 150, 779, 781, {100, 116, 132, 148}},
      {"a link exactly at the body is left out", 60, 164, 779, 781, {100, 116, 132, 148}},
      {"body above the first link: mount and body only", 60, 90, 778, 780, {}},
      {"risen above its spawn point", 60, 42, 778, 780, {}},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    ClearScreen();
    // The spawn point fixes the mount's height, and OC_Y then moves only the body.
    const int s = Put(KIND_CRUSHER, 200, c.homeY);
    At(OC_Y, s) = c.y;
    DrawEnemies();
    std::vector<Place> links;
    for (int ly : c.links) links.push_back(Centre(200, ly));
    EXPECT_EQ(Markers(c.mount), std::vector<Place>({Centre(200, c.homeY)})) << c.what;
    EXPECT_EQ(Markers(c.link), links) << c.what;
    EXPECT_EQ(Markers(768), std::vector<Place>({Centre(200, c.y)})) << c.what;
  }

  // With the body above the screen's top at an odd negative sy / 7, the
  // mount is 777 and the links are 779. Tall pictures of three widths reach
  // down into the screen to show which were drawn.
  testmaps::ResetTables();
  ClearScreen();
  std::fill(std::begin(SpriteTable), std::end(SpriteTable), 0);
  // The pictures are 300 px tall, so pieces centred above the screen still reach row 0. At widths
  // 9, 5 and 3 centred on x 200, pixel 196 shows only the mount, 198 the link drawn over it, and
  // 200 the body drawn last.
  SpriteTable[777] = Solid(9, 300, Rgb(1, 0, 0));
  SpriteTable[779] = Solid(5, 300, Rgb(2, 0, 0));
  SpriteTable[768] = Solid(3, 300, Rgb(3, 0, 0));
  for (int id : {778, 780, 781}) SpriteTable[id] = Solid(9, 300, Rgb(9, 9, 9));
  Camera(0, 100);
  // Map y 20 minus camera 100 gives -80. The next link would be at -8, which is below the body at
  // -10, so it is left out; -10 / 7 = -1 is the odd negative quotient.
  const int s = Put(KIND_FAST_CRUSHER, 200, 20);  // mount at screen y -80
  At(OC_Y, s) = 90;                               // body at screen y -10: links at -40 and -24
  DrawEnemies();
  EXPECT_EQ(Pixel(196, 0), Rgb(1, 0, 0));
  EXPECT_EQ(Pixel(198, 0), Rgb(2, 0, 0));
  EXPECT_EQ(Pixel(200, 0), Rgb(3, 0, 0));
  // The other frames' colour must appear nowhere near the chain.
  for (int x = 190; x < 210; ++x) EXPECT_NE(Pixel(x, 0), Rgb(9, 9, 9));
}

TEST_F(EnemyDrawTest, RingWaveOutlinesFadeInwardAndOut) {
  struct Case {
    int radius, age;
    // At age 0, ring j has radius r - 2j and brightness 255 - 32j. Age subtracts from all of them:
    // at age 200, ring 0 is 55 and ring 1 is 23, and rings at 0 or below are not drawn.
    std::vector<int> alphas;  // per ring j = 0..7; 0 for none
  } const cases[] = {
      {20, 0, {255, 223, 191, 159, 127, 95, 63, 31}},
      {10, 0, {255, 223, 191, 159, 127, 95, 0, 0}},  // radius 0 is a dot; below 0 nothing
      {40, 200, {55, 23, 0, 0, 0, 0, 0, 0}},
      {40, 254, {1, 0, 0, 0, 0, 0, 0, 0}},
      {40, 255, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    ClearScreen();
    // The camera puts the ring's centre at screen (300, 200).
    Camera(100, 100);
    const int s = Put(KIND_RING_WAVE, 400, 300);
    At(OC_PARAM1, s) = c.radius;
    At(OC_AGE, s) = c.age;
    DrawEnemies();
    for (int j = 0; j < 8; ++j) {
      const int r = c.radius - 2 * j;
      if (r < 0) continue;
      // Checks the rightmost point of each ring; grey levels equal the blend value because the
      // screen was black.
      EXPECT_EQ(Pixel(300 + r, 200), Rgb(c.alphas[j], c.alphas[j], c.alphas[j]))
          << "radius " << c.radius << " age " << c.age << " ring " << j;
    }
    // Nothing is drawn one pixel beyond the outer ring.
    EXPECT_EQ(Pixel(300 + c.radius + 1, 200), 0u);
  }
}

TEST_F(EnemyDrawTest, SpiralEmitterArmsTurnOutwardAtRadiusEighty) {
  SpriteTable[1796] = Solid(3, 3, Rgb(9, 9, 9));
  // Four 3x3 frames in distinct reds, 1059 to 1062, show which animation frame the arms use.
  for (int f = 0; f < 4; ++f) SpriteTable[1059 + f] = Solid(3, 3, Rgb(100 + f, 0, 0));
  struct Case {
    int arms, age;
    uint32_t frame;
    std::vector<std::pair<double, double>> at;
  } const cases[] = {
      {0, 0, Rgb(100, 0, 0), {}},
      {-2, 0, Rgb(100, 0, 0), {}},
      {3, 0, Rgb(100, 0, 0), {{300 - 40, 200 - 69}, {300 - 39, 200 + 69}, {300 + 80, 200}}},
      {2, 13, Rgb(103, 0, 0), {{300 - 80, 200}, {300 + 80, 200}}},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    ClearScreen();
    const int s = Put(KIND_SPIRAL_EMITTER, 300, 200);
    At(OC_PARAM1, s) = c.arms;
    At(OC_AGE, s) = c.age;
    DrawEnemies();
    EXPECT_EQ(Patches(Rgb(9, 9, 9)).size(), 1u) << "the body";
    const auto found = Patches(c.frame);
    // ASSERT because the loop below indexes both vectors.
    ASSERT_EQ(found.size(), c.at.size()) << c.arms;
    for (size_t i = 0; i < found.size(); ++i) {
      // A turned 3x3 patch lands within a pixel and a half of its centre.
      EXPECT_NEAR(found[i].first, c.at[i].first, 1.5) << c.arms << " arm " << i;
      EXPECT_NEAR(found[i].second, c.at[i].second, 1.5) << c.arms << " arm " << i;
    }
  }
}

TEST_F(EnemyDrawTest, GuardPosesAndPillarPieces) {
  for (int id : {1050, 1082, 1068, 1069}) MakeMarker(id);
  struct Case {
    const char* what;
    int kind, sprite, x, y;
    // Pairs of sprite id and expected place. The pose corner is (x - 32, y - 56); the pillar piece
    // is at (x - 40, y - 254); the upper piece 1069 sits at screen y 480 - y, so 0, 80 and 180 for
    // y 480, 400 and 300.
    std::vector<std::pair<int, Place>> want;
  } const cases[] = {
      {"a pose", KIND_GUARD_BOSS, 1050, 300, 200, {{1050, Top(268, 144)}}},
      {"the charge pose, 16 px higher", KIND_GUARD_BOSS, 1082, 300, 200, {{1082, Top(268, 128)}}},
      {"only exactly 1082 is lifted", KIND_GUARD_BOSS, 1082 | SPR_MIRROR, 300, 200, {{1082, Top(268, 144, true)}}},
      {"pillar risen to the screen's bottom edge", KIND_GUARD_PILLAR, 1068, 300, 480,
       {{1068, Top(260, 226)}, {1069, Top(260, 0)}}},
      {"pillar higher: the upper piece comes down as far", KIND_GUARD_PILLAR, 1068, 300, 400,
       {{1068, Top(260, 146)}, {1069, Top(260, 80)}}},
      {"mirrored pillar, mirrored piece", KIND_GUARD_PILLAR, 1068 | SPR_MIRROR, 300, 300,
       {{1068, Top(260, 46, true)}, {1069, Top(260, 180, true)}}},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    ClearScreen();
    // Spawned at screen coordinates because the camera stays at 0; OC_SPRITE then picks the pose.
    const int s = Put(c.kind, c.x, c.y);
    At(OC_SPRITE, s) = c.sprite;
    DrawEnemies();
    for (const auto& [id, place] : c.want) EXPECT_EQ(Markers(id), std::vector<Place>({place})) << c.what << " " << id;
  }
}

TEST_F(EnemyDrawTest, ReturningGuardPipsAndSummoningHalo) {
  MakeMarker(47);
  MakeMarker(1037);
  SpriteTable[1796] = Solid(10, 10, Rgb(255, 255, 255));
  Camera(500, 300);
  const int s = Put(KIND_GUARD_BOSS_RETURN, 800, 500);
  // Map (600, 400) minus camera (500, 300) is screen (100, 100), where the halo checks look.
  At(OC_WORK5, s) = 600;
  At(OC_WORK6, s) = 400;
  DrawEnemies();
  // Pips are 28 px apart from x 206 at y 20, and the body 1037 uses the pose offset of (-32, -56).
  EXPECT_EQ(Markers(47), std::vector<Place>({Top(206, 20), Top(234, 20), Top(262, 20), Top(290, 20), Top(318, 20)}))
      << "five specials from the template, whatever the camera";
  EXPECT_EQ(Markers(1037), std::vector<Place>({Top(268, 144)}));
  EXPECT_EQ(Pixel(100, 100), 0u) << "no halo outside the summoning";

  struct Case {
    int specials, state, t;
    uint32_t inner;      // both halos add up at the centre
    int ringX;           // a pixel only the larger halo covers
    uint32_t ring;
  } const cases[] = {
      {2, 1, 50, Rgb(82, 82, 82), 106, Rgb(41, 41, 41)},  // scales 1.0 and 2.0 at blend 41
      {0, 1, 80, Rgb(112, 112, 112), 104, Rgb(56, 56, 56)},  // 0.4 and 1.4 at blend 56
      {0, 1, 96, 0, 104, 0},
      {0, 2, 10, 0, 104, 0},
  };
  for (const Case& c : cases) {
    ClearScreen();
    At(OC_PARAM2, s) = c.specials;
    At(OC_STATE, s) = c.state;
    At(OC_PARAM1, s) = c.t;
    DrawEnemies();
    // The pip count follows PARAM2, so 0 draws none.
    EXPECT_EQ(Markers(47).size(), static_cast<size_t>(c.specials));
    EXPECT_EQ(Pixel(100, 100), c.inner) << c.t;
    EXPECT_EQ(Pixel(c.ringX, 100), c.ring) << c.t;
    // 12 px from the centre is past the larger halo, which reaches only 10 px at scale 2.0 for the
    // 10-px sprite.
    EXPECT_EQ(Pixel(100 + 12, 100), 0u) << c.t;
  }
}

// The multi-part bosses, placed from their columns.
TEST_F(EnemyDrawTest, BossPartsArePlacedFromTheirColumns) {
  for (int id : {1024, 1025, 1026, 1027, 1028, 1030, 1031, 1032, 1064, 1065, 1066, 1067}) MakeMarker(id);
  struct Case {
    const char* what;
    int kind, x, y;
    std::vector<std::pair<int, int32_t>> columns;
    std::vector<std::pair<int, Place>> want;
  } const cases[] = {
      {"colossus breathing out (h 11)",
       KIND_COLOSSUS_BOSS,
       600,
       400,
       {{OC_AGE, 14}, {OC_BOX_W, 420}, {OC_BOX_H, 380}, {OC_WORK1, 560}, {OC_WORK2, 390}},
       {{1028, Top(462, 331)},
        {1028, Top(588, 331)},
        {1026, Top(420, 380)},
        {1026, Top(560, 390)},
        {1027, Top(435, 373)},
        {1027, Top(509, 395)},
        {1024, Top(472, 213)},
        {1025, Top(344, 234)}}},
      {"colossus breathing in (h -11), limbs at rest",
       KIND_COLOSSUS_BOSS,
       600,
       400,
       {{OC_AGE, 70}, {OC_BOX_W, 472}, {OC_BOX_H, 384}, {OC_WORK1, 632}, {OC_WORK2, 384}},
       {{1028, Top(488, 341)},
        {1028, Top(624, 341)},
        {1026, Top(472, 384)},
        {1026, Top(632, 384)},
        {1027, Top(445, 395)},
        {1027, Top(499, 373)},
        {1024, Top(472, 235)},
        {1025, Top(344, 278)}}},
      {"arm boss, arm resting and jittered",
       KIND_ARM_BOSS,
       400,
       300,
       {{OC_AGE, 20}, {OC_BOX_W, 1}, {OC_STATE, 1}},
       {{1032, Top(336, 199)}, {1065, Top(408, 182)}, {1030, Top(381, 138)}}},
      {"arm brute hurt: the resting arm flips",
       KIND_ARM_BRUTE,
       400,
       300,
       {{OC_AGE, 16}, {OC_HIT_COOLDOWN, 7}, {OC_STATE, 5}},
       {{1032, Top(336, 199)}, {1066, Top(408, 182)}, {1031, Top(381, 137, true)}}},
      {"arm boss with its arm thrown",
       KIND_ARM_BOSS,
       400,
       300,
       {{OC_AGE, 8}, {OC_STATE, 2}, {OC_PARAM2, 250}, {OC_PARAM3, 420}},
       {{1032, Top(336, 199)}, {1066, Top(408, 182)}, {1030, Centre(250, 420)}}},
      {"arm boss, arm back on the body in state 5",
       KIND_ARM_BOSS,
       400,
       300,
       {{OC_AGE, 0}, {OC_STATE, 5}, {OC_PARAM2, 250}, {OC_PARAM3, 420}},
       {{1032, Top(336, 199)}, {1064, Top(408, 182)}, {1030, Top(381, 137)}}},
      {"twin on the right half: no thrown arm in any state",
       KIND_TWIN_BOSS_A,
       400,
       300,
       {{OC_AGE, 24}, {OC_STATE, 3}, {OC_PARAM2, 250}, {OC_PARAM3, 420}, {OC_BOX_W, 3}},
       {{1032, Top(336, 199)}, {1064, Top(408, 182)}, {1030, Top(381, 140)}}},
      {"twin at x 352: mirrored",
       KIND_TWIN_BOSS_B,
       352,
       300,
       {{OC_AGE, 12}},
       {{1032, Top(288, 199, true)}, {1067, Top(334, 182, true)}, {1030, Top(307, 137, true)}}},
      {"mirrored twin hurt: the arm unflips",
       KIND_TWIN_BOSS_B,
       200,
       300,
       {{OC_AGE, 4}, {OC_HIT_COOLDOWN, 3}},
       {{1032, Top(136, 199, true)}, {1065, Top(182, 182, true)}, {1031, Top(155, 137)}}},
      {"twin A's ball form is the arm alone",
       KIND_TWIN_BOSS_A,
       200,
       300,
       {{OC_AGE, 4}, {OC_STATE, 7}},
       {{1030, Centre(200, 300)}}},
  };
  for (const Case& c : cases) {
    testmaps::ResetTables();
    ClearScreen();
    Camera(100, 50);
    // The camera is at (100, 50), so c.x and c.y, like every expected place, are screen
    // coordinates.
    const int s = Put(c.kind, c.x + 100, c.y + 50);
    for (const auto& [column, value] : c.columns) {
      // Parts kept in map pixels move with the camera like the body.
      const bool mapX = column == OC_WORK1 || column == OC_PARAM2 || (column == OC_BOX_W && c.kind == KIND_COLOSSUS_BOSS);
      const bool mapY = column == OC_BOX_H || column == OC_WORK2 || column == OC_PARAM3;
      At(column, s) = value + (mapX ? 100 : 0) + (mapY ? 50 : 0);
    }
    DrawEnemies();
    std::vector<int> ids;
    for (const auto& [id, place] : c.want) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    // Each sprite id is compared once, against all of its expected places sorted the way Markers
    // sorts.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int id : ids) {
      std::vector<Place> want;
      for (const auto& [wid, place] : c.want)
        if (wid == id) want.push_back(place);
      std::sort(want.begin(), want.end());
      EXPECT_EQ(Markers(id), want) << c.what << ": sprite " << id;
    }
    // The total over every part sprite must equal the listed entries, so no extra part was drawn.
    int drawn = 0;
    for (int id : {1024, 1025, 1026, 1027, 1028, 1030, 1031, 1032, 1064, 1065, 1066, 1067})
      drawn += static_cast<int>(Markers(id).size());
    EXPECT_EQ(drawn, static_cast<int>(c.want.size())) << c.what << ": nothing else drawn";
  }
}

// Columns and camera hold whatever a damaged file or a long run leaves;
// the drawing stays defined (the sanitizer build checks the arithmetic).
TEST_F(EnemyDrawTest, ExtremeColumnsDrawSafely) {
  // Every seventh id gets a 2x2 picture, so many kinds have something to draw.
  for (int id = 1; id < SPRITE_COUNT; id += 7) SpriteTable[id] = Solid(2, 2, Rgb(50, 60, 70));
  for (int32_t v : {INT_MIN, INT_MAX, -1}) {
    testmaps::ResetTables();
    // ~v puts the camera x at the opposite extreme: INT_MIN gives INT_MAX, INT_MAX gives INT_MIN,
    // and -1 gives 0. This makes x minus camera as large as possible.
    Camera(~v, v);
    // Inclusive bound: row 0 and one kind past the last are covered too.
    for (int kind = 0; kind <= KIND_COUNT; ++kind) {
      const int s = ObjAlloc();
      ASSERT_GE(s, 0);
      // Every column from 1 up gets v before the kind and the loop-count columns are set.
      for (int column = 1; column < OBJ_COLUMNS; ++column) At(column, s) = v;
      At(OC_KIND, s) = OBJ_ENEMY + kind;
      // Loop counts come only from the routines: a few chain links, three
      // emitter arms, five specials.
      At(OC_HOME_Y, s) = At(OC_Y, s);
      At(OC_PARAM1, s) = kind == KIND_SPIRAL_EMITTER ? 3 : v;
      if (kind == KIND_GUARD_BOSS_RETURN) At(OC_PARAM2, s) = 5;
      if (kind == KIND_GUARD_BOSS_RETURN) At(OC_STATE, s) = 1;
      // 95 keeps the summoning t just below 96, where ReturningGuardPipsAndSummoningHalo saw no
      // halo.
      if (kind == KIND_GUARD_BOSS_RETURN) At(OC_PARAM1, s) = v == INT_MAX ? 95 : v;
    }
    DrawEnemies();
    // After every extreme case the tint must still be cleared.
    EXPECT_FALSE(kit::rasterState().tinted());
  }
}

}  // namespace
