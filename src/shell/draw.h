// Drawing helpers over the sprite table and the bitmap fonts.
#pragma once

// Draws SpriteTable[id & 0x3FFF] at (x, y); mirrored when id has SPR_MIRROR.
void DrawSprite(int x, int y, int id);
// Centred on (x, y), scaled (1.0 natural) and turned (radians); mirrored left
// to right when id has SPR_MIRROR (kind templates carry it, and the editor's
// kind icons then show the kind as it looks in play). Nothing for an id
// beyond the table.
void DrawSpriteRot(int x, int y, float scale, float angle, int id);
void CaptureScreen();
// Clamps the parameter to 0..255 and tells the kit only when the pair changed.
void SetBlend(int mode, int parameter);
void ResetTint();
void FadeBox(int amount);
void DrawNumber(int x, int y, int value, int digits, bool zeroPad);
void DrawTimeHMS(int x, int y, int seconds);
void DrawTimeMs(int x, int y, int ms);
void DrawSmallText(int x, int y, const char* text);
void DrawBigText(int x, int y, const char* text);
void DrawTextLine(int x, int y, int textId);
void DrawSmallTextIdx(int x, int y, int textId);
void DrawBigTextIdx(int x, int y, int textId);
