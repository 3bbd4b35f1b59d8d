// The file of every sound effect, voice and music track, relative to the game
// folder. The game loads them from here and the sound builder writes them.
#pragma once

#include "shell/sound.h"

// Effects 1..25 (entry 0 is not used); effect 22 is Ogg Vorbis.
extern const char* const EffectFileTable[EFFECT_COUNT + 1];
// Voices 0..37.
extern const char* const VoiceFileTable[VOICE_COUNT];
// Music tracks 0..8, streamed.
extern const char* const MusicFileTable[MUSIC_TRACKS];
