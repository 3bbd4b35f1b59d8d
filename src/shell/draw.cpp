// Drawing helpers over the sprite table: sprites, the blend cache, the fade
// box, numbers and times in the small bitmap font, bitmap and kit-font text.
#include "shell/draw.h"

#include <cstdint>

#include "platform/kit.h"
#include "shell/sprites.h"
#include "shell/startup.h"
#include "shell/text_table.h"

namespace {

int blendMode = 0;
int blendParameter = 0;

enum : int {
  DIGIT_SPRITE = 176,  // small-font '0'
  COLON_SPRITE = 186,  // small-font ':'
  MINUS_SPRITE = 191,  // small-font '?', which serves as the minus sign
  DIGIT_PITCH = 12,
  // More digit positions than any caller asks for; a wild value cannot make
  // the loop run for long.
  DIGITS_LIMIT = 64,
};

// The image of a table index, or 0 when the index is outside the table.
int SpriteImage(int base) {
  if (base < 0 || base >= SPRITE_COUNT) return 0;
  return SpriteTable[base];
}

}  // namespace

void DrawSprite(int x, int y, int id) {
  // Only the low 14 bits index the table: flags above the mirror bit that a
  // caller leaves on an id do not hide the picture.
  const int image = SpriteImage(id & SPR_ID_MASK);
  if (image <= 0) return;
  if (id & SPR_MIRROR)
    KitDrawImageMirrored(x, y, image, 1);
  else
    KitDrawImage(x, y, image, 1);
}

void DrawSpriteRot(int x, int y, float scale, float angle, int id) {
  const int image = SpriteImage(id & ~SPR_MIRROR);
  if (image <= 0) return;
  KitDrawImageRotated(x, y, static_cast<double>(scale), static_cast<double>(angle), image, 1,
                      (id & SPR_MIRROR) ? 1 : 0);
}

void CaptureScreen() { KitCaptureScreen(0, 0, 640, 480, SpriteTable[SPR_CAPTURE], 1); }

void SetBlend(int mode, int parameter) {
  if (parameter < 0) parameter = 0;
  if (parameter > 255) parameter = 255;
  if (mode == blendMode && parameter == blendParameter) return;
  KitSetBlend(mode, parameter);
  blendMode = mode;
  blendParameter = parameter;
}

void ResetTint() { KitSetTint(255, 255, 255); }

void FadeBox(int amount) {
  // |amount| taken in 64 bits: the most negative int has no positive twin.
  const int64_t a = amount < 0 ? -static_cast<int64_t>(amount) : amount;
  if (a < 1) return;
  SetBlend(BLEND_ALPHA, a > 255 ? 255 : static_cast<int>(a));
  KitDrawRect(0, 0, 640, 480, KitMakeColour(0, 0, 31), 1);
}

void DrawNumber(int x, int y, int value, int digits, bool zeroPad) {
  const bool negative = value < 0;
  // The magnitude as unsigned, so that the most negative int draws too.
  uint32_t v = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  if (digits > DIGITS_LIMIT) digits = DIGITS_LIMIT;
  int64_t px = int64_t{x} + int64_t{DIGIT_PITCH} * digits - 8;
  for (int i = 0; i < digits; ++i) {
    if (zeroPad || i == 0 || v != 0) {
      DrawSprite(static_cast<int>(px), y, DIGIT_SPRITE + static_cast<int>(v % 10u));
      px -= DIGIT_PITCH;
    }
    v /= 10u;
  }
  if (negative) DrawSprite(static_cast<int>(px), y, MINUS_SPRITE);
}

void DrawTimeHMS(int x, int y, int seconds) {
  if (seconds < 0) return;
  int s = seconds;
  DrawNumber(x + 96, y, s % 60, 2, false);
  DrawSprite(x + 90, y, COLON_SPRITE);
  if (s % 60 < 10) DrawSprite(x + 100, y, DIGIT_SPRITE);
  s /= 60;
  DrawNumber(x + 64, y, s % 60, 2, false);
  DrawSprite(x + 58, y, COLON_SPRITE);
  if (s % 60 < 10) DrawSprite(x + 68, y, DIGIT_SPRITE);
  s /= 60;
  DrawNumber(x + 8, y, s < 9999 ? s : 9999, 4, false);
}

void DrawTimeMs(int x, int y, int ms) {
  if (ms < 0) return;
  DrawNumber(x + 96, y, ms % 1000, 3, true);
  DrawSprite(x + 90, y, COLON_SPRITE);
  int t = ms / 1000;
  DrawNumber(x + 64, y, t % 60, 2, true);
  DrawSprite(x + 58, y, COLON_SPRITE);
  t /= 60;
  DrawNumber(x + 20, y, t < 999 ? t : 999, 3, false);
}

namespace {

void DrawBitmapText(int x, int y, const char* text, int base, int advance, int spaceAdvance) {
  if (!text) return;
  int64_t px = x;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == ' ') {
      px += spaceAdvance;
      continue;
    }
    DrawSprite(static_cast<int>(px), y, base + *p);
    px += advance;
  }
}

const char* TextById(int textId) {
  if (textId < 0 || textId >= TEXT_COUNT) return nullptr;
  return TextTable[textId];
}

}  // namespace

void DrawSmallText(int x, int y, const char* text) { DrawBitmapText(x, y, text, SPR_SMALL_FONT, 12, 6); }

void DrawBigText(int x, int y, const char* text) { DrawBitmapText(x, y, text, SPR_BIG_FONT, 20, 10); }

void DrawTextLine(int x, int y, int textId) {
  const char* text = TextById(textId);
  if (text) KitDrawText(x, y, text, textColour, textEdgeColour);
}

void DrawSmallTextIdx(int x, int y, int textId) { DrawSmallText(x, y, TextById(textId)); }

void DrawBigTextIdx(int x, int y, int textId) { DrawBigText(x, y, TextById(textId)); }
