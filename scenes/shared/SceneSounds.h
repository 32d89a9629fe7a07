#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace silkline {

// A clip of the resource folder "Sounds" for a part of the scene. The library keeps its clips
// for as long as the runtime, so the designer's weak references stay good. A missing clip logs
// "<part> sound '<name>' is missing from the resource folder Sounds", once a game however often
// the scene is built, and not at all for a file that was there but could not be read (the
// library said so), and leaves the sound silent; the scene works all the same.
Ref<AudioClip> LoadSceneSound(const char* part, const char* name);

}  // namespace silkline
