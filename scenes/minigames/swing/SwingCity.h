#pragma once

#include <vector>

#include "game/minigames/swing/Bandit.h"
#include "game/world/ActivateOnCollision.h"
#include "game/world/CustomWaypoints.h"
#include "game/world/FogTrigger.h"
#include "game/world/SubwayTrigger.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace silkline {

class Runtime;

// The swing's city, laid out on a grid: four by four blocks of towers 50 m apart, with 10 m
// roads between them running along x and z at -100, -50, 0, 50 and 100, pavements on the
// blocks and grass beyond. One block is a plaza with the subway's entrance. The web tests the
// tags: towers are "Building", roads "Road", pavements and grass "Terrain", bandits "Bandit";
// the traffic is "AICars".
//
// The named members are the places the autoplay and the tests go to; the lists hold the rest.
struct SwingCity {
    Ref<SceneObject> root;
    std::vector<Ref<SceneObject>> towers;
    std::vector<Ref<SceneObject>> roads;
    Ref<SceneObject> grass;

    // Beside the road x = 0, a tower whose west face stands at x = 9, from z = -91 to z = -77.
    Ref<SceneObject> firstTower;
    // On the pavement where the road x = 0 meets the block south-west of it.
    Ref<Bandit> streetBandit;
    std::vector<Ref<Bandit>> bandits;
    // Across the road x = 0 between z = -40 and z = -30.
    Ref<FogTrigger> hazeZone;
    std::vector<Ref<FogTrigger>> fogZones;
    // On the road x = 0 at z = -20: the lower crate of a stack of two.
    Ref<ActivateOnCollision> roadCrate;
    std::vector<Ref<ActivateOnCollision>> looseObjects;

    Ref<SubwayTrigger> subwayEntrance;
    Ref<SubwayTrigger> subwayExit;
    // Switched by the subway zones: its lights and sign on the way down, the plaza's billboards
    // the other way.
    Ref<SceneObject> subwayLights;
    Ref<SceneObject> streetAds;

    Ref<CustomWaypoints> route;
    std::vector<Ref<SceneObject>> cars;
};

// Builds the city under `parent`.
SwingCity BuildSwingCity(Runtime& runtime, SceneObject& parent);

}  // namespace silkline
