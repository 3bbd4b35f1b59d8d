// The map editor. It reads the mouse instead of the input word (its size
// dialog reads the keys) and ends each frame with a bare present: no frame
// meter, no pacing beyond the vertical blank, and the 30-frames-per-second
// parity stays as it was.
#include "map/editor.h"

#include <cstdint>

#include "actors/effects.h"
#include "actors/objects.h"
#include "map/map.h"
#include "map/stage.h"
#include "menus/menus.h"
#include "platform/kit.h"
#include "shell/draw.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/sprites.h"

void (*editorFrameObserver)() = nullptr;

namespace {

enum : int {
  MOUSE_LEFT = 1,
  MOUSE_RIGHT = 2,

  SPR_ARROW_LEFT = 188,   // small-font cells drawn as buttons
  SPR_OVERVIEW = 189,
  SPR_ARROW_RIGHT = 190,
  SPR_START_MODE = 191,
  SPR_ARROW_DOWN = 222,
  SPR_ARROW_UP = 223,
  SPR_START_MARKER = 256,

  PALETTE_TILES = 64,   // tiles per palette page
  PALETTE_PAGES = 2,    // pages that can be reached
  PALETTE_ITEMS = 64,   // item cells of the palette
  ENEMY_TYPES = 256,    // the enemy stepper wraps at this

  FLAG_BUTTONS = 8,
  FLAG_EXIT = 7,

  SCROLL_X = 576,  // nine cells
  SCROLL_Y = 448,  // seven cells

  NEW_MAP_MAX_ACROSS = 32,
  NEW_MAP_MAX_DOWN = 25,
};

// A map-view button: its inclusive hit area and the sprite drawn centred on
// (sx, sy) at twice its size.
struct ViewButton {
  int x1, x2, y1, y2;
  int sprite, sx, sy;
};

enum : int { VB_UP, VB_DOWN, VB_RIGHT, VB_LEFT, VB_OVERVIEW, VB_START_MODE, VIEW_BUTTONS };

constexpr ViewButton kViewButtons[VIEW_BUTTONS] = {
    {304, 335, 4, 35, SPR_ARROW_UP, 320, 20},
    {304, 335, 444, 475, SPR_ARROW_DOWN, 320, 460},
    {604, 635, 224, 255, SPR_ARROW_RIGHT, 620, 240},
    {4, 35, 224, 255, SPR_ARROW_LEFT, 20, 240},
    {604, 635, 4, 35, SPR_OVERVIEW, 620, 20},
    {604, 635, 40, 71, SPR_START_MODE, 620, 56},
};

const char* const kFlagLabels[FLAG_BUTTONS] = {"WALL", "DAMAGE", "FAKE", "", "ENEMY", "ITEM", "BREAK", "EXIT"};

// One run of the editor; everything starts at 0 or off.
struct EditorStateT {
  int map;  // the map index chosen in the select: loaded from and saved to
  int cx, cy;
  bool overview;
  bool paletteOpen;
  bool startMode;
  bool dirty;
  int32_t mask;  // any of CELL_WALL .. CELL_BREAK
  int tile;      // 0..127
  int page;      // 0 or 1
  int itemType;  // one the palette drew
  int enemyType;  // 0..255
  int buttons, lastButtons;
  bool over;  // over a button this frame
  int mx, my;
  int paletteItems;  // item icons the palette drew the last time it was open
};

EditorStateT ed;

// The end of a frame of the editor or its dialog: the present alone.
void PresentFrame() {
  KitPresent();
  if (editorFrameObserver) editorFrameObserver();
}

int White() { return KitMakeColour(255, 255, 255); }

// Positions outside the 640 x 480 screen (the host passes them on as they
// come) act on nothing: truncating division would turn x -40 into cell or
// tile -1.
bool MouseOnScreen() { return ed.mx >= 0 && ed.mx < 640 && ed.my >= 0 && ed.my < 480; }

bool Inside(int x1, int x2, int y1, int y2) { return ed.mx >= x1 && ed.mx <= x2 && ed.my >= y1 && ed.my <= y2; }

// --- input -------------------------------------------------------------------

void PaletteClick() {
  if (ed.mx < 256 && ed.my < 256) {
    ed.paletteOpen = false;
    ed.tile = ed.mx / 32 + 8 * (ed.my / 32) + PALETTE_TILES * ed.page;
    return;
  }
  if (ed.mx >= 320 && ed.mx < 576 && ed.my < 256) {
    // Only the types the palette showed an icon for: a click on an empty
    // cell keeps the current one.
    const int t = (ed.mx - 320) / 32 + 8 * (ed.my / 32);
    if (t < ed.paletteItems) ed.itemType = t;
  }
  if (EditorHitTest(ed.mx, ed.my, 312, 360, 16)) ed.enemyType -= 1;
  if (EditorHitTest(ed.mx, ed.my, 408, 360, 16)) ed.enemyType += 1;
  if (EditorHitTest(ed.mx, ed.my, 360, 312, 16)) ed.enemyType -= 16;
  if (EditorHitTest(ed.mx, ed.my, 360, 408, 16)) ed.enemyType += 16;
  if (ed.enemyType < 0) ed.enemyType = ENEMY_TYPES - 1;
  if (ed.enemyType > ENEMY_TYPES - 1) ed.enemyType = 0;
  if (ed.mx >= 128 && ed.mx < 160 && ed.my >= 320 && ed.my < 352) ed.page = (ed.page + 1) % PALETTE_PAGES;
}

void ViewButtonAction(int b) {
  switch (b) {
    case VB_UP: MapScrollCamera(0, -SCROLL_Y, &ed.cx, &ed.cy); break;
    case VB_DOWN: MapScrollCamera(0, SCROLL_Y, &ed.cx, &ed.cy); break;
    case VB_RIGHT: MapScrollCamera(SCROLL_X, 0, &ed.cx, &ed.cy); break;
    case VB_LEFT: MapScrollCamera(-SCROLL_X, 0, &ed.cx, &ed.cy); break;
    case VB_OVERVIEW: ed.overview = !ed.overview; break;
    case VB_START_MODE: ed.startMode = !ed.startMode; break;
    default: break;
  }
}

void Paint() {
  const int x = ed.mx + ed.cx;
  const int y = ed.my + ed.cy;
  if (ed.startMode) {
    // The heroine's feet a little right of the cell's left edge, on its floor.
    MapSetField(MF_START_X, (ed.mx / 64) * 64 + ed.cx + 8);
    MapSetField(MF_START_Y, (ed.my / 64) * 64 + ed.cy + 64);
  } else if (ed.mask & CELL_ENEMY) {
    // The bare tile; with a type, the enemy on it. Type 0 strips the cell.
    uint32_t v = static_cast<uint32_t>(MapCellAt(x, y)) & CELL_TILE_MASK;
    if (ed.enemyType > 0) v |= static_cast<uint32_t>(CELL_ENEMY) | static_cast<uint32_t>(ed.enemyType) << CELL_TYPE_SHIFT;
    MapSetCell(x, y, static_cast<int32_t>(v));
  } else {
    // The item type goes into the type byte whether or not CELL_ITEM is set.
    MapSetCell(x, y, ed.mask | ed.tile | ed.itemType << CELL_TYPE_SHIFT);
  }
  ed.dirty = true;
}

// The buttons, the paint and the palette of a frame in which no button was
// held before. False when EXIT was clicked.
bool HandleClick() {
  const bool left = (ed.buttons & MOUSE_LEFT) != 0;
  if (ed.paletteOpen) {
    if (left) PaletteClick();
    return true;
  }
  for (int b = 0; b < VIEW_BUTTONS; ++b) {
    const ViewButton& v = kViewButtons[b];
    if (!Inside(v.x1, v.x2, v.y1, v.y2)) continue;
    ed.over = true;
    if (left) ViewButtonAction(b);
  }
  // SAVE is a button only while there is something to save.
  if (ed.dirty && Inside(552, 603, 20, 35)) {
    ed.over = true;
    // A failed save keeps SAVE lit, so that it can be tried again.
    if (left && MapSave(ed.map)) ed.dirty = false;
  }
  for (int s = 0; s < FLAG_BUTTONS; ++s) {
    if (!Inside(4, 77, 288 + 24 * s, 303 + 24 * s)) continue;
    ed.over = true;
    if (!left) continue;
    if (s == FLAG_EXIT) return false;
    ed.mask ^= CELL_WALL << s;
  }
  if (!ed.over && !ed.overview && left) Paint();
  if (ed.buttons & MOUSE_RIGHT) ed.paletteOpen = true;
  return true;
}

// --- drawing -------------------------------------------------------------------

void DrawPalette() {
  for (int a = 0; a < 8; ++a) {
    for (int b = 0; b < 8; ++b) {
      DrawSpriteRot(32 * b + 16, 32 * a + 16, 0.5f, 0.0f, SPR_TILE0 + PALETTE_TILES * ed.page + 8 * a + b);
    }
  }
  // Four page numbers, of which the button reaches two.
  for (int k = 0; k < 4; ++k) {
    SetBlend(BLEND_ALPHA, k == ed.page ? 255 : 95);
    DrawNumber(128 + 32 * k, 272, k, 2, true);
    SetBlend(BLEND_NONE, 255);
  }
  DrawSpriteRot(144, 336, 2.0f, 0.0f, SPR_ARROW_RIGHT);
  int t = 0;
  while (t < PALETTE_ITEMS && !ItemDrawIcon(320 + 32 * (t % 8), 32 * (t / 8), 4 * t)) ++t;
  ed.paletteItems = t;
  const int ix = 320 + 32 * (ed.itemType % 8);
  const int iy = 32 * (ed.itemType / 8);
  KitDrawRect(ix, iy, ix + 32, iy + 32, White(), 0);
  if (MouseOnScreen()) {
    const int sx = ed.mx / 32 * 32;
    const int sy = ed.my / 32 * 32;
    SetBlend(BLEND_ALPHA, 127);
    KitDrawRect(sx, sy, sx + 32, sy + 32, White(), 1);
  }
  EditorDrawKindIcon(360, 360, ed.enemyType);
  DrawSpriteRot(312, 360, 2.0f, 0.0f, SPR_ARROW_LEFT);
  DrawSpriteRot(408, 360, 2.0f, 0.0f, SPR_ARROW_RIGHT);
  DrawSpriteRot(360, 312, 2.0f, 0.0f, SPR_ARROW_UP);
  DrawSpriteRot(360, 408, 2.0f, 0.0f, SPR_ARROW_DOWN);
  DrawNumber(400, 400, ed.enemyType, 3, true);
}

void DrawMapView() {
  // The grid goes under the stage: it shows where the theme draws no
  // background.
  const int m = ed.overview ? 4 : 1;
  const int grey = KitMakeColour(63, 63, 63);
  for (int p = 0; p < 640; p += 64 / m) {
    KitDrawLine(0, p, 640, p, grey);
    KitDrawLine(p, 0, p, 480, grey);
  }
  StageDraw(ed.overview ? 1 : 0);
  EditorDrawStartPoint();
  if (ed.mask != 0) EditorDrawFlagOverlay(ed.overview ? 1 : 0, ed.mask);
  SetBlend(BLEND_ALPHA, 255);
  for (const ViewButton& v : kViewButtons) DrawSpriteRot(v.sx, v.sy, 2.0f, 0.0f, v.sprite);
  if (!ed.over && !ed.overview && MouseOnScreen()) {
    // What a click would do, in the cell under the mouse.
    const int px = ed.mx / 64 * 64;
    const int py = ed.my / 64 * 64;
    SetBlend(BLEND_ALPHA, 127);
    if (ed.startMode) {
      DrawSprite(px + 8, py - 16, SPR_START_MARKER);
    } else {
      DrawSprite(px, py, SPR_TILE0 + ed.tile);
    }
    KitDrawRect(px, py, px + 64, py + 64, White(), 0);
  }
}

void DrawEditor() {
  SetBlend(BLEND_NONE, 255);
  ResetTint();
  KitDrawRect(0, 0, 640, 480, KitMakeColour(0, 0, 63), 1);
  if (ed.paletteOpen) {
    DrawPalette();
  } else {
    DrawMapView();
  }
  SetBlend(BLEND_ALPHA, ed.dirty ? 255 : 95);
  KitDrawRect(552, 20, 604, 36, KitMakeColour(127, 127, 255), 1);
  DrawSmallText(552, 20, "SAVE");
  SetBlend(BLEND_NONE, 255);
  for (int s = 0; s < FLAG_BUTTONS; ++s) {
    const int y = 287 + 24 * s;
    if (ed.mask & (CELL_WALL << s)) KitDrawRect(3, y, 79, y + 18, KitMakeColour(255, 127, 127), 1);
    KitDrawRect(3, y, 79, y + 18, White(), 0);
    DrawSmallText(4, y + 1, kFlagLabels[s]);
  }
  DrawNumber(560, 440, MapGetField(MF_WIDTH), 3, false);
  DrawNumber(560, 456, MapGetField(MF_HEIGHT), 3, false);
}

// Whether a map of across x down screens fits the record.
bool NewMapFits(int across, int down) { return (9 * across + 2) * (7 * down + 1) <= MAP_MAX_CELLS; }

}  // namespace

bool EditorHitTest(int x, int y, int cx, int cy, int r) {
  const int64_t dx = static_cast<int64_t>(x) - cx;
  const int64_t dy = static_cast<int64_t>(y) - cy;
  return -r < dx && dx < r && -r < dy && dy < r;
}

void EditorDrawStartPoint() {
  const int64_t dx = static_cast<int64_t>(MapGetField(MF_START_X)) - MapGetField(MF_CAMERA_X);
  const int64_t dy = static_cast<int64_t>(MapGetField(MF_START_Y)) - MapGetField(MF_CAMERA_Y);
  if (dx < -63 || dx >= 640 || dy < -63 || dy >= 480) return;
  DrawSprite(static_cast<int>(dx) + 8, static_cast<int>(dy) - 80, SPR_START_MARKER);
}

void EditorDrawFlagOverlay(int overview, int mask) {
  StageTileView v;
  v.cx = MapGetField(MF_CAMERA_X);
  v.cy = MapGetField(MF_CAMERA_Y);
  v.width = MapGetField(MF_WIDTH);
  v.height = MapGetField(MF_HEIGHT);
  v.m = overview ? 4 : 1;
  const int red = KitMakeColour(255, 0, 0);
  for (int i = 0; i < 10 * v.m; ++i) {
    for (int j = 0; j < 13 * v.m; ++j) {
      int px, py, k;
      if (!StageTileAt(v, i, j, &px, &py, &k)) continue;
      const int32_t cell = liveMap[k];
      const int type = static_cast<int8_t>(static_cast<uint32_t>(cell) >> CELL_TYPE_SHIFT);
      if (mask & CELL_ENEMY) {
        if ((cell & CELL_ENEMY) && type > 0) {
          // Full size in the overview too.
          SetBlend(BLEND_ALPHA, 191);
          EditorDrawKindIcon(px + 32, py + 32, type);
        }
        continue;
      }
      if (cell & mask) {
        // Left in force after a box without an item; the editor sets the
        // blend again before its next draws.
        SetBlend(BLEND_ALPHA, 64);
        KitDrawRect(px, py, px + 64 / v.m, py + 64 / v.m, red, 1);
      }
      if (cell & CELL_ITEM) {
        SetBlend(BLEND_NONE, 255);
        // Types beyond the item table draw nothing.
        if (!overview) ItemDrawIcon(px + 16, py + 16, 4 * type);
      }
    }
  }
}

void EditorDrawKindIcon(int x, int y, int kind) {
  KitDrawRect(x - 32, y - 32, x + 32, y + 32, White(), 0);
  // Only kinds with a template row have a sprite; the rest show their box
  // and number.
  if (kind >= 1 && kind < KIND_COUNT) DrawSpriteRot(x, y, 1.0f, 0.0f, KindTemplate[kind][KT_SPRITE]);
  DrawNumber(x - 40, y - 40, kind, 3, true);
}

int EditorNewMapDialog() {
  int across = 1;
  int down = 1;
  int32_t last = 0;
  int32_t cur = 0;
  for (;;) {
    last = cur;
    cur = ReadInput();
    bool created = false;
    if (last == 0) {
      if ((cur & IN_UP) && down > 1) down -= 1;
      if ((cur & IN_DOWN) && down < NEW_MAP_MAX_DOWN && NewMapFits(across, down + 1)) down += 1;
      if ((cur & IN_LEFT) && across > 1) across -= 1;
      if ((cur & IN_RIGHT) && across < NEW_MAP_MAX_ACROSS && NewMapFits(across + 1, down)) across += 1;
      if (cur & IN_JUMP) created = MapCreateEmpty(9 * across + 2, 7 * down + 1);
    }
    SetBlend(BLEND_NONE, 255);
    ResetTint();
    KitDrawRect(0, 0, 640, 480, KitMakeColour(0, 0, 63), 1);
    const int white = White();
    for (int j = 0; j < down; ++j) {
      for (int k = 0; k < across; ++k) KitDrawRect(16 * k + 32, 12 * j + 32, 16 * k + 46, 12 * j + 42, white, 0);
    }
    DrawNumber(32, 16, across, 2, true);
    DrawNumber(4, 32, down, 2, true);
    if (KitProcessMessages() == -1) return -1;
    PresentFrame();
    if (created) return 0;
  }
}

int MapEditor() {
  int s = MenuTimeAttackSelect();
  MusicStopNow();
  if (s < 0) return 0;
  // The watch choice names the map it would watch: edit that one.
  if (s >= TA_WATCH_OFFSET) s -= TA_WATCH_OFFSET;
  ed = EditorStateT{};
  ed.map = s;
  // A closed window during the dialog is noticed by the editor's first frame.
  if (!MapLoad(s)) EditorNewMapDialog();
  KitShowMouseCursor(1);
  MapSetField(MF_CAMERA_X, 0);
  MapSetField(MF_CAMERA_Y, 0);
  for (;;) {
    ed.over = false;
    ed.lastButtons = ed.buttons;
    ed.buttons = KitMouseButtons();
    KitMousePosition(&ed.mx, &ed.my);
    // A held button acts once: nothing happens until all are released.
    if (ed.lastButtons == 0 && MouseOnScreen() && !HandleClick()) return 0;
    DrawEditor();
    if (KitProcessMessages() == -1) return -1;
    PresentFrame();
  }
}
