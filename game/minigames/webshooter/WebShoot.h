#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"

namespace silkline {

// The web spawner of one level: each shot makes a web from the current template under the
// level's spawn point. The game controller swaps the template for the super shots.
class WebShoot : public Component {
public:
    Template bulletTemplate;
    // The first entry is the parent of every new web; the others are not used.
    std::vector<Ref<SceneObject>> spawnConteiners;
    // The web made last.
    Ref<SceneObject> newBullet;

    void Shoot();
};

}  // namespace silkline
