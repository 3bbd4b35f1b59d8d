/*
 * Runs a beam search over sequences of action indices, with a caller-supplied evaluator scoring
 * each level's extensions, and turns a found sequence back into script lines. BeamSearch grows
 * every kept sequence by each action in turn, drops dead ones, keeps one sequence per end state
 * and limits each group. DefaultActions and ParseActions build the action lists those indices
 * point into. SequenceLines expands indices through such a list, so it needs the same list the
 * search's evaluator used.
 */
#include "route_search.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace route {

Candidate BeamSearch(int actionCount, const BatchEvaluator& evaluate, const BeamOptions& options,
                     const std::function<void(int, const Candidate&)>& progress) {
  Candidate root;
  // The empty sequence is scored first; an evaluator that returns nothing marks it dead, and the
  // search returns it at once.
  const std::vector<Eval> first = evaluate({root.actions});
  root.eval = first.empty() ? Eval{} : first.front();
  if (first.empty()) root.eval.dead = true;
  if (root.eval.dead || root.eval.done) return root;
  std::vector<Candidate> beam{root};
  Candidate best = root;
  for (int level = 1; level <= options.depth; ++level) {
    std::vector<std::vector<int>> batch;
    batch.reserve(beam.size() * static_cast<size_t>(actionCount));
    for (const Candidate& b : beam) {
      for (int a = 0; a < actionCount; ++a) {
        batch.push_back(b.actions);
        batch.back().push_back(a);
      }
    }
    const std::vector<Eval> evals = evaluate(batch);
    std::vector<Candidate> next;
    // Only as many results as the evaluator returned are read; candidates past a short reply are
    // dropped.
    for (size_t i = 0; i < batch.size() && i < evals.size(); ++i)
      if (!evals[i].dead) next.push_back({std::move(batch[i]), evals[i]});
    // Best first; among equals the earlier sequence, so a run is repeatable.
    std::stable_sort(next.begin(), next.end(),
                     [](const Candidate& x, const Candidate& y) { return x.eval.score > y.eval.score; });
    // Since next is sorted, this is the highest-scoring done candidate of the level, returned even
    // when one that is not done scores higher.
    for (const Candidate& c : next) {
      if (c.eval.done) {
        if (progress) progress(level, c);
        return c;
      }
    }
    beam.clear();
    std::unordered_set<uint64_t> seen;
    std::unordered_map<uint64_t, int> inGroup;
    for (Candidate& c : next) {
      if (static_cast<int>(beam.size()) >= options.width) break;
      // Sequences ending in the same state hash are treated as one, so only the first,
      // best-scoring one is kept; seen and inGroup start empty each level.
      if (seen.count(c.eval.state) != 0) continue;
      // A beam of near twins dies together: a place already held often
      // enough leaves room for the next best elsewhere.
      if (options.perGroup > 0 && inGroup[c.eval.group] >= options.perGroup) continue;
      seen.insert(c.eval.state);
      ++inGroup[c.eval.group];
      beam.push_back(std::move(c));
    }
    if (beam.empty()) break;  // everything died: the best so far stands
    // best is the top of the last level that kept anything, not the top score over all levels.
    best = beam.front();
    if (progress) progress(level, best);
  }
  return best;
}

std::vector<Action> DefaultActions(int step) {
  // With step 8: n is "8", rest "7", slide "6", so tap plus wait 7 and down 2 plus down,jump 6
  // both last 8 frames. At step 1 the tap action lasts 2 frames, and at step 2 the slide lasts 3.
  const std::string n = std::to_string(step), rest = std::to_string(step > 1 ? step - 1 : 1);
  const std::string slide = std::to_string(step > 2 ? step - 2 : 1);
  return {
      {"wait " + n},
      {"hold right " + n},
      {"hold left " + n},
      {"hold jump " + n},
      {"hold right,jump " + n},
      {"hold left,jump " + n},
      {"tap attack", "wait " + rest},
      {"tap toward,attack", "wait " + rest},
      {"hold down " + n},
      {"hold down 2", "hold down,jump " + slide},
  };
}

bool ParseActions(const std::string& text, std::vector<Action>* out, std::string* error) {
  out->clear();
  std::istringstream in(text);
  std::string action;
  while (std::getline(in, action, ';')) {
    Action a;
    std::istringstream steps(action);
    std::string step;
    while (std::getline(steps, step, '|')) {
      // Only spaces are trimmed; a step of nothing but spaces is skipped, and an action left with
      // no steps fails the whole parse.
      const size_t b = step.find_first_not_of(' '), e = step.find_last_not_of(' ');
      if (b != std::string::npos) a.push_back(step.substr(b, e - b + 1));
    }
    if (a.empty()) {
      *error = "an empty action in '" + text + "'";
      return false;
    }
    out->push_back(a);
  }
  if (out->empty()) {
    *error = "no actions";
    return false;
  }
  return true;
}

namespace {

// "hold KEYS N" / "wait N" / "tap KEYS" as (keys, frames); false for
// anything else (kept as it is).
bool AsHold(const std::string& step, std::string* keys, int* frames) {
  std::istringstream in(step);
  std::string verb, a, b, extra;
  in >> verb >> a >> b;
  // A fourth word rejects the step, so "hold right until x >= 1200" stays as written.
  if (in >> extra) return false;
  char* end = nullptr;
  if (verb == "wait" && b.empty()) {
    *keys = "";
    *frames = static_cast<int>(std::strtol(a.c_str(), &end, 10));
    // The whole word must be a number above 0; "wait 0" or "wait 3x" are kept unchanged.
    return *end == '\0' && *frames > 0;
  }
  if (verb == "tap" && b.empty()) {
    *keys = a;
    *frames = 1;
    return true;
  }
  if (verb == "hold" && !b.empty()) {
    *keys = a;
    *frames = static_cast<int>(std::strtol(b.c_str(), &end, 10));
    return *end == '\0' && *frames > 0;
  }
  return false;
}

std::string HoldLine(const std::string& keys, int frames) {
  if (keys.empty()) return "wait " + std::to_string(frames);
  if (frames == 1) return "tap " + keys;
  return "hold " + keys + " " + std::to_string(frames);
}

}  // namespace

std::vector<std::string> SequenceLines(const std::vector<Action>& actions, const std::vector<int>& sequence) {
  std::vector<std::string> lines;
  std::string keys;
  int frames = 0;
  auto flush = [&]() {
    if (frames > 0) lines.push_back(HoldLine(keys, frames));
    frames = 0;
  };
  for (int a : sequence) {
    for (const std::string& step : actions[static_cast<size_t>(a)]) {
      std::string k;
      int f = 0;
      if (!AsHold(step, &k, &f)) {
        flush();
        lines.push_back(step);
        continue;
      }
      // Keys are compared as text: "hold right 8" twice becomes "hold right 16", while
      // "right,jump" and "jump,right" are not joined. A step that is no hold flushes first, so
      // line order is kept.
      if (frames > 0 && k != keys) flush();
      keys = k;
      frames += f;
    }
  }
  flush();
  return lines;
}

}  // namespace route
