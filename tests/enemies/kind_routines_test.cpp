// The routine table against the list of kinds whose behaviour routine is not
// in the game yet. Each enemy family that lands fills its rows and takes its
// kinds off this list; when every kind behaves, the list is empty.
#include <gtest/gtest.h>

#include <set>

#include "enemies/enemies.h"

namespace {

const std::set<int> kKindsWithoutARoutine = {};

TEST(KindRoutines, TableAndPendingListAgree) {
  EXPECT_EQ(kindRoutines[0], nullptr) << "row 0 is no kind";
  for (int kind = 1; kind < KIND_COUNT; ++kind) {
    const bool pending = kKindsWithoutARoutine.count(kind) != 0;
    EXPECT_EQ(kindRoutines[kind] == nullptr, pending)
        << "kind " << kind << (pending ? " has a routine now: take it off the list"
                                       : " has no routine: put it on the list");
  }
}

TEST(KindRoutines, SharedRoutinesServeTheirKinds) {
  EXPECT_EQ(kindRoutines[KIND_BULLET], &EnemyBullet);
  // Kinds that share one routine either all have it or all wait for it.
  const int groups[][5] = {
      {KIND_CRUSHER, KIND_RUMBLING_SLAB, KIND_FAST_CRUSHER, KIND_FAST_SLAB, KIND_BREAKABLE_SLAB},
      {KIND_TURRET_UP, KIND_TURRET_RIGHT, KIND_TURRET_DOWN, KIND_TURRET_LEFT, KIND_TURRET_UP_ARMORED},
      {KIND_ARM_BOSS, KIND_ARM_BRUTE, KIND_ARM_BOSS, KIND_ARM_BOSS, KIND_ARM_BOSS},
      {KIND_DOOR_BOSS, KIND_DOOR_CLONE, KIND_DOOR_BOSS, KIND_DOOR_BOSS, KIND_DOOR_BOSS},
  };
  for (const auto& g : groups) {
    for (int kind : g) EXPECT_EQ(kindRoutines[kind], kindRoutines[g[0]]) << "kind " << kind;
  }
}

}  // namespace
