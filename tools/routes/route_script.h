// Route scripts: a map's input written as short segments ("hold right,jump
// 12", "wait 30", "hold right until x >= 1200", "until on-ground") that are
// turned into input words one frame at a time, the guards evaluated on the
// live game state. See content/routes/README.md for the language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace route {

// Raw keyboard bits of the keys a script can hold (the game's default keys).
enum : uint32_t {
  KEY_DOWN = 0x01,
  KEY_LEFT = 0x02,
  KEY_RIGHT = 0x04,
  KEY_UP = 0x08,
  KEY_JUMP = 0x10,
  KEY_ATTACK = 0x20,
  // Not keys: right or left, toward or away from the first boss (or the
  // nearest enemy without one), chosen afresh every frame.
  KEY_TOWARD = 0x100,
  KEY_AWAY = 0x200,
};

// A comparison or a named test; a condition is terms joined by "and" / "or"
// (and binds tighter), each term optionally negated by "not".
struct Term {
  int var = -1;        // a variable (Var), or -1 for a named test
  int test = -1;       // a named test (Test) when var is -1
  int op = 0;          // Op
  int rhsVar = -1;     // the right side: a variable, or -1 for the number
  int rhsValue = 0;
  bool negate = false;
};
struct Condition {
  std::vector<std::vector<Term>> anyOf;  // or over and-groups
  bool empty() const { return anyOf.empty(); }
};

enum class StepKind {
  Hold,         // keys for a count of frames or until a condition
  Keep,         // the previous segment's keys until a condition
  RepeatBegin,  // repeat N / repeat until COND
  RepeatEnd,
};

struct Step {
  StepKind kind = StepKind::Hold;
  uint32_t keys = 0;
  int frames = -1;       // a count, or -1 when a condition ends the step
  Condition until;
  int maxFrames = 0;     // a guarded step (or loop) that runs longer is stuck
  int partner = -1;      // RepeatBegin <-> RepeatEnd
  int line = 0;
  std::string text;      // the source line, trimmed
};

struct Script {
  std::string file;
  int map = -1;
  std::vector<Step> steps;
};

// Parses a script; false with "FILE:LINE: message" in error.
bool ParseText(const std::string& text, const std::string& file, Script* out, std::string* error);
bool ParseFile(const std::string& path, Script* out, std::string* error);

// The live values the guards read, sampled before each frame.
struct Probe {
  int x = 0, y = 0, vx = 0, vy = 0, state = 0, facing = 0, life = 0, time = 0, gems = 0;
  int cameraX = 0, cameraY = 0, frame = 0, result = -1, weaponOut = 0;
  int bossX = -1, bossY = -1, bossHp = -1, bosses = 0, goalX = -1, goalY = -1;
  int enemyX = -1, enemyY = -1, enemyDx = 1000000, enemyVy = 0;  // the nearest enemy that is no bullet
  int foeX = -1, foeY = -1, foeDx = 1000000;        // the nearest the chain can hurt, near her height
  int foeSdx = 1000000, foeDy = 1000000;            // that foe's x less hers, its y less her feet's
  int aheadX = -1, aheadY = -1, aheadDx = 1000000;  // the same in the way she faces
  int enemySdx = 1000000;                           // the nearest enemy's x less hers
  int bossDx = 1000000, bossState = -1, bossAge = -1;
  int bossT = -1, bossVx = 0, bossVy = 0;  // its state's frame counter (param1) and speed
  // The shot (bullet, shock wave, ring wave) nearest her body; dx, dy from her feet.
  int shotX = -1, shotY = -1, shotDx = 1000000, shotDy = 1000000, shotVx = 0, shotVy = 0;
  int shots = 0, enemies = 0;
  int enemyHp = 0;  // the hit points left to the enemies the chain can hurt, all together
  static Probe Sample(int frame);
};

// A condition on its own ("boss-hp <= 0 or cleared"); false with a message.
bool ParseConditionText(const std::string& text, Condition* out, std::string* error);
// Whether a condition holds on a state; t is what the variable t reads.
bool Holds(const Condition& c, const Probe& p, int t);

// Names of the player's states, for messages.
const char* StateName(int state);

// Turns a script into keys frame by frame.
class Driver {
 public:
  explicit Driver(const Script& script);
  // The keys of the next frame, given the state before it. Once stuck, 0.
  uint32_t Next(const Probe& p);
  bool finished() const { return finished_; }
  bool stuck() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // The step now running (or the last one), for messages; -1 before any.
  int currentLine() const;
  const std::string& currentText() const;

 private:
  struct Loop {
    int begin;           // the RepeatBegin step
    int left;            // count loops: iterations still to start after this one
    int startFrame;      // the frame it began
  };
  bool Evaluate(const Condition& c, const Probe& p) const;
  void Fail(const Step& s, const Probe& p, const std::string& why);

  const Script& script_;
  size_t pc_ = 0;
  bool started_ = false;  // the step at pc_ has begun
  int stepFrames_ = 0;    // frames the step at pc_ has run
  uint32_t lastKeys_ = 0;
  int lastStep_ = -1;
  std::vector<Loop> loops_;
  bool finished_ = false;
  std::string failure_;
};

// Where she is, in words: "x 367 y 383 (cell 5, 5), walking".
std::string Describe(const Probe& p);

}  // namespace route
