// The heroine's animation table and the frame a state shows at a timer.
#include <gtest/gtest.h>

#include "actors/objects.h"
#include "actors/player.h"
#include "map/test_maps.h"

namespace {

class AnimTest : public ::testing::Test {
 protected:
  // PlayerNewTimeAttack sets up the player slot that At and the table tests read their state from.
  void SetUp() override {
    testmaps::ResetTables();
    ASSERT_TRUE(PlayerNewTimeAttack(0));
  }
  // Sets the player's state and reads the frame that state shows at the given timer.
  AnimFrame At(int state, int timer) {
    ObjectTable[OC_STATE][playerSlot] = state;
    return AnimFrameAt(timer);
  }
};

TEST_F(AnimTest, TwelveSequencesEachClosedByItsEndTag) {
  // The number of frames in each state's sequence, in state order.
  const int frames[PS_COUNT] = {4, 4, 4, 4, 4, 4, 7, 7, 7, 4, 5, 2};
  int expected = 0;
  // Sequences sit back to back from index 0 in state order. Each one opens with ANIM_BEGIN, has
  // four ints from that tag on, then ANIM_FRAME_INTS per frame, and closes with ANIM_END. The last
  // end tag lands on the table's final int.
  for (int state = 0; state < PS_COUNT; ++state) {
    ObjectTable[OC_STATE][playerSlot] = state;
    const int s = AnimFindSequence();
    EXPECT_EQ(s, expected) << state;
    EXPECT_EQ(AnimationTable[s], ANIM_BEGIN) << state;
    const int end = s + 4 + ANIM_FRAME_INTS * frames[state];
    ASSERT_LT(end, ANIM_TABLE_INTS);
    EXPECT_EQ(AnimationTable[end], ANIM_END) << state;
    expected = end + 1;
  }
  EXPECT_EQ(expected, ANIM_TABLE_INTS);
}

TEST_F(AnimTest, AStateOutsideTheTableShowsTheFirstSequence) {
  // Any state from PS_COUNT up, or below zero, falls back to sequence 0. For that sequence, timer
  // 12 shows 257.
  for (int state : {PS_COUNT, 13, 99, 100000, -1, -100}) {
    ObjectTable[OC_STATE][playerSlot] = state;
    EXPECT_EQ(AnimFindSequence(), 0) << state;
    EXPECT_EQ(AnimFrameAt(12).sprite, 257) << state;
  }
}

TEST_F(AnimTest, FramesAcrossTheSequences) {
  struct Case {
    int state, timer, sprite, dxLeft, dxRight, dy, hurtY, hurtH;
  };
  // Looping sequences wrap on their total length: stand has 4 frames of 12, so timer 48 is back at
  // 256. Sequences such as crouch hold their last frame for any later timer. Hurt box fields
  // change per frame even where the sprite does not.
  const Case cases[] = {
      // Stand: 256, 257, 258, 257 at 12 ticks, a 48-frame cycle.
      {PS_STAND, 0, 256, -24, -24, -80, -72, 72},
      {PS_STAND, 12, 257, -24, -24, -80, -72, 72},
      {PS_STAND, 24, 258, -24, -24, -80, -72, 72},
      {PS_STAND, 47, 257, -24, -24, -80, -72, 72},
      {PS_STAND, 48, 256, -24, -24, -80, -72, 72},
      // Walk: 259..262 at 8.
      {PS_WALK, 7, 259, -24, -24, -80, -72, 72},
      {PS_WALK, 31, 262, -24, -24, -80, -72, 72},
      {PS_WALK, 32, 259, -24, -24, -80, -72, 72},
      // Crouch 256, 263, 264, then 265 held; stand-up backward, 256 held.
      {PS_CROUCH, 5, 256, -24, -24, -80, -72, 72},
      {PS_CROUCH, 6, 263, -24, -24, -80, -68, 68},
      {PS_CROUCH, 17, 264, -24, -24, -80, -64, 64},
      {PS_CROUCH, 18, 265, -24, -24, -80, -60, 60},
      {PS_CROUCH, 5000, 265, -24, -24, -80, -60, 60},
      {PS_STAND_UP, 0, 265, -24, -24, -80, -60, 60},
      {PS_STAND_UP, 12, 263, -24, -24, -80, -68, 68},
      {PS_STAND_UP, 600, 256, -24, -24, -80, -72, 72},
      // Jump 263, 261, then 272; fall 272, 273, then 274/273.
      {PS_JUMP, 0, 263, -24, -24, -80, -72, 72},
      {PS_JUMP, 6, 261, -24, -24, -80, -72, 64},
      {PS_JUMP, 100, 272, -24, -24, -80, -56, 40},
      {PS_FALL, 0, 272, -24, -24, -80, -72, 48},
      {PS_FALL, 12, 274, -24, -24, -80, -72, 48},
      {PS_FALL, 18, 273, -24, -24, -80, -72, 48},
      {PS_FALL, 24, 274, -24, -24, -80, -72, 48},
      // Ground throw: 256 for 4, 288, 289, then 290 from 12 on.
      {PS_ATTACK, 3, 256, -24, -24, -80, -72, 72},
      {PS_ATTACK, 4, 288, -24, -40, -80, -72, 72},
      {PS_ATTACK, 8, 289, -24, -40, -80, -72, 72},
      {PS_ATTACK, 12, 290, -40, -24, -80, -72, 72},
      {PS_ATTACK, 43, 290, -40, -24, -80, -72, 72},
      // A throw that turned into an air attack at 20 shows 293 at once.
      {PS_ATTACK_AIR, 20, 293, -40, -24, -80, -72, 72},
      {PS_ATTACK_AIR, 4, 291, -24, -40, -80, -72, 72},
      {PS_ATTACK_CROUCH, 0, 256, -24, -24, -80, -60, 60},
      {PS_ATTACK_CROUCH, 8, 295, -24, -40, -64, -56, 56},
      {PS_ATTACK_CROUCH, 16, 296, -40, -24, -64, -40, 40},
      {PS_SLIDE, 23, 266, -40, -24, -64, -40, 32},
      // Dead: 264, 266, then 280 (frames 3 and 4 alternate).
      {PS_DEAD, 0, 264, -24, -24, -80, -64, 64},
      {PS_DEAD, 6, 266, -40, -24, -64, -52, 40},
      {PS_DEAD, 12, 280, -56, -24, -48, -40, 40},
      {PS_DEAD, 59, 280, -56, -24, -48, -40, 40},
      // Hurt: 281, then 281 lower with a smaller box.
      {PS_HURT, 0, 281, -24, -24, -80, -64, 64},
      {PS_HURT, 6, 281, -24, -24, -64, -52, 40},
      {PS_HURT, 12, 281, -24, -24, -80, -64, 64},
  };
  for (const Case& c : cases) {
    const AnimFrame f = At(c.state, c.timer);
    EXPECT_EQ(f.sprite, c.sprite) << c.state << " at " << c.timer;
    EXPECT_EQ(f.dxLeft, c.dxLeft) << c.state << " at " << c.timer;
    EXPECT_EQ(f.dxRight, c.dxRight) << c.state << " at " << c.timer;
    EXPECT_EQ(f.dy, c.dy) << c.state << " at " << c.timer;
    EXPECT_EQ(f.hurtY, c.hurtY) << c.state << " at " << c.timer;
    EXPECT_EQ(f.hurtH, c.hurtH) << c.state << " at " << c.timer;
  }
  // A timer that ran past the int range reads the first frame.
  EXPECT_EQ(At(PS_DEAD, -7).sprite, 264);
}

}  // namespace
