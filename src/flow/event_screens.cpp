// The interruptions of play over a still of the game: the boss-phase
// banners, the picture pages of the boss intro, the boss's defeat and the
// ending, the AREA COMPLETED score of a story run and the time-attack result.
#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "actors/player.h"
#include "flow/flow.h"
#include "flow/par_times.h"
#include "flow/rank_letters.h"
#include "map/map.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/maths.h"
#include "shell/replay.h"
#include "shell/save.h"
#include "shell/sound.h"
#include "shell/sprites.h"
#include "shell/text_table.h"

namespace {

constexpr float kPi = static_cast<float>(PI_F);
constexpr int kBlack = 0;
constexpr int kLastEvent = EVENT_TIME_ATTACK_RESULT;

enum : int {
  SPR_BANNER = 27,
  SPR_HALO = 1796,
  SPR_SCROLLING_CAPTION = 1799,
  MUSIC_BOSS = 7,
  SE_RANK_ROW = 12,
  SE_RANK = 2,
  SE_ENDING_BLOW = 25,
  PAN_STEPS = 40,
  PAN_STEP_PX = 4,
  PAN_HOLD_FRAMES = 30,
  BANNER_LAST_FRAME = 120,
  ROW_FRAMES = 48,
  RANK_FRAME = 240,
  KNIGHTMARE_TITLE_FRAME = 200,
  RESULT_MIN_FRAMES = 59,
  RECORD_STORE_FRAME = 2,
};

struct PageRow {
  int voice;
  int picture;
  int lastFrame;
  bool fromLeft;
};

// Pages 4..8 and 10..16; page 9 is AREA COMPLETED, not a picture.
constexpr PageRow kPages[17] = {
    {}, {}, {}, {},
    {12, 28, 359, true},   // 4
    {19, 26, 359, false},  // 5
    {13, 29, 299, true},   // 6
    {20, 26, 359, false},  // 7
    {27, 26, 359, false},  // 8
    {},
    {14, 29, 359, true},   // 10
    {29, 26, 119, false},  // 11
    {15, 28, 359, true},   // 12
    {30, 26, 299, false},  // 13
    {16, 28, 359, true},   // 14
    {31, 26, 299, false},  // 15
    {17, 28, 359, true},   // 16
};

int CaptionSprite(int n) { return n < 9 ? 1793 + n : 1801 + n; }

bool Released(int32_t prev, int32_t cur, int32_t bit) { return (prev & bit) && !(cur & bit); }

int Min(int a, int b) { return a < b ? a : b; }

// The qualify time of the area holding map m: 30 s over the sum of the par
// times of its four map slots.
int AreaQualifySeconds(int m) {
  int sum = 30;
  const int first = m / 4 * 4;
  for (int i = first; i < first + 4; ++i)
    if (i >= 0 && i < MAP_COUNT) sum += ParSeconds(i);
  return sum;
}

// The screen's state across its frames.
struct EventScreen {
  int n;
  int p;
  int flash;
  int result;
  int points;
  int32_t cur;
  int32_t prev;
  bool running;
  bool newRecord;
};

// The camera pan that opens page 5: the camera moves right 4 px a step for 40
// steps, holds for 30 frames, and the panned view becomes the still. Every
// frame is drawn, skipped ones included, without input or message pump.
void BossIntroPan() {
  for (int i = 0; i < PAN_STEPS; ++i) {
    int x = 0;
    int y = 0;
    MapScrollCamera(PAN_STEP_PX, 0, &x, &y);
    PlayerSetCameraX(x);
    DrawGameFrame();
    EndFrame();
  }
  for (int i = 0; i < PAN_HOLD_FRAMES; ++i) {
    DrawGameFrame();
    EndFrame();
  }
  CaptureScreen();
}

void BannerBody(EventScreen& s) {
  const int p = s.p;
  ResetTint();
  int a = p > 88 ? 959 - 8 * p : 8 * p;
  if (a > 255) a = 255;
  SetBlend(BLEND_ALPHA, a / 2);
  const float pf = static_cast<float>(p);
  DrawSpriteRot(160, 400 - p, static_cast<float>(160 - p) * 0.01f, pf * kPi / 160.0f, SPR_HALO);
  DrawSpriteRot(p + 240, 160, static_cast<float>(p + 60) * 0.005f, -pf * kPi / 96.0f, SPR_HALO);
  DrawSpriteRot(480 - p, 280, static_cast<float>(p + 40) * 0.01f, pf * kPi / 128.0f, SPR_HALO);
  SetBlend(BLEND_ALPHA, a);
  DrawSprite(p + 160, 0, SPR_BANNER);
  SetBlend(BLEND_ALPHA, 4 * p);
  DrawSmallTextIdx(224, 260 - 2 * p, TXT_BOSS_PHASE_BASE + 1 + s.n);
  if (p >= BANNER_LAST_FRAME) s.running = false;
}

void PageBody(EventScreen& s) {
  const PageRow& page = kPages[s.n];
  const int p = s.p;
  if (p < 1) {
    PlayVoice(page.voice);
    if (s.n == 7) MusicPlay(MUSIC_BOSS);
  }
  ResetTint();
  const int a = Min(4 * p, 255);
  SetBlend(BLEND_ALPHA, a);
  // The last page's picture turns blue as it fades in.
  if (s.n == 16) KitSetTint(255 - a, 255 - a, 255);
  const int g = Min(p, 32);
  if (page.fromLeft)
    DrawSprite(g - 32, 0, page.picture);
  else
    DrawSprite(192 - g, 0, page.picture);
  ResetTint();
  SetBlend(BLEND_ALPHA, a / 2);
  KitDrawRect(0, 400, 640, 440, kBlack, 1);
  SetBlend(BLEND_ALPHA, a);
  if (s.n == 16 && p == 90) {
    PlayEffect(SE_ENDING_BLOW);
    MusicStopNow();
  }
  if (s.n == 6)
    DrawSpriteRot(420 - p / 2, 420, 1.0f, 0.0f, SPR_SCROLLING_CAPTION);
  else
    DrawSpriteRot(320, 420, 1.0f, 0.0f, CaptionSprite(s.n));

  if (!Released(s.prev, s.cur, IN_JUMP) && p <= page.lastFrame) return;
  if (s.n == 7 || s.n == 8 || s.n == 16) {
    // The last page of a chain; pages 8 and 16 leave their voices playing.
    s.running = false;
    if (s.n == 7) StopVoice(page.voice);
    if (s.n == 8) s.result = RESULT_CLEARED;
  } else {
    StopVoice(page.voice);
    s.n += 1;
    s.p = -1;  // the next page starts at 0 in the next frame
  }
}

void AreaCompletedBody(EventScreen& s) {
  SetBlend(BLEND_ALPHA, 8 * s.p);
  ResetTint();
  DrawBigTextIdx(160, 80, TXT_AREA_COMPLETED);

  const int difficulty = PlayerGet(OC_DIFFICULTY);
  const bool knightmare = difficulty >= DIFF_KNIGHTMARE;
  int rows = 0;
  if (!knightmare) {
    rows = Min(s.p / ROW_FRAMES, 5);
    if (s.p % ROW_FRAMES == 0 && s.p / ROW_FRAMES < 6)
      PlayEffect(s.p / ROW_FRAMES < 5 ? SE_RANK_ROW : SE_RANK);
  } else if (s.p < KNIGHTMARE_TITLE_FRAME) {
    s.p = KNIGHTMARE_TITLE_FRAME;
  }

  const int m = PlayerGet(OC_MAP_INDEX);
  const bool areaFive = (m % 20) / 4 == 4;
  // Milliseconds of the whole area by the clock, pauses and retries included.
  const int32_t lap = static_cast<int32_t>(static_cast<uint32_t>(PlayerGet(OC_GOAL_TICK)) -
                                           static_cast<uint32_t>(PlayerGet(OC_START_TICK)));
  for (int q = 0; q < rows; ++q) {
    const int y = 160 + 48 * q;
    ResetTint();
    if (q == 2 && areaFive)
      DrawSmallText(128, y, "NIKUGETS");
    else
      DrawSmallTextIdx(128, y, TXT_AREA_LAPTIME + q);
    KitSetTint(255, 255, 127);
    if (q == 0) {
      if (lap / 1000 < AreaQualifySeconds(m)) {
        s.points += 1;
        KitSetTint(255, 127, 127);
      }
      DrawTimeMs(320, y, lap);
    } else if (q == 1) {
      DrawNumber(404, y, PlayerGet(OC_GEMS_AREA), 4, false);
    } else if (q == 2 && areaFive) {
      const int hearts = PlayerGet(OC_HEARTS_AREA);
      int b = 2 - hearts / 2;
      if (b < 0) b = 0;
      s.points += b;
      KitSetTint(255, 250 - 42 * b, 127);
      DrawNumber(404, y, hearts, 4, false);
    } else if (q == 2) {
      const int diamonds = PlayerGet(OC_DIAMONDS_AREA);
      if (diamonds > 2) {
        s.points += 1;
        KitSetTint(255, 191, 127);
      }
      if (diamonds > 5) {
        s.points += 1;
        KitSetTint(255, 127, 127);
      }
      DrawNumber(404, y, diamonds, 4, false);
    } else if (q == 3) {
      const int misses = PlayerGet(OC_MISSES_AREA);
      if (misses > 0) {
        DrawNumber(404, y, misses, 4, false);
      } else {
        KitSetTint(255, 127, 127);
        DrawSmallTextIdx(384, y, TXT_NO_MISS);
        s.points += 3;
      }
    } else {
      KitSetTint(255, 127, 127);
      DrawSmallText(400, y + 12, "RANK");
      DrawBigText(448, y, RankLetterTable[s.points]);
    }
  }

  if (s.p == RANK_FRAME) {
    // Every row was drawn in this frame, so the points are complete.
    if (!knightmare) {
      const uint32_t areaBit = 1u << ((m / 4) & 31);
      SaveSet(SLOT_CLEARED_BITS, static_cast<int32_t>(static_cast<uint32_t>(SaveGet(SLOT_CLEARED_BITS)) | areaBit));
      if (s.points > 4) PlayerApplyItem(ITEM_RANK_BONUS);
      const int slot = SLOT_STORY_BEST_MS + 2 * (m / 4);
      const int32_t bestMs = SaveGet(slot);
      const int32_t bestPoints = SaveGet(slot + 1);
      // The first completion is stored whatever its rank; later ones only
      // with more points, or as many points and a faster lap.
      if (bestMs <= 0 || s.points > bestPoints || (s.points == bestPoints && lap < bestMs)) {
        SaveSet(slot, lap);
        SaveSet(slot + 1, s.points);
      }
    } else {
      // The map's bit: 1 << (m - 30) for maps 40..59. A lower map, which the
      // runner can pair with KNIGHTMARE, shifts by the residue modulo 32
      // instead of a negative count.
      const uint32_t mapBit = 1u << (static_cast<uint32_t>(m - 30) & 31u);
      SaveSet(SLOT_CLEARED_BITS, static_cast<int32_t>(static_cast<uint32_t>(SaveGet(SLOT_CLEARED_BITS)) | mapBit));
    }
  }

  if (s.p > RANK_FRAME && Released(s.prev, s.cur, IN_JUMP)) {
    s.running = false;
    s.result = RESULT_CLEARED;
  }
}

void TimeAttackResultBody(EventScreen& s) {
  SetBlend(BLEND_ALPHA, 8 * s.p);
  ResetTint();
  DrawBigTextIdx(160, 80, TXT_AREA_COMPLETED);
  DrawSmallTextIdx(128, 240, TXT_AREA_LAPTIME);
  KitSetTint(255, 255, 127);
  SetBlend(BLEND_ALPHA, 8 * s.p);
  const int32_t lap = TimeAttackLapMs(PlayerGet(OC_AGE));
  DrawTimeMs(320, 240, lap);

  if (!(PlayerGet(OC_MODE) & MODE_PLAYBACK)) {
    const int slot = SLOT_TIME_ATTACK_BEST_MS + 18 * PlayerGet(OC_DIFFICULTY) + PlayerGet(OC_MAP_INDEX) % 20;
    if (s.p == 0) {
      const int32_t best = SaveGet(slot);
      s.newRecord = lap < best || best < 1;
    }
    if (s.newRecord) {
      if (s.p == RECORD_STORE_FRAME) SaveSet(slot, lap);
      if (s.p % 16 < 12) {
        KitSetTint(255, 127, 127);
        DrawSmallTextIdx(320, 256, TXT_NEW_RECORD);
      }
    }
  }

  if (s.p > RESULT_MIN_FRAMES && Released(s.prev, s.cur, IN_JUMP)) {
    s.running = false;
    s.result = RESULT_CLEARED;
  }
}

void Body(EventScreen& s) {
  if (s.n <= 3)
    BannerBody(s);
  else if (s.n == EVENT_AREA_COMPLETED)
    AreaCompletedBody(s);
  else if (s.n == EVENT_TIME_ATTACK_RESULT)
    TimeAttackResultBody(s);
  else
    PageBody(s);
}

// Time-attack result, after the screen: the replay question. A closed
// window is never read as YES.
bool AskToSaveReplay() {
  if (PlayerGet(OC_MODE) & MODE_PLAYBACK) return true;
  const int answer = MenuYesNo(TXT_RECORD_REPLAY, TXT_HELP_RECORD_REPLAY);
  if (KitProcessMessages() == -1) return false;
  if (answer == ANSWER_YES) ReplaySave(PlayerGet(OC_MAP_INDEX), TimeAttackLapMs(PlayerGet(OC_AGE)));
  return true;
}

}  // namespace

int32_t TimeAttackLapMs(int32_t frames) {
  const int64_t f = frames;
  const int64_t ms = f / 3 * 50 + (f % 3) * 16;
  if (ms > INT32_MAX) return INT32_MAX;
  if (ms < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(ms);
}

int SceneEventScreen(int n) {
  if (n < 0 || n > kLastEvent) {
    // No screen for it: play goes on.
    PlayerSetResult(RESULT_RUNNING);
    return RESULT_RUNNING;
  }
  EventScreen s{};
  s.n = n;
  s.flash = 160;
  s.result = RESULT_RUNNING;
  s.running = true;
  const bool timeAttack = (PlayerGet(OC_MODE) & MODE_TIME_ATTACK) != 0;
  while (s.running) {
    if (s.n == 5 && s.p < 1) BossIntroPan();
    // A time-attack run sees the boss intro as the pan alone, with the boss
    // music; every other page is skipped.
    if (s.n > 3 && s.n < kLastEvent && timeAttack) {
      if (s.n == 4) {
        s.n = 5;
        MusicPlay(MUSIC_BOSS);
        continue;
      }
      PlayerSetResult(RESULT_RUNNING);
      return RESULT_RUNNING;
    }
    s.points = 0;
    s.prev = s.cur;
    s.cur = ReadInput();
    SetBlend(BLEND_NONE, 255);
    KitSetTint(s.flash + 95, s.flash + 95, s.flash + 95);
    DrawSprite(0, 0, SPR_CAPTURE);
    Body(s);
    if (KitProcessMessages() == -1) return -1;
    EndFrame();
    if (s.flash > 0) s.flash -= 4;
    s.p += 1;
  }
  if (n == EVENT_TIME_ATTACK_RESULT && !AskToSaveReplay()) return -1;
  PlayerSetResult(s.result);
  return s.result;
}
