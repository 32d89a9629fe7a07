/*
 * Loads scene sounds by name and reports the missing ones.
 */
#include "scenes/shared/SceneSounds.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/resources/ResourceLibrary.h"

namespace silkline {

Ref<AudioClip> LoadSceneSound(const char* part, const char* name) {
    ResourceLibrary& library = ResourceLibrary::Current();
    Ref<AudioClip> clip = library.Load<AudioClip>("Sounds", name);
    // NoteMissing is asked only after a failed load, and its answer alone decides whether to warn;
    // the empty clip is returned either way.
    if (!clip && library.NoteMissing("Sounds", name)) {
        Log::Warning(std::string(part) + " sound '" + name +
                     "' is missing from the resource folder Sounds");
    }
    return clip;
}

}  // namespace silkline
