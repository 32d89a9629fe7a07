#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace silkline {

class Component;
class Label;
class Runtime;
class SceneObject;
class ScreenCanvas;
class Sprite;
class TouchArea;

// Where the screen-space UI lands in a window of a given size, for one frame: every shown
// Sprite, Label and active TouchArea under an active ScreenCanvas, in drawing order, with its
// rectangle in pixels (y down from the top left). The renderer draws from it and the window
// host finds what a touch reaches with it, so that what the player sees and what the player
// touches always agree.
class CanvasLayout {
public:
    enum class Kind { Sprite, Label, TouchBox };

    struct Item {
        Kind kind = Kind::Sprite;
        Ref<Component> component;
        Ref<SceneObject> object;
        // Centre and size in pixels. For a label the size is its line: the height of one line,
        // and the maximum width when it has one (else 0).
        float centreX = 0.0f;
        float centreY = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        // Pixels per UI unit of the item's canvas, times the item's own scale (for text).
        float scale = 1.0f;

        bool Contains(float x, float y) const;
        Sprite* AsSprite() const;
        Label* AsLabel() const;
        TouchArea* AsTouchArea() const;
    };

    static CanvasLayout Build(const Runtime& runtime, int pixelWidth, int pixelHeight);

    const std::vector<Item>& Items() const { return items_; }
    int PixelWidth() const { return width_; }
    int PixelHeight() const { return height_; }

    // The object that a touch at this pixel reaches, as a player expects: the topmost picture
    // or touch area under it decides. A touch area takes the touch itself; a picture hands it
    // to the nearest object from its own up to its canvas that has a touch area, and to nothing
    // when that area is switched off or there is none (a panel covers what lies below it). Empty
    // when nothing of the UI is there.
    Ref<SceneObject> TouchTarget(float x, float y) const;
    // A pixel in UI units of the topmost canvas (around its centre, y up), where touch areas and
    // touch pads are laid out; the reference canvas's units when there is no canvas.
    Vector3 ToUiUnits(float x, float y) const;

private:
    void Walk(const SceneObject& object, const SceneObject& canvasObject, float scale);

    int width_ = 0;
    int height_ = 0;
    float topScale_ = 0.0f;
    std::vector<Item> items_;
};

}  // namespace silkline
