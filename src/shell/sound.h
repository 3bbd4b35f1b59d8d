// Sound effects, voices and music with fades.
#pragma once

enum : int {
  EFFECT_COUNT = 25,  // effects 1..25
  VOICE_COUNT = 38,   // voices 0..37
  MUSIC_TRACKS = 9,   // tracks 0..8
};

enum : int {
  SE_CURSOR = 5,
  SE_ERASE = 6,
  SE_LETTER = 8,
  SE_CONFIRM = 9,
  VOICE_STARTUP = 10,
  VOICE_DIALOG = 32,
  BGM_TITLE = 0,
};

struct MusicStateT {
  int level[MUSIC_TRACKS];
  int step[MUSIC_TRACKS];
  int current;
  int gain[MUSIC_TRACKS];
};
extern MusicStateT MusicState;

extern int EffectSoundTable[EFFECT_COUNT + 1];
extern int VoiceSoundTable[VOICE_COUNT];
extern int MusicTrackTable[MUSIC_TRACKS];

void LoadSounds();
void LoadMusic();
void ApplyEffectVolumes();
void PlayEffect(int n);
void PlayVoice(int n);
void StopVoice(int n);
// Track 0..8, or -1 (or any other value) for none: the current track fades out.
void MusicPlay(int track);
void MusicStopNow();
void MusicSilenceAll();
void MusicFadeTick();
