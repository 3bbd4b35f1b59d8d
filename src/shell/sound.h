// Sound effects, voices and music with fades.
#pragma once

#include <cstdint>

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

// Every sound request the game makes (effect, voice or music), in order, with
// the frame number its caller set: tests and the headless runner see which
// sounds a frame asked for without decoding audio. A ring of the last
// SOUND_RECORD_SIZE requests; ids are kept as passed, before any range or
// option test.
enum : int {
  SOUND_REQ_EFFECT = 0,
  SOUND_REQ_VOICE = 1,
  SOUND_REQ_MUSIC = 2,
  SOUND_RECORD_SIZE = 1024,
};
struct SoundRequestT {
  int32_t frame;
  int32_t kind;  // SOUND_REQ_*
  int32_t id;
};
struct SoundRecordT {
  int32_t frame;   // stamped on every new request
  uint32_t total;  // requests since the last reset (wraps)
  SoundRequestT ring[SOUND_RECORD_SIZE];
};
extern SoundRecordT SoundRecord;

// Forgets every request; the frame number stays.
void SoundRecordReset();
// Request n (0 = the first since the reset). false when it was not made yet
// or has been overwritten by newer ones.
bool SoundRecordGet(uint32_t n, SoundRequestT* out);

void LoadSounds();
// Names every effect and voice LoadSounds reads to the kit, which decodes
// them on worker threads meanwhile.
void LoadSoundsAhead();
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
