// Spawners of flashes and debris, the item speed setter and the popup texts.
#include "actors/effects.h"

#include "actors/wrap32.h"
#include "platform/kit.h"
#include "shell/maths.h"

const char* const popupTexts[POPUP_TEXTS] = {"LIFE UP", "LIFE EXTEND", "TIME EXTEND", "CHECK POINT",
                                             "POISON"};

int FxSpawnFlash(int x, int y, int graphic) {
  const int slot = FxAlloc();
  if (slot < 0) return -1;
  EffectPool[EC_KIND][slot] = FX_FLASH;
  EffectPool[EC_X][slot] = x;
  EffectPool[EC_Y][slot] = y;
  EffectPool[EC_GRAPHIC][slot] = graphic;
  EffectPool[EC_SCALE][slot] = 100;
  EffectPool[EC_ROTATION][slot] = 768;
  return slot;
}

int FxSpawnDebris(int x, int y, int angle, int speed, int graphic, int screenSpace) {
  const int slot = FxAlloc();
  if (slot < 0) return 0;
  EffectPool[EC_KIND][slot] = FX_DEBRIS;
  EffectPool[EC_X][slot] = x;
  EffectPool[EC_Y][slot] = y;
  EffectPool[EC_VX][slot] = AngleCos(angle, speed);
  EffectPool[EC_VY][slot] = AngleSin(angle, speed);
  EffectPool[EC_FIXED_X][slot] = WrapMul(x, 256);
  EffectPool[EC_FIXED_Y][slot] = WrapMul(y, 256);
  EffectPool[EC_ANGLE][slot] = angle;
  EffectPool[EC_SPEED][slot] = speed;
  EffectPool[EC_GRAPHIC][slot] = graphic;
  // Drawn only once the slot is taken, in this order.
  EffectPool[EC_SCALE][slot] = 100 + KitRandom(50);
  EffectPool[EC_ROTATION][slot] = KitRandom(1024);
  EffectPool[EC_SPIN][slot] = KitRandom(32) - 16;
  if (screenSpace) EffectPool[EC_PARAM][slot] = FX_SCREEN_SPACE;
  return 1;
}

void FxDebrisRain() {
  for (int i = 0; i < 4; ++i) {
    const int graphic = 17 + KitRandom(6);
    const int speed = -256 * KitRandom(3);
    const int x = KitRandom(640);
    // Pointing down with a speed of 0 or below: a piece starts still or
    // moving up, and gravity brings it down.
    FxSpawnDebris(x, 0, 256, speed, graphic, 1);
  }
}

void FxDebrisBurst(int x, int y, int n) {
  for (int i = 0; i < n; ++i) {
    const int angle = KitRandom(1024);
    const int graphic = 17 + KitRandom(6);
    FxSpawnDebris(WrapAdd(x, AngleCos(angle, 32)), WrapAdd(y, AngleSin(angle, 32)), angle, 512, graphic, 0);
  }
}

void FxSetVy(int slot, int value) {
  if (slot < 0 || slot >= FX_SLOTS) return;
  EffectPool[EC_VY][slot] = value;
}
