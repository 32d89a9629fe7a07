#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"

namespace silkline {

// What a scene builder made, kept on an object of the scene it built. A registered builder runs
// inside the load, so whoever plays the scene afterwards (the autoplay, tests) cannot take its
// return value; it finds the content by type instead:
//
//     std::optional<EconomyContent> economy = SceneContent<EconomyContent>::Find(runtime);
//
// Each part of a scene keeps its own content struct on an object of its own that belongs to the
// scene (usually the part's root), as the last step of its Build function:
//
//     root.Add<SceneContent<ShopContent>>().content = content;
//
// The holder goes with its object, so once the scene is replaced there is nothing stale to find,
// and every reference in the content is weak: a control destroyed since reads as empty.
template <class Content>
class SceneContent : public Component {
public:
    Content content;

    // A copy of the content of the newest build in the runtime's scene, or none.
    static std::optional<Content> Find(const Runtime& runtime) {
        std::vector<SceneContent*> all = runtime.FindAll<SceneContent>();
        if (all.empty()) return std::nullopt;
        return all.back()->content;
    }
};

}  // namespace silkline
