// The kit: the only door between the game and the machine.
//
// Every operation is a free function over integers (plus a few strings and
// doubles), as the game calls them. Handles are positive integers; 0 is never a
// valid handle, -1 reports a failure, and a released handle's number is never
// handed out again. The kit is bound to one Host (host.h): the SDL host for the
// real game, the headless host for tests and tools; the game cannot tell them
// apart.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------
enum : int {
  KIT_SCREEN_W = 640,
  KIT_SCREEN_H = 480,
};

// Blend modes for KitSetBlend.
enum : int {
  BLEND_NONE = 0,   // opaque copy (colour-keyed pixels still left out)
  BLEND_ALPHA = 1,  // parameter 0..255 = opacity
  BLEND_ADD = 2,    // adds the colour scaled by parameter/255, saturating
  BLEND_SUB = 3,    // subtracts the colour scaled by parameter/255, flooring at 0
};

// KitSetDrawTarget: the back buffer, shown by KitPresent.
enum : int { KIT_TARGET_BACK_BUFFER = -2 };

// KitReadInput sources: the keyboard together with pad 1, then pads 2..4.
enum : int {
  KIT_INPUT_KEYBOARD_PAD1 = 0x1001,
  KIT_INPUT_PAD2 = 2,
  KIT_INPUT_PAD3 = 3,
  KIT_INPUT_PAD4 = 4,
};

// KitPlaySound modes.
enum : int {
  KIT_PLAY_BACKGROUND = 1,  // returns at once, plays once
  KIT_PLAY_LOOP = 3,        // returns at once, repeats from the start
};

// KitSetSoundLoadMode modes.
enum : int {
  KIT_SOUND_DECODE = 0,  // decode the whole sound into memory at load
  KIT_SOUND_STREAM = 2,  // keep the compressed file, decode while playing
};

// KitSetFontStyle styles.
enum : int {
  KIT_FONT_NORMAL = 0,
  KIT_FONT_EDGED = 1,
  KIT_FONT_ANTIALIASED = 2,
  KIT_FONT_ANTIALIASED_EDGED = 3,
};

// Kit volume: 10000 is full level, each step below is 1/100 dB quieter.
enum : int { KIT_VOLUME_MAX = 10000 };

// ---------------------------------------------------------------------------
// Start-up, window, message pump and shut-down
// ---------------------------------------------------------------------------
// Settings recorded before KitInit (and ignored after it, as the game never
// changes them afterwards).
int KitSetScreenMode(int width, int height, int colourBits, int refresh);
int KitSetVSyncWait(int on);
int ChangeWindowMode(int windowed);  // 1 window, 0 full screen
int KitSetWindowTitle(const char* title);
int KitSetLogOutput(int on);

// Opens the window (or full screen), graphics, input and sound. A sound
// failure is tolerated. Returns 0, or -1 (after undoing what it created).
int KitInit();
// Stops sound, releases every image and sound, closes the window.
int KitEnd();

int KitSetMakeImageAlpha(int on);
int KitShowMouseCursor(int show);
int KitSetDrawTarget(int target);

// Default font of KitDrawText. The name is UTF-8; the kit substitutes an
// installed Japanese gothic face for the Windows one the game asks for.
int KitSetFontSize(int pixels);
int KitSetFontWeight(int weight);
int KitSetFontName(const char* name, int charset);
int KitSetFontStyle(int style);

// Joypads found at KitInit (0..8).
int KitPadCount();
// The main window: 0 before KitInit (message boxes then have no owner).
int KitMainWindow();

// Pumps window messages and refills streamed music. Returns 0, or -1 on this
// and every later call once the window has been closed. While the window is
// inactive it does not return (music keeps being refilled).
int KitProcessMessages();

// ---------------------------------------------------------------------------
// Presentation, vertical blank, clock, waiting
// ---------------------------------------------------------------------------
// Shows the back buffer at the next vertical blank. The back buffer keeps its
// contents.
int KitPresent();
// Waits for n vertical blanks, pumping messages; stops early once closed.
int KitWaitVBlank(int n);
// Millisecond clock. Never 0 or negative; take differences as unsigned.
int KitMillis(int unused);
// Waits ms milliseconds, pumping messages; returns early once closed.
int KitWaitMillis(int ms);
// Called on every turn of a busy wait on KitMillis: lets a virtual clock move.
int KitSpinHint();

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------
// Raw button bits held at the last pump: 0x01 down, 0x02 left, 0x04 right,
// 0x08 up, 0x10.. buttons. Source KIT_INPUT_KEYBOARD_PAD1 or pads 2..4.
int KitReadInput(int source);
// Mouse position in 640x480 screen pixels; either output may be null.
int KitMousePosition(int* x, int* y);
// Mouse buttons held: 1 left, 2 right, 4 middle.
int KitMouseButtons();

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------
// Pixels of exactly this colour become transparent in images loaded afterwards.
int KitSetColourKey(int r, int g, int b);
// Decodes a PNG, JPEG or BMP file. Handle, or -1.
int KitLoadImage(const char* fileName);
// The same from a file image in memory (the kit does not keep the bytes).
int KitLoadImageFromMemory(const void* data, int size);
// A new image for a rectangle of the source that shares its pixels; the
// rectangle is clipped to the source. -1 when it starts at or beyond its edge.
int KitCutImage(int x, int y, int width, int height, int source);
// A blank (transparent) image that can be drawn onto and drawn.
int KitMakeImage(int width, int height);
int KitDeleteImage(int handle);
// Copies the back buffer rectangle (x2, y2 exclusive) into the image at (0, 0),
// opaque.
int KitCaptureScreen(int x1, int y1, int x2, int y2, int handle, int flag);

// ---------------------------------------------------------------------------
// Drawing (into the back buffer, through the blend mode and tint in force)
// ---------------------------------------------------------------------------
int KitDrawImage(int x, int y, int handle, int transparent);
int KitDrawImageMirrored(int x, int y, int handle, int transparent);
// Centred on (x, y); a positive angle turns +x toward +y (clockwise on screen).
int KitDrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent,
                        int mirror);
// x2 and y2 are exclusive.
int KitDrawRect(int x1, int y1, int x2, int y2, int colour, int fill);
int KitDrawLine(int x1, int y1, int x2, int y2, int colour);
int KitDrawCircle(int x, int y, int radius, int colour, int fill);
// UTF-8 text in the default font, top-left at (x, y).
int KitDrawText(int x, int y, const char* text, int colour, int edgeColour);
int KitSetBlend(int mode, int parameter);
int KitSetTint(int r, int g, int b);
// An opaque colour value; 0 is black.
int KitMakeColour(int r, int g, int b);

// ---------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------
int KitSetSoundLoadMode(int mode);
// WAV (PCM) or Ogg Vorbis. Handle, or -1.
int KitLoadSound(const char* fileName);
int KitPlaySound(int handle, int mode, int fromStart);
// Stops the sound; a streamed sound is also rewound.
int KitStopSound(int handle);
// 1 playing, 0 not playing, -1 invalid handle.
int KitSoundPlaying(int handle);
// volume 0..10000 (hundredths of a decibel above -100 dB).
int KitSetSoundVolume(int volume, int handle);

// ---------------------------------------------------------------------------
// Loading ahead
// ---------------------------------------------------------------------------
// Names a file the game is about to load, so that worker threads read and
// decode it meanwhile (while the window opens, say). A later load that reads
// the same bytes takes the finished work; what a load returns never depends
// on it. Files named and never loaded are forgotten by KitEnd. 0, or -1 for
// no name.
// An image file stored with other first bytes than it decodes with (the
// sheets keep a filler where the signature goes) gives them as `head`. It is
// decoded under the colour key in force when it is named: a load under
// another key decodes the file anew.
int KitLoadImageAhead(const char* fileName, const void* head, int headSize);
int KitLoadSoundAhead(const char* fileName);

// ---------------------------------------------------------------------------
// Random numbers (MT19937, shared by all game code)
// ---------------------------------------------------------------------------
// 0..max inclusive; exactly one generator output per call.
int KitRandom(int max);
int KitSeedRandom(uint32_t seed);
