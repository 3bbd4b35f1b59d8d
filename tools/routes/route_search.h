// Searching for input the hand cannot find: a beam search over short
// actions appended to a script, each candidate played from the map's start
// (the game is deterministic, so a sequence always plays the same way).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace route {

// What playing one sequence gave.
struct Eval {
  double score = 0;     // higher is better
  bool done = false;    // the goal of the search holds: stop here
  bool dead = false;    // she died (or the script stuck): never kept
  uint64_t state = 0;   // sequences ending in the same state are one
  uint64_t group = 0;   // with BeamOptions::perGroup: a kind of place (say, her column)
};

struct Candidate {
  std::vector<int> actions;
  Eval eval;
};

struct BeamOptions {
  int width = 12;   // sequences kept from one level to the next
  int depth = 60;   // actions at most
  int perGroup = 0; // at most this many of one group in the beam (0: no limit)
};

// Extends the empty sequence an action at a time, keeping the best `width`
// distinct sequences of each length. Returns the first level's best that is
// done, or the best sequence of the last level reached (done false); an
// empty candidate with dead set when everything died.
// `evaluate` plays a batch of sequences (in any order, perhaps at once) and
// returns their results in the batch's order.
using BatchEvaluator = std::function<std::vector<Eval>(const std::vector<std::vector<int>>&)>;
Candidate BeamSearch(int actionCount, const BatchEvaluator& evaluate, const BeamOptions& options,
                     const std::function<void(int level, const Candidate& best)>& progress = nullptr);

// An action: script steps ("hold right 8", "tap attack") played in order.
using Action = std::vector<std::string>;

// The default actions, each `step` frames long: wait, walk either way, jump
// straight or either way, throw standing or turned toward the boss, crouch,
// slide.
std::vector<Action> DefaultActions(int step);
// Actions from text: actions split by ';', the steps of one by '|'.
bool ParseActions(const std::string& text, std::vector<Action>* out, std::string* error);

// The steps of a sequence as script lines, consecutive holds of the same
// keys joined (the input is the same frame for frame).
std::vector<std::string> SequenceLines(const std::vector<Action>& actions, const std::vector<int>& sequence);

}  // namespace route
