/*
 * Keeps a list of the enabled clearances and works out the screen rectangle that one covers.
 * Enabling and disabling add and remove entries; NameTagStacking walks the list in its late update
 * and fades the tags that overlap an area. The list holds plain pointers, so an entry must leave
 * it before its component dies.
 */
#include "ui/playerhud/NameTagClearance.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <vector>

namespace Corvel {

namespace {

std::vector<NameTagClearance*>& ActiveClearances() {
    static std::vector<NameTagClearance*> active;
    return active;
}

} // namespace

// The span looks into the live vector: enabling or disabling a clearance while walking it would
// invalidate the walk.
std::span<NameTagClearance* const> NameTagClearance::Active() {
    return ActiveClearances();
}

void NameTagClearance::OnEnable() {
    ActiveClearances().push_back(this);
}

void NameTagClearance::OnDisable() {
    std::erase(ActiveClearances(), this);
}

std::optional<Rect> NameTagClearance::AreaOnScreen() const {
    const Canvas* canvas = Canvas::Above(Owner());
    const Handle<Camera> camera = canvas ? canvas->GetCamera() : Handle<Camera>{};
    if (!camera || !Canvas::Shows(Owner())) {
        return std::nullopt;
    }
    Rect area = RectTransform::Of(Owner()).GetRect();
    // A card's lip and shadow are drawn past its rectangle.
    if (const Handle<Graphic> graphic = Owner().Get<Graphic>(); graphic && !graphic->MeshExtent().IsEmpty()) {
        area = area.Union(graphic->MeshExtent());
    }
    if (const Handle<Label> label = Owner().Get<Label>()) {
        if (!label->IsActiveAndEnabled() || label->Text().empty()) {
            return std::nullopt;
        }
        area = label->Layout().InkExtent(/*withFieldMargin=*/false);
    }
    if (area.IsEmpty()) {
        return std::nullopt;
    }
    const auto toScreen = [&](Vector2 point) {
        return Vector2{camera->WorldToScreenPoint(Owner().TransformPoint({point, 0.f}))};
    };
    // Two opposite corners may swap sides on the way to the screen: (300, 80) and (100, 200) still
    // give (100, 80) to (300, 200).
    const Vector2 a = toScreen(area.Min());
    const Vector2 b = toScreen(area.Max());
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

} // namespace Corvel
