#include "app/autoplay/AutoplaySession.h"

#include <string>

#include "app/autoplay/AdsAutoplay.h"
#include "app/autoplay/FlightAutoplay.h"
#include "app/autoplay/JourneyAutoplay.h"
#include "app/autoplay/ShopAutoplay.h"
#include "app/autoplay/SwingAutoplay.h"
#include "app/autoplay/WardrobeAutoplay.h"
#include "scenes/demo/DemoScene.h"
#include "scenes/demo/FrameCounter.h"
#include "scenes/demo/WaitingRoutine.h"

namespace silkline {

void PlayDemo(AutoplayDriver& driver) {
    Runtime& runtime = driver.GetRuntime();
    runtime.LoadScene(kDemoScene);
    driver.Say("Silkline platform demo");
    // The quit request is tested first, so the routine is not looked up once the game is ending.
    // The demo scene must contain a WaitingRoutine.
    while (!runtime.IsQuitRequested() && !runtime.FindFirst<WaitingRoutine>()->IsDone())
        driver.Frames(1);
    driver.Say("Frames counted: " + std::to_string(runtime.FindFirst<FrameCounter>()->Frames()));
}

void LoadAndWait(AutoplayDriver& driver, const char* scene) {
    Runtime& runtime = driver.GetRuntime();
    driver.Say("");
    driver.Say("Loading \"" + std::string(scene) + "\"");
    runtime.LoadSceneAsync(scene);
    // Loading advances with the frames run here, and a quit request ends the wait even if the
    // scene never arrives.
    while (!runtime.IsQuitRequested() && runtime.IsLoadingScene())
        driver.Frames(1);
    // The scene's components start in the frame after it was built.
    driver.Frames(1);
}

void PlayGame1(AutoplayDriver& driver) {
    // The ads first: their video unlocks the level the journey plays. The suit is bought and
    // put on before the first change of scene, and shows in both games.
    PlayAds(driver);
    driver.Say("");
    PlayWardrobe(driver);
    driver.Say("");
    PlayJourney(driver);
    driver.Say("");
    PlayShop(driver);
    driver.Say("");
    PlayFlight(driver);
    driver.Say("");
    PlaySwing(driver);
}

}  // namespace silkline
