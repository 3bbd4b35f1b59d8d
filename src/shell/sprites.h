// Image sheets and the sprite table: every picture is addressed by sprite id.
#pragma once

enum : int {
  SPR_MIRROR = 0x4000,
  SPR_ID_MASK = 0x3FFF,
  SPR_TITLE_BG = 16,
  SPR_MENU_BG = 50,
  SPR_SMALL_FONT = 128,
  SPR_BIG_FONT = 159,
  SPR_GEM_ICON = 220,
  SPR_TILE0 = 1536,
  SPR_CAPTURE = 2048,
  SPRITE_COUNT = 2049,
};

// Kit image handle per sprite id; 0 is no image.
extern int SpriteTable[SPRITE_COUNT];

int LoadSheet(int sheet);
int LoadGraphics();
// Names every sheet LoadGraphics reads to the kit, which decodes them on
// worker threads meanwhile; LoadGraphics then takes the finished pictures.
void LoadGraphicsAhead();
