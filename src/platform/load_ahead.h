// Files read and decoded on worker threads before the game loads them, so
// that the loading screen waits on the slowest file instead of on all of
// them one after another, and the window opens meanwhile.
//
// The game's own thread still makes every load, in its order, and a load
// takes work done ahead only for the very bytes it has read itself: whatever
// a load returns is what it would return without the work ahead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/image_store.h"
#include "platform/mixer.h"

namespace kit {

// Queues a file. An image file may be stored with other first bytes than it
// decodes with: `head` (headSize bytes) takes their place. A picture is keyed
// with the colour key in force when it is named.
void loadImageAhead(const char* name, const uint8_t* head, size_t headSize, ColourKey key);
void loadSoundAhead(const char* name);

enum class AheadResult {
  None,     // no file named ahead read these bytes: the load decodes them
  Failed,   // these bytes were decoded ahead and are no picture or sound
  Decoded,  // these bytes were decoded ahead: the result is handed over
};
// For a load that has read [data, data + size) under the colour key `key`:
// the work done for the first picture named ahead that read the same bytes
// under the same key, waiting for it if it is still under way. The file is
// then forgotten.
AheadResult takeImageAhead(const uint8_t* data, size_t size, ColourKey key, DecodedImage* out);
// For a load of the sound file `name`: the work done for it, if the file
// still holds the bytes read ahead (they are compared piece by piece, so
// that the load need not read the file whole).
AheadResult takeSoundAhead(const char* name, std::unique_ptr<Voice>* out);

// Forgets every file named and not yet loaded; files under way are finished
// first, and the worker threads end.
void loadAheadShutdown();

// The sound a file image makes when it is read whole: a WAV sound keeps the
// image itself (taken over, `image` left empty), Ogg Vorbis is decoded from
// it. Null when it is neither or is damaged.
std::unique_ptr<Voice> decodeWholeSound(RawVector<uint8_t>& image);

}  // namespace kit
