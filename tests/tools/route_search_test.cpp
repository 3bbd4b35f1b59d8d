// The route search: the beam keeps the best distinct sequences, never hands
// back one that died, stops at the first that reaches its goal, and writes
// what it found as the same input in few lines.
#include "route_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A walk on a line: each action moves by its step (+1, -1, +4 unless given).
// Standing on a pit square kills; the goal is square `goal`; the score is
// the nearness to the goal, or the position itself when `greedy` is set.
struct Line {
  std::vector<int> steps = {1, -1, 4};
  std::vector<int> pits;
  int goal = 9;
  bool greedy = false;
  int plays = 0;
  int Position(const std::vector<int>& seq, bool* dead) const {
    int p = 0;
    *dead = false;
    for (int a : seq) {
      p += steps[static_cast<size_t>(a)];
      for (int pit : pits) *dead = *dead || p == pit;
    }
    return p;
  }
  route::BatchEvaluator Evaluator() {
    return [this](const std::vector<std::vector<int>>& batch) {
      std::vector<route::Eval> out;
      for (const std::vector<int>& seq : batch) {
        ++plays;
        route::Eval e;
        const int p = Position(seq, &e.dead);
        e.score = greedy ? p : -std::abs(goal - p);
        e.done = p == goal;
        e.state = static_cast<uint64_t>(p + 1000);
        e.group = p > 0 ? 1 : 0;
        out.push_back(e);
      }
      return out;
    };
  }
};

TEST(RouteSearch, ReachesTheGoalAroundPitsAndNeverReturnsADeadSequence) {
  // Leaping from 0 lands on the pit at 4; the way is a step to 1, then
  // leaps to 5 and 9.
  Line line;
  line.pits = {4, 8};
  route::BeamOptions o;
  o.width = 4;
  o.depth = 10;
  const route::Candidate c = route::BeamSearch(3, line.Evaluator(), o);
  ASSERT_TRUE(c.eval.done);
  bool dead = true;
  EXPECT_EQ(line.Position(c.actions, &dead), 9);
  EXPECT_FALSE(dead);
  EXPECT_EQ(c.actions.size(), 3u);  // +1, +4, +4: the first level where the goal holds
}

TEST(RouteSearch, KeepsTheBestSoFarWhenEveryLongerSequenceDies) {
  Line line;
  line.pits = {-1, 1, 4};  // nothing survives a first action
  route::BeamOptions o;
  o.width = 3;
  o.depth = 5;
  const route::Candidate c = route::BeamSearch(3, line.Evaluator(), o);
  EXPECT_FALSE(c.eval.done);
  EXPECT_FALSE(c.eval.dead);
  EXPECT_TRUE(c.actions.empty());
  EXPECT_EQ(line.plays, 1 + 3);  // the start, then one level of three
}

TEST(RouteSearch, SameStatesShareOneBeamPlace) {
  // Two actions step +1 alike and the score lures the search right, into a
  // pit at 2; the goal lies left at -2. Were the two equal sequences both
  // kept, a beam of two would never hold the step left.
  Line line;
  line.steps = {1, 1, -1};
  line.pits = {2};
  line.goal = -2;
  line.greedy = true;
  route::BeamOptions o;
  o.width = 2;
  o.depth = 4;
  const route::Candidate c = route::BeamSearch(3, line.Evaluator(), o);
  EXPECT_TRUE(c.eval.done);
  EXPECT_EQ(c.actions, (std::vector<int>{2, 2}));
}

TEST(RouteSearch, APlaceHeldOftenEnoughLeavesRoomElsewhere) {
  // Right of 0 the line ends in pits, but the score lures right; the goal
  // lies left. A beam of two filled from the right side never turns back;
  // one place per side keeps the way left open.
  Line line;
  line.steps = {1, 2, -1};
  line.pits = {3, 4, 5};
  line.goal = -2;
  line.greedy = true;
  route::BeamOptions o;
  o.width = 2;
  o.depth = 4;
  EXPECT_FALSE(route::BeamSearch(3, line.Evaluator(), o).eval.done);
  o.perGroup = 1;
  const route::Candidate c = route::BeamSearch(3, line.Evaluator(), o);
  EXPECT_TRUE(c.eval.done);
  EXPECT_EQ(c.actions, (std::vector<int>{2, 2}));
}

TEST(RouteSearch, SequencesBecomeFewLinesOfTheSameInput) {
  std::vector<route::Action> actions;
  std::string error;
  ASSERT_TRUE(route::ParseActions("hold right 8; wait 3 | hold right 2 ;tap attack|wait 7;hold right until x >= 9",
                                  &actions, &error))
      << error;
  ASSERT_EQ(actions.size(), 4u);
  EXPECT_EQ(actions[1], (route::Action{"wait 3", "hold right 2"}));
  const std::vector<std::string> lines = route::SequenceLines(actions, {0, 0, 2, 1, 0, 3});
  const std::vector<std::string> want = {"hold right 16", "tap attack", "wait 10", "hold right 10",
                                         "hold right until x >= 9"};
  EXPECT_EQ(lines, want);
  EXPECT_FALSE(route::ParseActions("wait 2;;wait 3", &actions, &error));
  EXPECT_FALSE(route::ParseActions("", &actions, &error));
}

}  // namespace
