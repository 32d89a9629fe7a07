/*
 * Flattens the active canvases into one list of pixel rectangles, then answers touches from that
 * list. Build sorts the canvases and walks the tree of each, parent before children, appending an
 * item per enabled component of the three kinds. List order is therefore drawing order, and
 * TouchTarget reads it backwards to meet the topmost item first. Build also leaves behind the
 * scale of the last canvas, which ToUiUnits divides by to undo the placement.
 */
#include "platform/ui/CanvasLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"

namespace silkline {

namespace {

struct Placement {
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// A canvas scaled to zero on an axis yields size 0 there, instead of an infinity or NaN that would
// spread into the rectangles.
float SafeRatio(float a, float b) {
    return std::fabs(b) > 1e-12f ? a / b : 0.0f;
}

}  // namespace

bool CanvasLayout::Item::Contains(float x, float y) const {
    return std::fabs(x - centreX) <= width * 0.5f && std::fabs(y - centreY) <= height * 0.5f;
}

Sprite* CanvasLayout::Item::AsSprite() const {
    return kind == Kind::Sprite ? dynamic_cast<Sprite*>(component.Get()) : nullptr;
}

Label* CanvasLayout::Item::AsLabel() const {
    return kind == Kind::Label ? dynamic_cast<Label*>(component.Get()) : nullptr;
}

TouchArea* CanvasLayout::Item::AsTouchArea() const {
    return kind == Kind::TouchBox ? dynamic_cast<TouchArea*>(component.Get()) : nullptr;
}

CanvasLayout CanvasLayout::Build(const Runtime& runtime, int pixelWidth, int pixelHeight) {
    CanvasLayout layout;
    layout.width_ = pixelWidth;
    layout.height_ = pixelHeight;
    std::vector<ScreenCanvas*> canvases;
    for (ScreenCanvas* canvas : runtime.FindAll<ScreenCanvas>()) {
        if (canvas->IsActiveAndEnabled()) canvases.push_back(canvas);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which the runtime lists them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const ScreenCanvas* a, const ScreenCanvas* b) {
                         return a->sortingOrder < b->sortingOrder;
                     });
    // A default canvas supplies the scale when none is active; otherwise the loop overwrites it,
    // ending with the topmost one.
    layout.topScale_ = ScreenCanvas().ScaleFor(pixelWidth, pixelHeight);
    for (ScreenCanvas* canvas : canvases) {
        const SceneObject& root = canvas->Object();
        layout.topScale_ = canvas->ScaleFor(pixelWidth, pixelHeight);
        layout.Walk(root, root, layout.topScale_);
    }
    return layout;
}

void CanvasLayout::Walk(const SceneObject& object, const SceneObject& canvasObject, float scale) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.IsShown()) return;
    // A canvas inside another one is a root of its own, drawn in its own order.
    if (&object != &canvasObject && object.Find<ScreenCanvas>()) return;

    const Vector3 local = canvasObject.InverseTransformPoint(object.Position());
    const Vector3 own = object.LossyScale();
    const Vector3 base = canvasObject.LossyScale();
    Placement place;
    place.scaleX = SafeRatio(own.x, base.x) * scale;
    place.scaleY = SafeRatio(own.y, base.y) * scale;
    // The canvas centre lands on the window centre and y flips: at scale 0.5 in a 1080 by 1920
    // window, local (100, 100) becomes pixel (590, 910).
    place.x = static_cast<float>(width_) * 0.5f + local.x * scale;
    place.y = static_cast<float>(height_) * 0.5f - local.y * scale;

    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (!component.IsActiveAndEnabled()) continue;
        Item item;
        item.component = Ref<Component>(component);
        item.object = Ref<SceneObject>(const_cast<SceneObject&>(object));
        // A mirrored object has a negative scale; the sign is dropped here and in the sizes, since
        // Contains would reject every point for a negative width.
        item.scale = std::fabs(place.scaleY);
        if (auto* sprite = dynamic_cast<Sprite*>(&component)) {
            item.kind = Kind::Sprite;
            item.centreX = place.x;
            item.centreY = place.y;
            item.width = std::fabs(sprite->width * place.scaleX);
            item.height = std::fabs(sprite->height * place.scaleY);
        } else if (auto* label = dynamic_cast<Label*>(&component)) {
            item.kind = Kind::Label;
            item.centreX = place.x;
            item.centreY = place.y;
            item.width = std::fabs(label->maxWidth * place.scaleX);
            item.height = std::fabs(label->fontSize * place.scaleY);
        } else if (auto* area = dynamic_cast<TouchArea*>(&component)) {
            item.kind = Kind::TouchBox;
            // The offset keeps the sign of the scale, so the touch box of a mirrored object moves
            // to the other side.
            item.centreX = place.x + area->centre.x * place.scaleX;
            item.centreY = place.y - area->centre.y * place.scaleY;
            item.width = std::fabs(area->width * place.scaleX);
            item.height = std::fabs(area->height * place.scaleY);
        } else {
            continue;
        }
        items_.push_back(std::move(item));
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        Walk(object.Child(i), canvasObject, scale);
}

Vector3 CanvasLayout::ToUiUnits(float x, float y) const {
    // A window without pixels gives scale 0, which must not be divided by.
    if (topScale_ <= 0.0f) return {};
    return {(x - static_cast<float>(width_) * 0.5f) / topScale_,
            (static_cast<float>(height_) * 0.5f - y) / topScale_, 0.0f};
}

Ref<SceneObject> CanvasLayout::TouchTarget(float x, float y) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Item& item = *it;
        // Labels let touches through, and an item whose object reference has emptied since Build
        // is passed over.
        if (item.kind == Kind::Label || !item.object || !item.Contains(x, y)) continue;
        if (item.kind == Kind::TouchBox) return item.object;
        Sprite* sprite = item.AsSprite();
        if (!sprite || !sprite->blocksTouches) continue;
        // A fully transparent picture does not block what lies below it.
        if (sprite->Alpha() * sprite->colour.a <= 0.0f) continue;
        // The picture's touch goes to the nearest touch area from its object upwards.
        for (SceneObject* at = item.object.Get(); at; at = at->Parent().Get()) {
            if (TouchArea* area = at->Find<TouchArea>()) {
                return area->IsActiveAndEnabled() ? Ref<SceneObject>(*at) : Ref<SceneObject>();
            }
            // Tested after the area lookup, so a touch area on the canvas object itself still
            // counts.
            if (at->Find<ScreenCanvas>()) break;
        }
        return {};
    }
    return {};
}

}  // namespace silkline
