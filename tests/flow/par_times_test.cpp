// The par times: every map that exists has one, no other slot does, and an
// index outside the table reads 0 instead of memory beyond it.
#include "flow/par_times.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

bool MapExists(int index) {
  const int m = index % 20;
  return index / 20 == 0 ? m <= 16 : m <= 17;
}

TEST(ParTimes, EveryExistingMapHasOneAndNoOtherSlot) {
  for (int i = 0; i < PAR_TIME_MAPS; ++i) {
    EXPECT_EQ(ParSeconds(i), ParTimeTable[i]);
    EXPECT_EQ(ParSeconds(i) > 0, MapExists(i)) << i;
  }
  // The ones the time-attack select's edge cases lean on.
  EXPECT_EQ(ParSeconds(1), 42);
  EXPECT_EQ(ParSeconds(33), 340);
  EXPECT_EQ(ParSeconds(57), 120);
  for (int i : {-1, 60, INT_MIN, INT_MAX}) EXPECT_EQ(ParSeconds(i), 0) << i;
}

}  // namespace
