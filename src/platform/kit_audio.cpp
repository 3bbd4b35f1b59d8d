// TEMPORARY: replaced by the mixer. Keeps the kit linkable until then.
#include "platform/kit.h"
#include "platform/kit_internal.h"
namespace kit {
void audioPump() {}
void audioStartup() {}
void audioShutdown() {}
}  // namespace kit
int KitSetSoundLoadMode(int) { return 0; }
int KitLoadSound(const char*) { return -1; }
int KitPlaySound(int, int, int) { return -1; }
int KitStopSound(int) { return -1; }
int KitSoundPlaying(int) { return -1; }
int KitSetSoundVolume(int, int) { return -1; }
