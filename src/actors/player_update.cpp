// The heroine's controller: one frame of the throw, the twelve states, the
// cells under her body, the move with doors and the wall push, the camera
// and the flight of the chain.
//
// Replays depend on every order here. The frame works on a copy of her
// columns and writes it back at three points (the body after the wall push,
// the camera, the chain at the end); what the routines it calls change in
// those columns meanwhile is overwritten. Everything else is written at once
// where the frame says so.
#include <cmath>
#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "actors/wrap32.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/input.h"
#include "shell/maths.h"
#include "shell/sound.h"
#include "shell/sprites.h"

namespace {

int32_t& Col(int column) { return ObjectTable[column][playerSlot]; }

// The frame's working copy of her columns.
struct Work {
  int32_t input;
  int x, y, vx, vy, facing, prevInput, t, lastBodyCell, state, oldAge, result;
  int camX, camY;
  int weaponTimer, weaponX, weaponY, weaponSpeed, column20, weaponOut;
};

bool Solid(int x, int y) { return MapIsSolid(x, y); }

bool OnGround(const Work& w) { return Solid(w.x, WrapAdd(w.y, 1)); }

// Up out of solid ground; a body in a solid column that reaches the map's
// top edge stays where it is.
void Lift(Work& w) { MoveWhileSolid(&w.x, &w.y, 0, -1, 0, 0); }

bool Pressed(const Work& w, int32_t bit) { return (w.input & bit) && !(w.prevInput & bit); }
bool Held(const Work& w, int32_t bit) { return (w.input & bit) != 0; }

void Friction(Work& w) { w.vx = StepTowardZero(w.vx); }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void AirControl(Work& w) {
  if (Held(w, IN_RIGHT) && w.vx < 3) w.vx += 1;
  if (Held(w, IN_LEFT) && w.vx > -3) w.vx -= 1;
}

int MapIndex() { return Col(OC_MAP_INDEX); }

// --- the throw ----------------------------------------------------------------

void Throw(Work& w) {
  int anchorY = -40;
  switch (w.state) {
    case PS_CROUCH:
      w.state = PS_ATTACK_CROUCH;
      anchorY = -16;
      break;
    case PS_STAND_UP:
    case PS_JUMP:
      w.state = PS_ATTACK_AIR;
      break;
    default:  // standing, walking, falling, attacking, sliding
      w.state = PS_ATTACK;
      break;
  }
  Col(OC_CHAIN_ANCHOR_X) = WrapMul(w.facing, 40);
  Col(OC_CHAIN_ANCHOR_Y) = anchorY;
  w.vx = Clamp(w.vx, -6, 6);
  w.weaponX = WrapMul(w.facing, -16);  // the head starts behind her
  w.weaponY = anchorY;
  // Her own speed adds to the throw, unless it points backward.
  const int64_t backward = static_cast<int64_t>(w.vx) * w.facing;
  w.weaponSpeed = backward < 0 ? WrapMul(w.facing, 6) : WrapAdd(WrapMul(w.facing, 6), w.vx);
  w.column20 = 0;
  // A fast throw has its own voice; otherwise one in two or three throws
  // says something. The draws happen with voices off too.
  if (w.weaponSpeed > 10 || w.weaponSpeed < -10) {
    PlayVoice(2);
  } else {
    const int r = KitRandom(4);
    if (r < 2) {
      const int voice = KitRandom(1);
      PlayVoice(voice);
    }
  }
  Col(OC_WEAPON_RETURN_SPEED) = w.facing > 0 ? -16 : 16;
  w.weaponTimer = WrapAdd(w.weaponTimer, 1);
  w.weaponOut = WrapAdd(w.weaponOut, 1);
  w.t = 0;
  PlayEffect(1);
}

// --- the states -------------------------------------------------------------------

void StandOrWalk(Work& w) {
  w.vy = 0;
  if (w.input == 0 || w.oldAge % 4 == 0) Friction(w);
  bool took = false;
  if (Held(w, IN_RIGHT) && !Held(w, IN_DOWN)) {
    w.vx = 3;
    w.facing = 1;
    took = true;
  }
  if (Held(w, IN_LEFT) && !Held(w, IN_DOWN)) {
    w.vx = -3;
    w.facing = -1;
    took = true;
  }
  w.state = (took || w.vx != 0) ? PS_WALK : PS_STAND;
  if (Pressed(w, IN_JUMP)) {
    w.state = PS_JUMP;
    w.t = 0;
    w.vx = 0;
    if (Held(w, IN_LEFT)) w.vx = -3;
    if (Held(w, IN_RIGHT)) w.vx = 3;
  } else if (Held(w, IN_DOWN)) {
    w.state = PS_CROUCH;
    w.t = 0;
  }
  if (!OnGround(w)) {
    w.state = PS_FALL;
    w.t = 0;
  }
}

void Crouch(Work& w) {
  if (w.t % 4 == 3) Friction(w);
  if (!Held(w, IN_DOWN)) {
    w.state = PS_STAND_UP;
    w.t = 0;
  }
  // A jump press in the previous frame, held or not now, starts the slide.
  if (w.prevInput & IN_JUMP) {
    w.state = PS_SLIDE;
    w.t = 0;
    w.vx = WrapMul(w.facing, 16);
    PlayEffect(3);
  }
  if (!OnGround(w)) {
    w.state = PS_FALL;
    w.t = 0;
  }
}

void StandUp(Work& w) {
  if (w.t > 17) w.state = PS_STAND;
  if (!OnGround(w)) {
    w.state = PS_FALL;
    w.t = 0;
  }
}

void Jump(Work& w) {
  AirControl(w);
  if (w.t % 4 == 0 && w.vy < 8) w.vy += 1;
  if (w.t == 5) {  // the take-off ends: the rise
    w.vy = -8;
    PlayEffect(6);
  }
  if (w.t < 6) return;
  const bool headHit = Solid(w.x - 8, WrapSub(w.y, 48)) || Solid(w.x + 8, WrapSub(w.y, 48));
  if (!Held(w, IN_JUMP) || w.vy >= 0 || headHit) {
    // Down out of a ceiling until both head probes are free.
    MoveWhileSolid(&w.x, &w.y, 0, 1, -8, -48, 8, -48);
    w.state = PS_FALL;
    w.vy = 0;
    w.t = 0;
  }
}

void Fall(Work& w) {
  AirControl(w);
  if (w.t % 2 == 0) w.vy += 1;
  if (Held(w, IN_DOWN)) w.vy += 1;
  if (Solid(w.x, w.y)) {
    Lift(w);
    w.state = PS_STAND;
    w.vy = 0;
    PlayEffect(5);
  }
}

void GroundAttack(Work& w) {
  if (w.t % 4 == 0) Friction(w);
  if (w.t > 43) w.state = w.state == PS_ATTACK ? PS_STAND : PS_CROUCH;
  if (!OnGround(w)) {
    w.state = PS_ATTACK_AIR;
  } else if (Solid(w.x, w.y)) {
    Lift(w);
    w.vy = 0;
  }
}

void AirAttack(Work& w) {
  if (w.t % 4 == 0 && w.vy < 8) w.vy += 1;
  if (Held(w, IN_DOWN)) w.vy += 1;
  if (Solid(w.x, w.y)) {
    Lift(w);
    w.vy = 0;
    w.state = PS_ATTACK;
  }
  if (w.vy < 0 && Solid(w.x, WrapSub(w.y, 56))) w.vy = 0;
  if (w.t > 43) w.state = PS_FALL;
  Col(OC_CHAIN_ANCHOR_Y) = -40;
}

void Slide(Work& w) {
  if (Held(w, IN_RIGHT)) w.facing = 1;
  if (Held(w, IN_LEFT)) w.facing = -1;
  if (w.t % 2 == 0) {
    Friction(w);
    // The after-image takes the frame the stored state shows (the slide).
    const AnimFrame f = AnimFrameAt(w.t);
    const int y = WrapAdd(WrapAdd(w.y, f.dy), 2);
    if (w.facing < 0) {
      FxSpawnAfterimage(WrapAdd(w.x, f.dxLeft), y, 0, 0, f.sprite | FX_BACK_LAYER);
    } else {
      FxSpawnAfterimage(WrapAdd(w.x, f.dxRight), y, 0, 0, f.sprite | FX_BACK_LAYER | SPR_MIRROR);
    }
  }
  if (w.vx == 0) {
    w.state = OnGround(w) ? PS_STAND_UP : PS_FALL;
    w.t = 0;
  }
}

void Respawn(Work& w) {
  if (Col(OC_LIVES) < LIVES_CAP) Col(OC_LIVES) -= 1;
  Col(OC_LIFE) = Col(OC_MAX_LIFE);
  Col(OC_TIME_LEFT) = TIME_LIMIT_START;
  w.x = Col(OC_RESPAWN_X);
  w.y = Col(OC_RESPAWN_Y);
  w.state = PS_STAND;
  w.t = 0;
  MapRestartFromCheckpoint();
  Col(OC_AGE) = 0;
  Col(OC_VX) = 0;
  Col(OC_VY) = 0;
  if (MapIndex() == MAP_SCROLL_UP) Col(OC_CAMERA_Y) = 1344;
  Col(OC_CAMERA_X) = WrapSub(Col(OC_RESPAWN_X), 320);
  MapSetField(MF_CAMERA_X, Col(OC_CAMERA_X));
  MapSetField(MF_CAMERA_Y, Col(OC_CAMERA_Y));
  for (int i = 0; i < 16; ++i) MapScrollCamera(0, 0, &w.camX, &w.camY);
  Col(OC_CAMERA_X) = w.camX;
  Col(OC_CAMERA_Y) = w.camY;
  // Respawning on a checkpoint does not take it again.
  w.lastBodyCell = TILE_CHECKPOINT;
}

void Dead(Work& w) {
  w.vx = 0;
  w.vy = 0;
  if (Col(OC_LIVES) >= 2) {
    if (w.t >= 60) Respawn(w);
    return;
  }
  if (w.t == 1) Col(OC_LIVES) -= 1;  // the HUD shows the game over
  if (w.t >= 60 && (Pressed(w, IN_JUMP) || Pressed(w, IN_PAUSE))) w.result = RESULT_GAME_OVER;
}

void Hurt(Work& w) {
  if (w.t % 2 == 0) w.vy += 1;
  if (Solid(w.x, w.y)) {
    Lift(w);
    w.vy = 0;
    w.state = PS_STAND;
  }
  if (w.t > 15 && Pressed(w, IN_JUMP)) {
    // The recovery jump skips the take-off.
    w.state = PS_JUMP;
    w.t = 6;
    w.vx /= 2;
    w.vy = -4;
    FxSparkRing(w.x, w.y, 32, 768, 768, 80, 100);
    PlayVoice(1);
    PlayEffect(6);
  }
}

void RunState(Work& w) {
  switch (w.state) {
    case PS_STAND:
    case PS_WALK: StandOrWalk(w); break;
    case PS_CROUCH: Crouch(w); break;
    case PS_STAND_UP: StandUp(w); break;
    case PS_JUMP: Jump(w); break;
    case PS_FALL: Fall(w); break;
    case PS_ATTACK:
    case PS_ATTACK_CROUCH: GroundAttack(w); break;
    case PS_ATTACK_AIR: AirAttack(w); break;
    case PS_SLIDE: Slide(w); break;
    case PS_DEAD: Dead(w); break;
    case PS_HURT: Hurt(w); break;
    default: break;
  }
}

// --- the cells under her ---------------------------------------------------------

void Die(Work& w) {
  MusicPlay(-1);
  PlayVoice(7);
  w.state = PS_DEAD;
  w.t = 0;
  PlayerCountMiss();
}

// Two sparks circle the checkpoint cell on an ellipse, the far one behind
// the objects.
void CheckpointSparks(const Work& w) {
  const int64_t a = static_cast<int64_t>(w.oldAge) * 19;
  const int r = static_cast<int>(16.0 * std::sin(static_cast<double>(w.oldAge) * PI_F / 128.0)) + 48;
  const int cx = w.x / MAP_CELL_PX * MAP_CELL_PX + 32;
  const int cy = w.y / MAP_CELL_PX * MAP_CELL_PX + 32;
  for (int k = 0; k < 2; ++k) {
    const int64_t angle = a + 512 * k;
    const double rad = static_cast<double>(angle) * PI_F / 512.0;
    const int sx = cx + static_cast<int>(std::cos(rad) * r);
    const int sy = cy + static_cast<int>(std::sin(rad) * r / 2.0);
    const int graphic = 72 | (angle % 1024 > 512 ? FX_BACK_LAYER : 0);
    FxSpawnSpark(sx, sy, 768, 128, graphic, 100);
  }
}

void CellEvents(Work& w) {
  const int bodyY = WrapSub(w.y, 32);
  const int32_t b = MapCellAt(w.x, bodyY);
  Col(OC_LAST_BODY_CELL) = b;
  const int tile = b & CELL_TILE_MASK;

  int key = -1;
  if (tile >= TILE_KEY_LOW && tile <= TILE_KEY_LOW + 3) key = tile - TILE_KEY_LOW;
  if (tile >= TILE_KEY_HIGH && tile <= TILE_KEY_HIGH + 2) key = tile - 40;
  if (key >= 0) {
    MapSetField(MF_KEY_COUNT + key, WrapAdd(MapGetField(MF_KEY_COUNT + key), 1));
    MapSetCell(w.x, bodyY, 0);
    PlayEffect(9);
    PlayVoice(8);
  }

  if (tile == TILE_EXIT && OnGround(w)) {
    w.result = RESULT_CLEARED;
    Col(OC_GOAL_TICK) = KitMillis(0);
    if (Col(OC_DIFFICULTY) > 1) PlayerSetKnightmareCleared();
  }

  // Every damage cell takes all her life; the write-back drops the chain
  // cancel of the hit.
  if (Col(OC_LIFE) > 0 && (b & CELL_DAMAGE)) PlayerDamage(20);
  if (Col(OC_LIFE) < 1 && w.state != PS_DEAD) Die(w);
  if (Col(OC_TIME_LEFT) < 1 && w.state != PS_DEAD) Die(w);

  if (tile == TILE_CHECKPOINT) {
    CheckpointSparks(w);
    if (w.lastBodyCell != b) {
      PlayVoice(3);
      PlayEffect(4);
      Col(OC_RESPAWN_X) = w.x / MAP_CELL_PX * MAP_CELL_PX + 32;
      Col(OC_RESPAWN_Y) = w.y;
      MapTakeCheckpoint();
      FxSpawnPopup(w.x, w.y, 3, 0);
    }
  }
}

// A locked door opens when she runs into it facing it, with a key of its kind.
void OpenDoorAhead(const Work& w) {
  const int dx = WrapAdd(w.x, WrapMul(w.facing, 14));
  const int dy = WrapSub(w.y, 8);
  const int tile = MapCellAt(dx, dy) & CELL_TILE_MASK;
  if (tile < TILE_DOOR_LOCKED || tile > TILE_DOOR_LOCKED + 6) return;
  const int counter = tile - 48;
  if (MapGetField(counter) <= 0) return;
  MapSetField(counter, MapGetField(counter) - 1);
  MapSetCell(dx, dy, TILE_DOOR_OPEN);
  PlayEffect(7);
}

void WallPush(Work& w) {
  for (int pass = 0; pass < 16; ++pass) {
    if (Solid(w.x + 16, w.y - 8)) w.x -= 1;
    if (Solid(w.x - 16, w.y - 8)) w.x += 1;
    if (Solid(w.x + 16, w.y - 40)) w.x -= 1;
    if (Solid(w.x - 16, w.y - 40)) w.x += 1;
  }
}

// --- the camera -----------------------------------------------------------------------

// A vertical jump of more than 400 px starts every object of the map again.
void FlipScreen(Work& w, int dy, int c0) {
  MapScrollCamera(0, dy, &w.camX, &w.camY);
  const int64_t moved = static_cast<int64_t>(c0) - w.camY;
  if (moved > 400 || moved < -400) {
    ObjRemoveEnemies();
    MapSpawnObjects();
  }
}

void Camera(Work& w) {
  const int c0 = w.camY;
  const int map = MapIndex();
  if (map != MAP_SCROLL_UP) {
    if (static_cast<int64_t>(w.y) - w.camY > 480) FlipScreen(w, 448, c0);
    if (static_cast<int64_t>(w.y) - w.camY < 0 && w.camY > 0) FlipScreen(w, -448, c0);
  } else if (w.oldAge > 89) {
    // The screen rises by itself and carries her with its top edge; below
    // it she dies.
    const int p = w.camY < 480 ? 2 : 3;
    if (w.oldAge % p == 0) MapScrollCamera(0, -1, &w.camX, &w.camY);
    if (w.y < w.camY) {
      w.y = w.camY;
      Col(OC_Y) = w.y;
    }
    if (static_cast<int64_t>(w.y) > static_cast<int64_t>(w.camY) + 512 && w.oldAge > 3) {
      Col(OC_LIFE) = WrapSub(Col(OC_LIFE), 20);
    }
  }

  int64_t s = static_cast<int64_t>(w.x) - w.camX;
  if (map == MAP_SCROLL_RIGHT && w.oldAge > 29) {
    // The screen moves right by itself and pushes her along with its left
    // edge, shown walking.
    if (Col(OC_LIFE) > 0) MapScrollCamera(1, 0, &w.camX, &w.camY);
    if (s < 16) {
      if (Col(OC_VX) < 0) Col(OC_VX) = 0;
      if (static_cast<int64_t>(w.x) - w.camX < 16) w.x = WrapAdd(w.camX, 16);
      Col(OC_X) = w.x;
      s = static_cast<int64_t>(w.x) - w.camX;
      if (w.state == PS_STAND) Col(OC_STATE) = PS_WALK;
    }
    if (s > 624) {
      w.x = WrapSub(w.x, 1);
      Col(OC_X) = w.x;
    }
  } else {
    // The dead zone: she stays between screen x 240 and 400.
    if (s < 240) MapScrollCamera(static_cast<int>(s - 240), 0, &w.camX, &w.camY);
    if (s > 400) MapScrollCamera(static_cast<int>(s - 400), 0, &w.camX, &w.camY);
  }
  Col(OC_CAMERA_X) = w.camX;
  Col(OC_CAMERA_Y) = w.camY;
}

// --- the chain ------------------------------------------------------------------------

bool WallOrFake(int x, int y) { return (MapCellAt(x, y) & (CELL_WALL | CELL_FAKE)) != 0; }

void BreakCell(int hx, int hy, int32_t hv) {
  const int cx = hx / MAP_CELL_PX * MAP_CELL_PX + 32;
  const int cy = hy / MAP_CELL_PX * MAP_CELL_PX + 32;
  FxSparkBurst(cx, cy, 16, 800, 64 | FX_BACK_LAYER);
  const int tile = hv & CELL_TILE_MASK;
  int32_t n = 0;
  if (tile >= TILE_BREAKABLE_FIRST && tile <= TILE_BREAKABLE_LAST) {
    // Rubble shaped by its neighbours; the later test wins.
    n = TILE_RUBBLE;
    if (WallOrFake(hx - 64, hy)) n = TILE_RUBBLE_WALL_LEFT;
    if (WallOrFake(hx + 64, hy)) n = TILE_RUBBLE_WALL_RIGHT;
    if (!WallOrFake(hx, hy - 64)) n = TILE_RUBBLE_OPEN_TOP;
  }
  MapSetCell(hx, hy, n);
  const int type = static_cast<int8_t>(static_cast<uint32_t>(hv) >> CELL_TYPE_SHIFT);
  if ((hv & CELL_ITEM) && type > 0) FxSpawnItem(cx - 16, cy - 32, type);
  PlayEffect(2);
}

void Chain(Work& w) {
  if (w.weaponTimer <= 0) return;
  const int hx = WrapAdd(w.x, w.weaponX);
  const int hy = WrapAdd(w.y, w.weaponY);
  const int32_t hv = MapCellAt(hx, hy);
  if (hv & CELL_BREAK) BreakCell(hx, hy, hv);

  w.weaponTimer = WrapAdd(w.weaponTimer, 1);
  if (w.weaponTimer >= 30) {
    const int back = Col(OC_WEAPON_RETURN_SPEED);
    w.weaponX = WrapAdd(w.weaponX, back);
    const bool home = back < 0 ? w.weaponX < 32 : w.weaponX > -32;
    if (home) {
      w.weaponTimer = 0;
      w.weaponOut = 0;
    }
  } else if (w.weaponTimer >= 4 && w.weaponTimer <= 23) {
    w.weaponX = WrapAdd(w.weaponX, w.weaponSpeed);
  }
}

}  // namespace

int PlayerUpdate(int32_t input) {
  if (playerSlot < 0 || playerSlot >= OBJ_SLOTS) return RESULT_RUNNING;
  Work w{};
  w.input = input;
  w.x = Col(OC_X);
  w.y = Col(OC_Y);
  w.vx = Col(OC_VX);
  w.vy = Col(OC_VY);
  w.facing = Col(OC_FACING);
  w.prevInput = Col(OC_PREV_INPUT);
  w.t = Col(OC_STATE_TIMER);
  w.lastBodyCell = Col(OC_LAST_BODY_CELL);
  w.state = Col(OC_STATE);
  w.oldAge = Col(OC_AGE);
  w.result = Col(OC_RESULT);
  w.camX = Col(OC_CAMERA_X);
  w.camY = Col(OC_CAMERA_Y);
  w.weaponTimer = Col(OC_WEAPON_TIMER);
  w.weaponX = Col(OC_WEAPON_X);
  w.weaponY = Col(OC_WEAPON_Y);
  w.weaponSpeed = Col(OC_WEAPON_SPEED);
  w.column20 = Col(OC_HIT_W);
  w.weaponOut = Col(OC_WEAPON_OUT);

  // 1. Counters: the first second of the clock goes in the first frame.
  Col(OC_AREA_FRAMES) = WrapAdd(Col(OC_AREA_FRAMES), 1);
  Col(OC_AGE) = WrapAdd(w.oldAge, 1);
  w.t = WrapAdd(w.t, 1);
  if (Col(OC_LIFE) > 0 && w.oldAge % 60 == 0 && Col(OC_TIME_LEFT) > 0) Col(OC_TIME_LEFT) -= 1;

  // 2. The throw; 3. the state (an attack state at once after a throw).
  if (Pressed(w, IN_ATTACK) && w.weaponOut < 1 && w.state < PS_DEAD) Throw(w);
  RunState(w);

  // 4. Standing: up out of the ground. 5. The cells under her body.
  if (OnGround(w)) Lift(w);
  CellEvents(w);

  // 6. Move, doors; 7. wall push, limits, the body written back.
  w.x = WrapAdd(w.x, w.vx);
  w.y = WrapAdd(w.y, w.vy);
  OpenDoorAhead(w);
  WallPush(w);
  w.vx = Clamp(w.vx, -12, 12);
  w.vy = Clamp(w.vy, -12, 12);
  Col(OC_X) = w.x;
  Col(OC_Y) = w.y;
  Col(OC_VX) = w.vx;
  Col(OC_VY) = w.vy;
  Col(OC_FACING) = w.facing;
  Col(OC_PREV_INPUT) = input;
  Col(OC_STATE_TIMER) = w.t;
  Col(OC_STATE) = w.state;

  // 8. Camera; 9. chain.
  Camera(w);
  Chain(w);
  Col(OC_WEAPON_TIMER) = w.weaponTimer;
  Col(OC_WEAPON_X) = w.weaponX;
  Col(OC_WEAPON_Y) = w.weaponY;
  Col(OC_WEAPON_SPEED) = w.weaponSpeed;
  Col(OC_HIT_W) = w.column20;
  Col(OC_WEAPON_OUT) = w.weaponOut;
  return w.result;
}
