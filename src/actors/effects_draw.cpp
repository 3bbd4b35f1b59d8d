// Drawing the effect pool in its two layers, the popups' wavy text, and the
// item icons (which the map editor also draws).
#include <cmath>
#include <cstdint>

#include "actors/effects.h"
#include "actors/wrap32.h"
#include "map/map.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/maths.h"
#include "shell/sprites.h"

namespace {

// 255 - 15 x age, the fade of the short-lived kinds (SetBlend clamps it).
int FadeByAge(int age) {
  const int64_t v = 255 - 15 * static_cast<int64_t>(age);
  return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v));
}

void DrawTurned(int sx, int sy, int slot, int graphic) {
  const float scale = static_cast<float>(EffectPool[EC_SCALE][slot]) * 0.01f;
  const float angle = static_cast<float>(EffectPool[EC_ROTATION][slot] * PI_F / 512.0);
  DrawSpriteRot(sx, sy, scale, angle, graphic);
}

}  // namespace

void FxDrawLayer(int layer) {
  const int cx = MapGetField(MF_CAMERA_X);
  const int cy = MapGetField(MF_CAMERA_Y);
  for (int slot = 0; slot < FX_SLOTS; ++slot) {
    const int kind = EffectPool[EC_KIND][slot];
    if (kind == 0) continue;
    int graphic = EffectPool[EC_GRAPHIC][slot];
    const int own = (graphic & FX_BACK_LAYER) ? 1 : 0;
    if (own != layer) continue;
    graphic &= ~FX_BACK_LAYER;
    const int param = EffectPool[EC_PARAM][slot];
    int sx = EffectPool[EC_X][slot];
    int sy = EffectPool[EC_Y][slot];
    if ((param & FX_SCREEN_SPACE) == 0) {
      sx = WrapSub(sx, cx);
      sy = WrapSub(sy, cy);
    }
    const int age = EffectPool[EC_AGE][slot];
    switch (kind) {
      case FX_SPARK:
        SetBlend(BLEND_ADD, 255);
        DrawTurned(sx, sy, slot, graphic);
        break;
      case FX_AFTERIMAGE:
        SetBlend(BLEND_ALPHA, FadeByAge(age));
        KitSetTint(191, 63, 255);
        DrawSprite(sx, sy, graphic);
        KitSetTint(255, 255, 255);
        break;
      case FX_ITEM:
        SetBlend(BLEND_NONE, 255);
        DrawSprite(sx, sy, graphic);
        break;
      case FX_FLASH:
        SetBlend(BLEND_ADD, FadeByAge(age));
        DrawTurned(sx, sy, slot, graphic);
        break;
      case FX_POPUP: {
        SetBlend(BLEND_NONE, 255);
        const int text = param & 0xFF;
        // The index is stored in the pool: one outside the table draws nothing.
        if (text < POPUP_TEXTS) FxDrawPopupText(sx, sy, age, popupTexts[text]);
        break;
      }
      case FX_DEBRIS:
        SetBlend(BLEND_ALPHA, FadeByAge(age));
        DrawTurned(sx, sy, slot, graphic);
        break;
      case FX_DRIFT: {
        // One draw per particle per drawn frame of its layer: replays of
        // 30-frames-per-second runs depend on it happening only here.
        const int glow = age < 32 ? age : 32;
        const int flicker = KitRandom(32);
        SetBlend(BLEND_ADD, WrapAdd(glow, flicker));
        DrawTurned(sx, sy, slot, graphic);
        break;
      }
      default:  // boss tags and unknown kinds show nothing
        break;
    }
  }
  if (layer == 0) SetBlend(BLEND_NONE, 255);
}

void FxDrawPopupText(int x, int y, int age, const char* text) {
  if (text == nullptr) return;
  int64_t pen = static_cast<int64_t>(x) - 48;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; p[i] != 0; ++i) {
    // Each character runs one frame ahead of the one before it: the text
    // shrinks in from 3.56 times its size, holds, and shrinks away from its
    // last character on.
    const int64_t e = static_cast<int64_t>(age) + i;
    const int64_t zoom = e < 32 ? 356 - 8 * e : (e < 64 ? 100 : 356 - 4 * e);
    if (p[i] == ' ' || zoom <= 0) {
      pen += 8;
      continue;
    }
    const double phase = static_cast<double>(static_cast<int64_t>(age) + 4 * i) * PI_F / 24.0;
    const int wave = static_cast<int>(std::sin(phase) * 16);
    const float scale = static_cast<float>(zoom) / 100.0f;
    DrawSpriteRot(static_cast<int>(pen), WrapAdd(y, wave), scale, 0.0f, SPR_BIG_FONT + p[i]);
    pen += 16;
  }
}

bool ItemDrawIcon(int x, int y, int offset) {
  // The offset comes from stored cell bytes (signed): one that does not name
  // a row of the table is treated like the end row.
  if (offset < 0 || offset % IT_COLUMNS != 0 || offset / IT_COLUMNS > ITEM_TYPES) return true;
  const int graphic = itemTable[offset / IT_COLUMNS][IT_GRAPHIC];
  if (graphic < 0) return true;
  DrawSprite(x, y, graphic);
  return false;
}
