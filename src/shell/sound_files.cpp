/*
 * Holds the file paths that LoadSounds, LoadSoundsAhead and LoadMusic pass to the kit, one table
 * each for effects, voices and music. The position of a path in its table is the number
 * PlayEffect, PlayVoice or MusicPlay receives.
 */
#include "shell/sound_files.h"

// Entry 0 is null and never read, because both effect loops start at 1, so an effect's number
// equals its index.
const char* const EffectFileTable[EFFECT_COUNT + 1] = {
    nullptr, "se/se01.wav", "se/se02.wav", "se/se03.wav", "se/se04.wav",
    "se/se05.wav", "se/se06.wav", "se/se07.wav", "se/se08.wav", "se/se09.wav",
    "se/se10.wav", "se/se11.wav", "se/se12.wav", "se/se13.wav", "se/se14.wav",
    "se/se15.wav", "se/se16.wav", "se/se17.wav", "se/se18.wav", "se/se19.wav",
    "se/se20.wav", "se/se21.wav", "se/se22.ogg", "se/se23.wav", "se/se24.wav",
    "se/se25.wav",
};

// Voices 0..18 and 19..31 are two numbered families; the last six come in
// pairs from two more.
const char* const VoiceFileTable[VOICE_COUNT] = {
    "se/vo_r01.wav", "se/vo_r02.wav", "se/vo_r03.wav", "se/vo_r04.wav", "se/vo_r05.wav",
    "se/vo_r06.wav", "se/vo_r07.wav", "se/vo_r08.wav", "se/vo_r09.wav", "se/vo_r10.wav",
    "se/vo_r11.wav", "se/vo_r12.wav", "se/vo_r13.wav", "se/vo_r14.wav", "se/vo_r15.wav",
    "se/vo_r16.wav", "se/vo_r17.wav", "se/vo_r18.wav", "se/vo_r19.wav", "se/vo_s01.wav",
    "se/vo_s02.wav", "se/vo_s03.wav", "se/vo_s04.wav", "se/vo_s05.wav", "se/vo_s06.wav",
    "se/vo_s07.wav", "se/vo_s08.wav", "se/vo_s09.wav", "se/vo_s10.wav", "se/vo_s11.wav",
    "se/vo_s12.wav", "se/vo_s13.wav", "se/vo_n01.wav", "se/vo_n11.wav", "se/vo_n02.wav",
    "se/vo_n12.wav", "se/vo_n03.wav", "se/vo_n13.wav",
};

// LoadMusic sets the kit to stream mode before it reads these paths; BGM_TITLE (0) selects the
// first one.
const char* const MusicFileTable[MUSIC_TRACKS] = {
    "dat/chbgm0.ogg", "dat/chbgm1.ogg", "dat/chbgm2.ogg", "dat/chbgm3.ogg", "dat/chbgm4.ogg",
    "dat/chbgm5.ogg", "dat/chbgm6.ogg", "dat/chbgm7.ogg", "dat/chbgm8.ogg",
};
