// Sound effects, voices and music with fades.
#include "shell/sound.h"

#include <cstdint>

#include "platform/kit.h"
#include "shell/save.h"
#include "shell/sound_files.h"

// -1 until loaded: every helper below is then a no-op in the kit.
int EffectSoundTable[EFFECT_COUNT + 1] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int VoiceSoundTable[VOICE_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int MusicTrackTable[MUSIC_TRACKS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

SoundRecordT SoundRecord;

MusicStateT MusicState = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    -1,
    {100, 100, 100, 100, 100, 100, 100, 100, 100},
};

namespace {

constexpr int FADE_OUT_STEP = -5;
constexpr int FADE_IN_STEP = 1;

// Settings come from a file that may be damaged: the products are formed in
// 64 bits and clamped to the kit's volume range.
int KitVolume(int64_t v) {
  if (v < 0) return 0;
  if (v > 10000) return 10000;
  return static_cast<int>(v);
}

int32_t ClampToInt32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void Record(int32_t kind, int32_t id) {
  SoundRequestT& r = SoundRecord.ring[SoundRecord.total % SOUND_RECORD_SIZE];
  r.frame = SoundRecord.frame;
  r.kind = kind;
  r.id = id;
  SoundRecord.total += 1;
}

}  // namespace

void SoundRecordReset() { SoundRecord.total = 0; }

bool SoundRecordGet(uint32_t n, SoundRequestT* out) {
  if (n >= SoundRecord.total || SoundRecord.total - n > SOUND_RECORD_SIZE) return false;
  *out = SoundRecord.ring[n % SOUND_RECORD_SIZE];
  return true;
}

void LoadSounds() {
  KitSetSoundLoadMode(KIT_SOUND_DECODE);
  for (int n = 1; n <= EFFECT_COUNT; ++n) EffectSoundTable[n] = KitLoadSound(EffectFileTable[n]);
  for (int n = 0; n < VOICE_COUNT; ++n) VoiceSoundTable[n] = KitLoadSound(VoiceFileTable[n]);
  ApplyEffectVolumes();
}

void LoadSoundsAhead() {
  for (int n = 1; n <= EFFECT_COUNT; ++n) KitLoadSoundAhead(EffectFileTable[n]);
  for (int n = 0; n < VOICE_COUNT; ++n) KitLoadSoundAhead(VoiceFileTable[n]);
}

void LoadMusic() {
  KitSetSoundLoadMode(KIT_SOUND_STREAM);
  for (int n = 0; n < MUSIC_TRACKS; ++n) MusicTrackTable[n] = KitLoadSound(MusicFileTable[n]);
  MusicSilenceAll();
}

void ApplyEffectVolumes() {
  const int64_t setting = saveRecord[SLOT_SE_VOLUME];
  const int effectVolume = KitVolume(setting * 100);
  // Voices are louder than effects at the same setting.
  const int voiceVolume = KitVolume(setting * 115);
  for (int n = 1; n <= EFFECT_COUNT; ++n) KitSetSoundVolume(effectVolume, EffectSoundTable[n]);
  for (int n = 0; n < VOICE_COUNT; ++n) KitSetSoundVolume(voiceVolume, VoiceSoundTable[n]);
}

void PlayEffect(int n) {
  Record(SOUND_REQ_EFFECT, n);
  if (n < 1 || n > EFFECT_COUNT) return;
  KitPlaySound(EffectSoundTable[n], KIT_PLAY_BACKGROUND, 1);
}

void PlayVoice(int n) {
  Record(SOUND_REQ_VOICE, n);
  if (n < 0 || n >= VOICE_COUNT) return;
  if (saveRecord[SLOT_VOICE_OFF] >= 1) return;
  KitPlaySound(VoiceSoundTable[n], KIT_PLAY_BACKGROUND, 1);
}

void StopVoice(int n) {
  if (n < 0 || n >= VOICE_COUNT) return;
  if (KitSoundPlaying(VoiceSoundTable[n]) >= 0) KitStopSound(VoiceSoundTable[n]);
}

void MusicPlay(int track) {
  Record(SOUND_REQ_MUSIC, track);
  // A map file's music byte can hold any value: anything but a real track
  // means no music.
  if (track < 0 || track >= MUSIC_TRACKS) track = -1;
  if (track == MusicState.current) return;
  if (MusicState.current >= 0) MusicState.step[MusicState.current] = FADE_OUT_STEP;
  if (track >= 0) {
    KitPlaySound(MusicTrackTable[track], KIT_PLAY_LOOP, 1);
    // The kit volume follows at the next fade step.
    MusicState.level[track] = saveRecord[SLOT_BGM_VOLUME];
    MusicState.step[track] = FADE_IN_STEP;
  }
  MusicState.current = track;
}

void MusicStopNow() {
  if (MusicState.current >= 0) KitStopSound(MusicTrackTable[MusicState.current]);
  MusicState.current = -1;
}

void MusicSilenceAll() {
  for (int i = 0; i < MUSIC_TRACKS; ++i) {
    KitSetSoundVolume(0, MusicTrackTable[i]);
    MusicState.level[i] = 0;
  }
}

void MusicFadeTick() {
  const int32_t top = saveRecord[SLOT_BGM_VOLUME];
  for (int i = 0; i < MUSIC_TRACKS; ++i) {
    if (MusicState.step[i] == 0) continue;
    MusicState.level[i] =
        ClampToInt32(static_cast<int64_t>(MusicState.level[i]) + MusicState.step[i]);
    if (MusicState.level[i] < 1) {
      MusicState.level[i] = 0;
      // A faded-out track is stopped again on every tick; for a stopped
      // stream that costs nothing.
      if (KitSoundPlaying(MusicTrackTable[i]) >= 0) KitStopSound(MusicTrackTable[i]);
    }
    if (MusicState.level[i] > top) MusicState.level[i] = top;
    KitSetSoundVolume(KitVolume(static_cast<int64_t>(MusicState.gain[i]) * MusicState.level[i]),
                      MusicTrackTable[i]);
  }
}
