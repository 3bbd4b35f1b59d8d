/*
 * Turns route script text into a Script of steps, samples the game's player, camera, object and
 * effect tables into a Probe, and lets a Driver turn each Probe into the key bits for that frame.
 * ParseText reads a 'map N' line, then one step per line, pairing each 'repeat' with its 'end'
 * through partner indices. Driver::Next walks the steps with a program counter, a per-step frame
 * count and a stack of open loops, testing conditions through Holds, which reads a Condition as
 * alternatives of terms that must all be true. Next is meant to be called once per frame with that
 * frame's Probe.
 */
#include "route_script.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "map/map.h"

namespace route {

namespace {

// Her feet to the middle of her body, where a shot is measured from.
constexpr int kBodyMiddle = 32;

// What flies at her and cannot be fought: bullets, shock waves, ring waves.
bool IsShot(int kind) { return kind == KIND_BULLET || kind == KIND_SHOCKWAVE || kind == KIND_RING_WAVE; }

// Guarded steps give up after this many frames unless they say "max N".
constexpr int kDefaultMaxFrames = 1200;
// Used by 'repeat ... until' loops in place of kDefaultMaxFrames; both caps apply only to
// condition-guarded steps, never to counted ones.
constexpr int kDefaultLoopMaxFrames = 7200;

// The order must match kVarNames entry for entry, because a parsed name is stored as its index and
// ValueOf switches on it; V_COUNT sizes the table.
enum Var {
  V_X, V_Y, V_VX, V_VY, V_T, V_FRAME, V_CAMERA_X, V_CAMERA_Y, V_LIFE, V_TIME, V_GEMS, V_STATE,
  V_FACING, V_BOSS_X, V_BOSS_Y, V_BOSS_HP, V_BOSSES, V_GOAL_X, V_GOAL_Y, V_ENEMY_X, V_ENEMY_Y, V_ENEMY_DX, V_ENEMY_VY,
  V_AHEAD_X, V_AHEAD_Y, V_AHEAD_DX, V_FOE_X, V_FOE_Y, V_FOE_DX, V_FOE_SDX, V_FOE_DY, V_ENEMY_SDX, V_BOSS_DX, V_BOSS_STATE,
  V_BOSS_AGE, V_BOSS_T, V_BOSS_VX, V_BOSS_VY, V_SHOT_X, V_SHOT_Y, V_SHOT_DX, V_SHOT_DY, V_SHOT_VX, V_SHOT_VY, V_SHOTS, V_ENEMIES,
  V_ENEMY_HP, V_COUNT
};
const char* const kVarNames[V_COUNT] = {"x",      "y",      "vx",     "vy",      "t",      "frame",  "camera-x",
                                        "camera-y", "life", "time",   "gems",    "state",  "facing", "boss-x",
                                        "boss-y", "boss-hp", "bosses", "goal-x", "goal-y", "enemy-x", "enemy-y", "enemy-dx", "enemy-vy", "ahead-x", "ahead-y", "ahead-dx", "foe-x", "foe-y", "foe-dx", "foe-sdx", "foe-dy",
                                        "enemy-sdx", "boss-dx", "boss-state", "boss-age", "boss-t", "boss-vx", "boss-vy", "shot-x", "shot-y",
                                        "shot-dx", "shot-dy", "shot-vx", "shot-vy", "shots", "enemies", "enemy-hp"};

// Paired like Var: a name is looked up by its index in kTestNames, and TestOf switches on the T_
// values.
enum Test { T_ON_GROUND, T_IN_AIR, T_RISING, T_FALLING, T_CHAIN_OUT, T_GOAL, T_CLEARED, T_HURT, T_COUNT };
const char* const kTestNames[T_COUNT] = {"on-ground", "in-air", "rising", "falling",
                                         "chain-out", "goal",   "cleared", "hurt"};

// kOpNames follows this order; ParseCondition searches its six entries, and Holds treats any op
// past OP_EQ as '!='.
enum Op { OP_GE, OP_LE, OP_GT, OP_LT, OP_EQ, OP_NE };
const char* const kOpNames[] = {">=", "<=", ">", "<", "==", "!="};

struct KeyName {
  const char* name;
  uint32_t bit;
};
// toward and away are not directions of their own; Resolve turns them into right or left each
// frame.
const KeyName kKeys[] = {{"right", KEY_RIGHT}, {"left", KEY_LEFT},     {"up", KEY_UP},
                         {"down", KEY_DOWN},   {"jump", KEY_JUMP},     {"attack", KEY_ATTACK},
                         {"toward", KEY_TOWARD}, {"away", KEY_AWAY}};

// A linear search that returns the first matching index, or -1 when the word is not among the
// first n names.
int Find(const char* const* names, int n, const std::string& word) {
  for (int i = 0; i < n; ++i)
    if (word == names[i]) return i;
  return -1;
}

// The whole word must be a decimal integer within ±1000000: "12x" and "" fail, "-5" passes, and
// out is left untouched on failure.
bool ParseNumber(const std::string& s, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < -1000000 || v > 1000000) return false;
  *out = static_cast<int>(v);
  return true;
}

// Splits on whitespace, so any run of spaces or tabs counts as one separator.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string s;
  while (in >> s) w.push_back(s);
  return w;
}

// Names are separated by commas with no spaces, as in "jump,right". A leading or doubled comma
// yields an empty name, which is rejected; naming a key twice is harmless because the bits are
// OR-ed.
bool ParseKeys(const std::string& list, uint32_t* keys, std::string* error) {
  *keys = 0;
  std::string name;
  std::istringstream in(list);
  while (std::getline(in, name, ',')) {
    bool found = false;
    for (const KeyName& k : kKeys) {
      if (name == k.name) {
        *keys |= k.bit;
        found = true;
      }
    }
    if (!found) {
      *error = "unknown key '" + name + "' (right, left, up, down, jump, attack, toward, away)";
      return false;
    }
  }
  return true;
}

// COND [max N] from words[i..]; the max, when given, lands in *maxFrames.
bool ParseCondition(const std::vector<std::string>& w, size_t i, Condition* c, int* maxFrames,
                    std::string* error) {
  // Starts with one empty group. 'and' adds terms to the current group and 'or' opens a new one,
  // so "on-ground and x >= 100 or hurt" gives [[on-ground, x >= 100], [hurt]].
  c->anyOf.assign(1, {});
  bool expectTerm = true;
  while (i < w.size()) {
    if (!expectTerm) {
      if (w[i] == "and") {
        expectTerm = true;
        ++i;
        continue;
      }
      if (w[i] == "or") {
        c->anyOf.push_back({});
        expectTerm = true;
        ++i;
        continue;
      }
      // 'max N' is taken only as the last two words and with N above zero; anywhere else it is an
      // error.
      if (w[i] == "max" && i + 2 == w.size() && ParseNumber(w[i + 1], maxFrames) && *maxFrames > 0) return true;
      *error = "expected 'and', 'or' or 'max N' at '" + w[i] + "'";
      return false;
    }
    Term t;
    // 'not' applies to the single term after it; a trailing 'not' leaves expectTerm set, and the
    // condition is reported incomplete.
    if (w[i] == "not") {
      t.negate = true;
      if (++i == w.size()) break;
    }
    // Test names are tried before variable names; a variable term uses three words, VARIABLE OP
    // VALUE.
    t.test = Find(kTestNames, T_COUNT, w[i]);
    if (t.test < 0) {
      t.var = Find(kVarNames, V_COUNT, w[i]);
      if (t.var < 0 || i + 2 >= w.size()) {
        *error = "expected a test (on-ground, in-air, rising, falling, chain-out, goal, cleared, hurt) "
                 "or 'VARIABLE OP VALUE' at '" + w[i] + "'";
        return false;
      }
      t.op = Find(kOpNames, 6, w[i + 1]);
      if (t.op < 0) {
        *error = "unknown comparison '" + w[i + 1] + "'";
        return false;
      }
      // The right side may name a variable, read from the same Probe, or be a literal number.
      t.rhsVar = Find(kVarNames, V_COUNT, w[i + 2]);
      if (t.rhsVar < 0 && !ParseNumber(w[i + 2], &t.rhsValue)) {
        *error = "expected a number or a variable at '" + w[i + 2] + "'";
        return false;
      }
      // Together with the ++i below, this skips past the operator and the value.
      i += 2;
    }
    c->anyOf.back().push_back(t);
    expectTerm = false;
    ++i;
  }
  // Also catches an empty word list and a condition that ends in 'and' or 'or'.
  if (expectTerm) {
    *error = "the condition is incomplete";
    return false;
  }
  return true;
}

// Each verb sets kind and either frames (a count) or until (a condition with its max). error must
// be empty on entry, because the hold branch keeps any message ParseKeys already wrote.
bool ParseStep(const std::vector<std::string>& w, Step* s, std::string* error) {
  const std::string& verb = w[0];
  s->maxFrames = kDefaultMaxFrames;
  // Accepts either 'until CONDITION [max N]' starting at word i, or exactly one non-negative count
  // as the last word.
  auto countOrUntil = [&](size_t i) {
    if (i < w.size() && w[i] == "until") return ParseCondition(w, i + 1, &s->until, &s->maxFrames, error);
    if (i + 1 == w.size() && ParseNumber(w[i], &s->frames) && s->frames >= 0) return true;
    *error = "expected a frame count or 'until CONDITION'";
    return false;
  };
  // 'wait' is a Hold step whose keys are not read from the line; it ends on a count or a
  // condition.
  if (verb == "wait") {
    s->kind = StepKind::Hold;
    return countOrUntil(1);
  }
  if (verb == "hold" || verb == "tap") {
    s->kind = StepKind::Hold;
    if (w.size() < 2 || !ParseKeys(w[1], &s->keys, error)) {
      if (error->empty()) *error = "expected the keys to hold";
      return false;
    }
    // 'tap KEYS' is a one-frame hold and takes no count.
    if (verb == "tap") {
      if (w.size() != 2) {
        *error = "'tap KEYS' takes nothing more";
        return false;
      }
      s->frames = 1;
      return true;
    }
    return countOrUntil(2);
  }
  // A Keep step names no keys: Next goes on sending the keys of the last hold until the condition
  // holds.
  if (verb == "until") {
    s->kind = StepKind::Keep;
    return ParseCondition(w, 1, &s->until, &s->maxFrames, error);
  }
  // Loops get the longer kDefaultLoopMaxFrames unless the condition gives 'max N'.
  if (verb == "repeat") {
    s->kind = StepKind::RepeatBegin;
    s->maxFrames = kDefaultLoopMaxFrames;
    if (!countOrUntil(1)) return false;
    if (s->frames == 0) {
      *error = "a loop repeated 0 times";
      return false;
    }
    return true;
  }
  // 'end' followed by anything falls through to the unknown-step error.
  if (verb == "end" && w.size() == 1) {
    s->kind = StepKind::RepeatEnd;
    return true;
  }
  *error = "unknown step '" + verb + "' (wait, hold, tap, until, repeat, end)";
  return false;
}

}  // namespace

// The Script is reset first; each error is prefixed with file:line, naming the line being read
// when parsing failed.
bool ParseText(const std::string& text, const std::string& file, Script* out, std::string* error) {
  *out = Script{};
  out->file = file;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::vector<int> open;
  auto fail = [&](const std::string& why) {
    *error = file + ":" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    const size_t hash = line.find('#');
    // Everything after '#' is a comment; a line left with no words is skipped but still counted.
    if (hash != std::string::npos) line.resize(hash);
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    // A negative out->map marks that no 'map N' line has been read yet; the first line with words
    // must be that line, with N from 0 to 59.
    if (out->map < 0) {
      if (w.size() != 2 || w[0] != "map" || !ParseNumber(w[1], &out->map) || out->map < 0 || out->map > 59)
        return fail("a script starts with 'map N' (0..59)");
      continue;
    }
    Step s;
    s.line = lineNo;
    // The step's text is its words joined by single spaces, for use in messages.
    for (const std::string& word : w) s.text += (s.text.empty() ? "" : " ") + word;
    std::string why;
    if (!ParseStep(w, &s, &why)) return fail(why);
    // open holds the indices of repeats not yet closed, so an 'end' pairs with the innermost one;
    // the two steps get each other's index as partner.
    if (s.kind == StepKind::RepeatBegin) open.push_back(static_cast<int>(out->steps.size()));
    if (s.kind == StepKind::RepeatEnd) {
      if (open.empty()) return fail("'end' without 'repeat'");
      s.partner = open.back();
      // out->steps.size() is the index this 'end' will have once it is pushed below.
      out->steps[open.back()].partner = static_cast<int>(out->steps.size());
      open.pop_back();
    }
    out->steps.push_back(s);
  }
  if (out->map < 0) return fail("no 'map N' line");
  if (!open.empty()) {
    // The error points at the innermost unclosed 'repeat', not at the last line read.
    lineNo = out->steps[open.back()].line;
    return fail("'repeat' without 'end'");
  }
  return true;
}

// Reads the whole file in binary mode and parses it, using the path as the file name in messages.
bool ParseFile(const std::string& path, Script* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseText(text.str(), path, out, error);
}

// Reads the player's fields directly, then scans every object slot from OBJ_FIRST_SLOT to
// OBJ_LAST_SLOT and then the effect pool; fields for things not found keep their Probe defaults.
Probe Probe::Sample(int frame) {
  Probe p;
  p.frame = frame;
  p.x = PlayerGet(OC_X);
  p.y = PlayerGet(OC_Y);
  p.vx = PlayerGet(OC_VX);
  p.vy = PlayerGet(OC_VY);
  p.state = PlayerGet(OC_STATE);
  p.facing = PlayerGet(OC_FACING);
  p.life = PlayerGet(OC_LIFE);
  p.time = PlayerGet(OC_TIME_LEFT);
  p.gems = PlayerGet(OC_GEMS);
  p.result = PlayerGet(OC_RESULT);
  p.weaponOut = PlayerGet(OC_WEAPON_OUT);
  p.cameraX = MapGetField(MF_CAMERA_X);
  p.cameraY = MapGetField(MF_CAMERA_Y);
  int nearest = 1 << 30, nearestAhead = 1 << 30, nearestFoe = 1 << 30, nearestShot = 1 << 30;
  for (int slot = OBJ_FIRST_SLOT; slot <= OBJ_LAST_SLOT; ++slot) {
    const int kind = ObjectTable[OC_KIND][slot];
    // Only enemy-side objects count; subtracting OBJ_ENEMY gives the base kind.
    if ((kind & OBJ_ENEMY) == 0) continue;
    if (IsShot(kind - OBJ_ENEMY)) {
      ++p.shots;
      // Measured from the middle of her body, not her feet.
      const int distance =
          std::abs(ObjectTable[OC_X][slot] - p.x) + std::abs(ObjectTable[OC_Y][slot] - (p.y - kBodyMiddle));
      // Distance is Manhattan. Only the choice of the nearest shot uses the body middle; shotDx
      // and shotDy are still measured from her feet.
      if (distance < nearestShot) {
        nearestShot = distance;
        p.shotX = ObjectTable[OC_X][slot];
        p.shotY = ObjectTable[OC_Y][slot];
        p.shotDx = p.shotX - p.x;
        p.shotDy = p.shotY - p.y;
        p.shotVx = ObjectTable[OC_VX][slot];
        p.shotVy = ObjectTable[OC_VY][slot];
      }
    }
    // Everything except plain bullets, shock waves and ring waves included, is a candidate for the
    // nearest-enemy, foe and ahead fields; only non-shots count toward enemies and enemyHp.
    if (kind != OBJ_ENEMY + KIND_BULLET) {
      if (!IsShot(kind - OBJ_ENEMY)) {
        ++p.enemies;
        const int hp = ObjectTable[OC_HP][slot];
        // Only hit points from 1 to HP_UNHURT - 1 are summed.
        if (hp > 0 && hp < HP_UNHURT) p.enemyHp += hp;
      }
      const int dx = std::abs(ObjectTable[OC_X][slot] - p.x);
      const int distance = dx + std::abs(ObjectTable[OC_Y][slot] - p.y);
      if (distance < nearest) {
        nearest = distance;
        p.enemyDx = dx;
        p.enemySdx = ObjectTable[OC_X][slot] - p.x;
        p.enemyX = ObjectTable[OC_X][slot];
        p.enemyY = ObjectTable[OC_Y][slot];
        p.enemyVy = ObjectTable[OC_VY][slot];
      }
      const bool foe =
          ObjectTable[OC_HP][slot] < HP_UNHURT && std::abs(ObjectTable[OC_Y][slot] - p.y) <= 160;
      if (foe && distance < nearestFoe) {
        nearestFoe = distance;
        p.foeDx = dx;
        p.foeX = ObjectTable[OC_X][slot];
        p.foeY = ObjectTable[OC_Y][slot];
        p.foeSdx = p.foeX - p.x;
        p.foeDy = p.foeY - p.y;
      }
      // Ahead means on the side she faces or level with her x: a facing below zero counts the left
      // side, and any other facing counts the right.
      const bool ahead = foe && (ObjectTable[OC_X][slot] - p.x) * (p.facing < 0 ? -1 : 1) >= 0;
      if (ahead && distance < nearestAhead) {
        nearestAhead = distance;
        p.aheadDx = dx;
        p.aheadX = ObjectTable[OC_X][slot];
        p.aheadY = ObjectTable[OC_Y][slot];
      }
    }
    // Only enemy-side slots reach this check, since the others were skipped above. The first boss
    // in slot order supplies the boss fields, and bosses counts them all.
    if ((ObjectTable[OC_FLAGS][slot] & OF_BOSS) == 0) continue;
    if (p.bosses++ == 0) {
      p.bossX = ObjectTable[OC_X][slot];
      p.bossY = ObjectTable[OC_Y][slot];
      p.bossHp = ObjectTable[OC_HP][slot];
      p.bossDx = p.bossX - p.x;
      p.bossState = ObjectTable[OC_STATE][slot];
      p.bossAge = ObjectTable[OC_AGE][slot];
      p.bossT = ObjectTable[OC_PARAM1][slot];
      p.bossVx = ObjectTable[OC_VX][slot];
      p.bossVy = ObjectTable[OC_VY][slot];
    }
  }
  for (int slot = 0; slot < FX_SLOTS; ++slot) {
    // The first goal item found in the effect pool gives goalX and goalY.
    if (EffectPool[EC_KIND][slot] == FX_ITEM && EffectPool[EC_PARAM][slot] == ITEM_GOAL) {
      p.goalX = EffectPool[EC_X][slot];
      p.goalY = EffectPool[EC_Y][slot];
      break;
    }
  }
  return p;
}

// Names are indexed by PS_ state values; anything out of range prints "?".
const char* StateName(int state) {
  static const char* const names[PS_COUNT] = {"standing",  "walking", "crouching",          "standing up",
                                              "jumping",   "falling", "attacking",          "attacking crouched",
                                              "attacking in the air", "sliding", "dead", "hurt"};
  return state >= 0 && state < PS_COUNT ? names[state] : "?";
}

std::string Describe(const Probe& p) {
  std::ostringstream s;
  // Cells are 64 units, with y taken less one: x 130, y 128 gives cell (2, 1), while y 129 gives
  // (2, 2).
  s << "x " << p.x << " y " << p.y << " (cell " << p.x / 64 << ", " << (p.y - 1) / 64 << "), "
    << StateName(p.state) << ", life " << p.life << ", frame " << p.frame;
  return s.str();
}

Driver::Driver(const Script& script) : script_(script) {}

// Stays -1 until Next has reached a Hold, Keep or repeat step.
int Driver::currentLine() const {
  if (lastStep_ < 0) return -1;
  return script_.steps[lastStep_].line;
}

const std::string& Driver::currentText() const {
  static const std::string none;
  return lastStep_ < 0 ? none : script_.steps[lastStep_].text;
}

namespace {

// t is the frame count of the step in progress, passed in by Holds; an unknown index reads as 0.
int ValueOf(int var, const Probe& p, int t) {
  switch (var) {
    case V_X: return p.x;
    case V_Y: return p.y;
    case V_VX: return p.vx;
    case V_VY: return p.vy;
    case V_T: return t;
    case V_FRAME: return p.frame;
    case V_CAMERA_X: return p.cameraX;
    case V_CAMERA_Y: return p.cameraY;
    case V_LIFE: return p.life;
    case V_TIME: return p.time;
    case V_GEMS: return p.gems;
    case V_STATE: return p.state;
    case V_FACING: return p.facing;
    case V_BOSS_X: return p.bossX;
    case V_BOSS_Y: return p.bossY;
    case V_BOSS_HP: return p.bossHp;
    case V_BOSSES: return p.bosses;
    case V_GOAL_X: return p.goalX;
    case V_GOAL_Y: return p.goalY;
    case V_ENEMY_X: return p.enemyX;
    case V_ENEMY_Y: return p.enemyY;
    case V_ENEMY_DX: return p.enemyDx;
    case V_ENEMY_VY: return p.enemyVy;
    case V_AHEAD_X: return p.aheadX;
    case V_AHEAD_Y: return p.aheadY;
    case V_AHEAD_DX: return p.aheadDx;
    case V_FOE_X: return p.foeX;
    case V_FOE_Y: return p.foeY;
    case V_FOE_DX: return p.foeDx;
    case V_FOE_SDX: return p.foeSdx;
    case V_FOE_DY: return p.foeDy;
    case V_ENEMY_SDX: return p.enemySdx;
    case V_BOSS_DX: return p.bossDx;
    case V_BOSS_STATE: return p.bossState;
    case V_BOSS_AGE: return p.bossAge;
    case V_BOSS_T: return p.bossT;
    case V_BOSS_VX: return p.bossVx;
    case V_BOSS_VY: return p.bossVy;
    case V_SHOT_X: return p.shotX;
    case V_SHOT_Y: return p.shotY;
    case V_SHOT_DX: return p.shotDx;
    case V_SHOT_DY: return p.shotDy;
    case V_SHOT_VX: return p.shotVx;
    case V_SHOT_VY: return p.shotVy;
    case V_SHOTS: return p.shots;
    case V_ENEMIES: return p.enemies;
    case V_ENEMY_HP: return p.enemyHp;
    default: return 0;
  }
}

// Turns "toward" and "away" into right or left for this frame: toward the
// first boss, or the nearest enemy without one; neither when she stands on
// its x or there is nothing to face.
uint32_t Resolve(uint32_t keys, const Probe& p) {
  // The relative bits are always stripped from the result, so the game never receives KEY_TOWARD
  // or KEY_AWAY.
  const uint32_t relative = keys & (KEY_TOWARD | KEY_AWAY);
  keys &= ~relative;
  if (relative == 0) return keys;
  const int dx = p.bossX >= 0 ? p.bossDx : p.enemySdx;
  if (dx == 0 || dx == 1000000) return keys;
  // Example: 'hold toward' with a boss 50 units to her left (bossDx -50) gives false == true,
  // which is false, so left.
  const bool right = (dx > 0) == ((relative & KEY_TOWARD) != 0);
  // Both named at once cancel out, like holding left and right.
  if (relative == (KEY_TOWARD | KEY_AWAY)) return keys;
  return keys | (right ? KEY_RIGHT : KEY_LEFT);
}

bool InAir(int state) { return state == PS_JUMP || state == PS_FALL || state == PS_ATTACK_AIR; }

// on-ground is any state that is not airborne, hurt or dead. rising and falling split the airborne
// states by the sign of vy, so vy 0 is neither.
bool TestOf(int test, const Probe& p) {
  switch (test) {
    case T_ON_GROUND: return !InAir(p.state) && p.state != PS_HURT && p.state != PS_DEAD;
    case T_IN_AIR: return InAir(p.state);
    case T_RISING: return InAir(p.state) && p.vy < 0;
    case T_FALLING: return InAir(p.state) && p.vy > 0;
    case T_CHAIN_OUT: return p.weaponOut != 0;
    case T_GOAL: return p.goalX >= 0;
    case T_CLEARED: return p.result == RESULT_CLEARED;
    case T_HURT: return p.state == PS_HURT;
    default: return false;
  }
}

}  // namespace

// A condition holds when any one group has all its terms true; an empty anyOf never holds. A term
// fails when its value equals its negate flag, which is how 'not' inverts it.
bool Holds(const Condition& c, const Probe& p, int frames) {
  for (const auto& group : c.anyOf) {
    bool all = true;
    for (const Term& t : group) {
      bool v;
      if (t.var < 0) {
        v = TestOf(t.test, p);
      } else {
        const int a = ValueOf(t.var, p, frames);
        const int b = t.rhsVar >= 0 ? ValueOf(t.rhsVar, p, frames) : t.rhsValue;
        switch (t.op) {
          case OP_GE: v = a >= b; break;
          case OP_LE: v = a <= b; break;
          case OP_GT: v = a > b; break;
          case OP_LT: v = a < b; break;
          case OP_EQ: v = a == b; break;
          default: v = a != b; break;
        }
      }
      if (v == t.negate) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

// t in conditions is stepFrames_, the frames spent in the current step; at a loop's 'end' it is
// first set to the frames since the loop began.
bool Driver::Evaluate(const Condition& c, const Probe& p) const { return Holds(c, p, stepFrames_); }

// Parses a condition standing alone, outside any step. maxFrames starts at 0 and ParseCondition
// only ever sets it above zero, so a nonzero value means 'max N' was written.
bool ParseConditionText(const std::string& text, Condition* out, std::string* error) {
  *out = Condition{};
  const std::vector<std::string> w = Words(text);
  int maxFrames = 0;
  if (w.empty()) {
    *error = "the condition is empty";
    return false;
  }
  if (!ParseCondition(w, 0, out, &maxFrames, error)) return false;
  if (maxFrames != 0) {
    *error = "'max N' belongs to a step, not to a condition on its own";
    return false;
  }
  return true;
}

// The message gives the step's file, line and text, the reason, and where she is.
void Driver::Fail(const Step& s, const Probe& p, const std::string& why) {
  failure_ = script_.file + ":" + std::to_string(s.line) + ": '" + s.text + "' " + why + "; she is at " + Describe(p);
}

// Returns the keys for this frame, or 0 once the script has finished or failed.
uint32_t Driver::Next(const Probe& p) {
  if (stuck()) return 0;
  // Steps that end at once pass on to the next within the same frame; a
  // loop whose body takes no frame at all would never stop.
  for (int guard = 0; guard < 100000; ++guard) {
    // Past the last step the script is finished, and no keys are pressed from then on.
    if (pc_ >= script_.steps.size()) {
      finished_ = true;
      return 0;
    }
    const Step& s = script_.steps[pc_];
    switch (s.kind) {
      case StepKind::Hold:
      case StepKind::Keep: {
        // stepFrames_ restarts only on entering a step, not on each frame spent in it.
        if (!started_) {
          started_ = true;
          stepFrames_ = 0;
        }
        lastStep_ = static_cast<int>(pc_);
        // Done is tested before the frame is counted. 'hold jump 3' presses jump on three calls
        // (stepFrames_ 0, 1, 2) and on the fourth call moves on within that same frame; a count of
        // 0 takes no frame.
        const bool done = s.frames >= 0 ? stepFrames_ >= s.frames : Evaluate(s.until, p);
        if (done) {
          // A finished hold still sets lastKeys_, so even 'hold jump 0' leaves jump for a
          // following 'until' to keep pressing.
          if (s.kind == StepKind::Hold) lastKeys_ = s.keys;
          ++pc_;
          started_ = false;
          continue;
        }
        // A guarded step tests its condition at stepFrames_ 0 through maxFrames and fails on the
        // call where it is still false at maxFrames; counted steps never time out.
        if (s.frames < 0 && stepFrames_ >= s.maxFrames) {
          Fail(s, p, "did not happen within " + std::to_string(s.maxFrames) + " frames");
          return 0;
        }
        ++stepFrames_;
        if (s.kind == StepKind::Hold) lastKeys_ = s.keys;
        // Resolved on every frame, so toward and away follow the target as it moves.
        return Resolve(lastKeys_, p);
      }
      case StepKind::RepeatBegin: {
        lastStep_ = static_cast<int>(pc_);
        stepFrames_ = 0;
        // A 'repeat until' whose condition already holds skips its body, jumping past the partner
        // 'end'.
        if (s.frames < 0 && Evaluate(s.until, p)) {
          pc_ = static_cast<size_t>(s.partner) + 1;
          continue;
        }
        // left is the number of passes still owed after this one: 'repeat 3' starts at 2, and its
        // 'end' loops back while left is above zero, giving three passes.
        loops_.push_back({static_cast<int>(pc_), s.frames - 1, p.frame});
        ++pc_;
        continue;
      }
      case StepKind::RepeatEnd: {
        Loop& l = loops_.back();
        const Step& begin = script_.steps[l.begin];
        lastStep_ = l.begin;
        bool again;
        if (begin.frames >= 0) {
          again = l.left > 0;
          --l.left;
        } else {
          // Time in a conditional loop counts from the frame the loop began, across all passes,
          // for both t and the timeout.
          stepFrames_ = p.frame - l.startFrame;
          again = !Evaluate(begin.until, p);
          if (again && p.frame - l.startFrame >= begin.maxFrames) {
            Fail(begin, p, "did not happen within " + std::to_string(begin.maxFrames) + " frames");
            return 0;
          }
        }
        // Looping back goes to the step after the 'repeat', so a loop's own condition is tested
        // again only at its 'end'.
        if (again) {
          pc_ = static_cast<size_t>(l.begin) + 1;
        } else {
          loops_.pop_back();
          ++pc_;
        }
        continue;
      }
    }
  }
  // Reached when 100000 steps pass within one call without any of them taking a frame, such as a
  // loop whose body holds only 0-frame steps.
  Fail(script_.steps[lastStep_ < 0 ? 0 : lastStep_], p, "loops without taking a frame");
  return 0;
}

}  // namespace route
