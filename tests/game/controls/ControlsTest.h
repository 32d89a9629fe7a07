/*
 * Creates on a given runtime the scene objects and components that the control-mode manager refers
 * to, and hands them to it, so that a test starts from a fully wired scene. Objects come first,
 * then the components added to them, then the manager's references. The struct keeps only
 * references, so it is usable only while the objects and components they name exist.
 */
#pragma once

#include "game/controls/CustomInputTracking.h"
#include "game/controls/GyroController.h"
#include "game/controls/HelpRotation.h"
#include "game/controls/ManagementControl.h"
#include "platform/core/Runtime.h"
#include "platform/input/TouchPad.h"
#include "platform/viewer/ViewFrameEffect.h"

namespace silkline::testing {

// Every piece the control-mode manager switches, made and wired as a designer would.
struct ControlPieces {
    explicit ControlPieces(Runtime& runtime)
        : managerObject(runtime.CreateObject("Controls")),
          notSupported(runtime.CreateObject("Not supported")),
          eventSystemTouch(runtime.CreateObject("Touch event system")),
          touchCanvas(runtime.CreateObject("Touch canvas")),
          eventSystemCardboard(runtime.CreateObject("Gaze event system")),
          cardboardCanvas(runtime.CreateObject("Cardboard canvas")),
          cardboardMoveButton(runtime.CreateObject("Move button")),
          camera(runtime.CreateObject("Camera")),
          touchScript(touchCanvas.Add<TouchPad>()),
          gyroScript(camera.Add<GyroController>()),
          gyroscopeInputTrackers(camera.Add<CustomInputTracking>()),
          cardboardInputTrackers(camera.Add<CustomInputTracking>()),
          frameEffect(camera.Add<ViewFrameEffect>()),
          helpRotator(cardboardCanvas.Add<HelpRotation>()),
          manager(managerObject.Add<ManagementControl>()) {
        // The gyroscope camera waits for its mode.
        gyroScript.SetEnabled(false);
        // These are set after Add has returned the manager, so no frame may run before the block
        // is complete; the constructor itself steps nothing.
        manager.notSupported = notSupported;
        manager.eventSystemTouch = eventSystemTouch;
        manager.touchCanvas = touchCanvas;
        manager.touchScript = touchScript;
        manager.gyroScript = gyroScript;
        manager.gyroscopeInputTrackers = gyroscopeInputTrackers;
        manager.frameEffect = frameEffect;
        manager.eventSystemCardboard = eventSystemCardboard;
        manager.cardboardCanvas = cardboardCanvas;
        manager.cardboardMoveButton = cardboardMoveButton;
        manager.cardboardInputTrackers = cardboardInputTrackers;
        manager.helpRotator = helpRotator;
    }

    // Members are initialised in the order declared here, whatever the order of the initialiser
    // list. Each object must therefore stay above the components added to it, as touchCanvas does
    // above touchScript.
    SceneObject& managerObject;
    SceneObject& notSupported;
    SceneObject& eventSystemTouch;
    SceneObject& touchCanvas;
    SceneObject& eventSystemCardboard;
    SceneObject& cardboardCanvas;
    SceneObject& cardboardMoveButton;
    SceneObject& camera;
    TouchPad& touchScript;
    GyroController& gyroScript;
    // Both trackers have the same type and sit on the same camera, so only these two references
    // tell them apart.
    CustomInputTracking& gyroscopeInputTrackers;
    CustomInputTracking& cardboardInputTrackers;
    ViewFrameEffect& frameEffect;
    HelpRotation& helpRotator;
    ManagementControl& manager;
};

}  // namespace silkline::testing
