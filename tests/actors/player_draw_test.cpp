// Drawing the heroine: her frame either way round, the chain with its beads
// from its 12th frame on, and the hint block under an invisible floor;
// golden pictures from the headless host with made-up sprites whose shapes
// show position and orientation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"
#include "map/test_maps.h"
#include "platform/image_store.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/sprites.h"
#include "support/golden.h"
#include "support/pictures.h"

using testmaps::Cell;

namespace {

using testpictures::MakePicture;
using testpictures::Rgb;

// Her frames: a body whose head leans left (the way the pictures face),
// coloured by sprite id, with an outline; the chain's head, links and
// gleams; the hint block.
void MakePlayerSprites() {
  for (int id = 256; id <= 296; ++id) {
    const int w = (id == 266 || id >= 288) ? 64 : (id == 280 ? 80 : 48);
    const int h = (id == 266 || id == 295 || id == 296) ? 64 : (id == 280 ? 48 : 80);
    const int shade = (id * 37) % 160;
    SpriteTable[id] = MakePicture(w, h, [w, h, shade](int x, int y) {
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return Rgb(250, 250, 250);
      if (y < h / 4 && x < w / 2) return Rgb(240, 200, 60);  // the head, to the left
      if (x > w / 4 && x < 3 * w / 4) return Rgb(80 + shade, 40, 200 - shade / 2);
      return 0u;
    });
  }
  SpriteTable[512] = MakePicture(32, 32, [](int x, int y) {
    const int dx = x - 16, dy = y - 16;
    return dx * dx + dy * dy < 196 ? Rgb(160, 160, 170) : 0u;
  });
  SpriteTable[513] = MakePicture(16, 16, [](int x, int y) { return (x > 3 && x < 12 && y > 3 && y < 12) ? Rgb(90, 90, 100) : 0u; });
  SpriteTable[514] = MakePicture(16, 16, [](int x, int y) { return (x == 6 && y > 4 && y < 8) ? Rgb(255, 255, 255) : 0u; });
  SpriteTable[SPR_TILE0 + 43] = MakePicture(64, 64, [](int x, int y) {
    return (x < 3 || y < 3 || x > 60 || y > 60) ? Rgb(30, 30, 30) : Rgb(150, 120, 80);
  });
}

class PlayerDrawTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitKit();
    testmaps::ResetTables();
    for (int& h : SpriteTable) h = 0;
    MakePlayerSprites();
    // A floor with an invisible cell in it at column 6.
    testmaps::MakeMap(20, 10);
    for (int col = 0; col < 20; ++col) Cell(col, 8) = CELL_WALL | 65;
    Cell(6, 8) = CELL_WALL;
    ASSERT_TRUE(PlayerNewTimeAttack(0));
    Set(OC_CAMERA_X, 100);
    Set(OC_CAMERA_Y, 50);
    Set(OC_Y, 8 * 64 - 1);
  }
  void TearDown() override {
    for (int& h : SpriteTable) h = 0;
    HeadlessTest::TearDown();
  }
  static void Set(int column, int value) { ObjectTable[column][playerSlot] = value; }

  // Draws her over a known screen and returns the picture.
  const std::vector<uint32_t>& Draw() {
    SetBlend(BLEND_ALPHA, 1);
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    KitDrawRect(0, 0, 640, 480, KitMakeColour(40, 60, 80), 1);
    PlayerDraw();
    KitPresent();
    return host->lastFrame();
  }

  void ExpectGolden(const std::string& name) {
    EXPECT_TRUE(golden::Matches(Draw(), golden::Path("actors", "player_" + name)));
  }
};

TEST_F(PlayerDrawTest, FacingLeftOverAnInvisibleFloor) {
  // Standing at timer 20 (sprite 257), facing left, over the invisible cell:
  // the half-transparent block shows under her feet's cell.
  Set(OC_X, 6 * 64 + 20);
  Set(OC_FACING, -1);
  Set(OC_STATE, PS_STAND);
  Set(OC_STATE_TIMER, 20);
  ExpectGolden("left_hint");
  // Opaque again afterward: the block drawn now covers what is under it.
  DrawSprite(0, 0, SPR_TILE0 + 43);
  KitPresent();
  EXPECT_EQ(host->lastFrame()[30 * 640 + 30] & 0xFFFFFF, 0x967850u);
}

TEST_F(PlayerDrawTest, FacingRightWithTheChainOut) {
  // A ground throw at timer 20 (sprite 290, mirrored, dxRight), the head
  // 80 px ahead of her and the hand 40 px ahead and 40 up.
  Set(OC_X, 4 * 64);
  Set(OC_FACING, 1);
  Set(OC_STATE, PS_ATTACK);
  Set(OC_STATE_TIMER, 20);
  Set(OC_WEAPON_TIMER, 20);
  Set(OC_WEAPON_X, 80);
  Set(OC_WEAPON_Y, -40);
  Set(OC_CHAIN_ANCHOR_X, 40);
  Set(OC_CHAIN_ANCHOR_Y, -40);
  ExpectGolden("right_chain");
}

TEST_F(PlayerDrawTest, CrouchThrowLeftWithALowChain) {
  Set(OC_X, 8 * 64);
  Set(OC_FACING, -1);
  Set(OC_STATE, PS_ATTACK_CROUCH);
  Set(OC_STATE_TIMER, 16);
  Set(OC_WEAPON_TIMER, 16);
  Set(OC_WEAPON_X, -70);
  Set(OC_WEAPON_Y, -16);
  Set(OC_CHAIN_ANCHOR_X, -40);
  Set(OC_CHAIN_ANCHOR_Y, -16);
  ExpectGolden("left_crouch_chain");
}

TEST_F(PlayerDrawTest, TheChainShowsFromItsTwelfthFrame) {
  Set(OC_X, 4 * 64);
  Set(OC_FACING, 1);
  Set(OC_WEAPON_X, 80);
  Set(OC_WEAPON_Y, -40);
  Set(OC_CHAIN_ANCHOR_X, 40);
  Set(OC_CHAIN_ANCHOR_Y, -40);
  Set(OC_WEAPON_TIMER, 0);
  const std::vector<uint32_t> none = Draw();
  Set(OC_WEAPON_TIMER, 11);
  EXPECT_EQ(Draw(), none);
  Set(OC_WEAPON_TIMER, 12);
  const std::vector<uint32_t> shown = Draw();
  // The head's centre on the screen: (256 + 80 - 100, 511 - 40 - 50).
  EXPECT_NE(shown[421 * 640 + 236] & 0xFFFFFF, none[421 * 640 + 236] & 0xFFFFFF);
  EXPECT_EQ(shown[421 * 640 + 236] & 0xFFFFFF, 0xA0A0AAu);
}

TEST_F(PlayerDrawTest, NoHintOverAVisibleWallOrInTheAir) {
  Set(OC_FACING, 1);
  Set(OC_X, 4 * 64 + 20);  // over a visible floor tile
  const std::vector<uint32_t> plain = Draw();
  // Under the invisible cell's column but a row higher: its cell below is open.
  Set(OC_X, 6 * 64 + 20);
  Set(OC_Y, 6 * 64 - 1);
  const std::vector<uint32_t> air = Draw();
  // A pixel inside where the block would be (the cell at map (384, 512)).
  const int blockPixel = (8 * 64 + 8 - 50) * 640 + (6 * 64 + 30 - 100);
  EXPECT_EQ(plain[blockPixel] & 0xFFFFFF, 0x283C50u);
  EXPECT_EQ(air[blockPixel] & 0xFFFFFF, 0x283C50u);
  Set(OC_Y, 8 * 64 - 1);
  EXPECT_NE(Draw()[blockPixel] & 0xFFFFFF, 0x283C50u);
}

}  // namespace
