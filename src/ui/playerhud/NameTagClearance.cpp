#include "ui/playerhud/NameTagClearance.h"

#include "engine/canvas/Canvas.h"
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

std::span<NameTagClearance* const> NameTagClearance::Active() {
    return ActiveClearances();
}

void NameTagClearance::OnEnable() {
    ActiveClearances().push_back(this);
}

void NameTagClearance::OnDisable() {
    std::erase(ActiveClearances(), this);
}

std::optional<Rect> NameTagClearance::InkOnScreen() const {
    const Handle<Label> label = Owner().Get<Label>();
    const Canvas* canvas = Canvas::Above(Owner());
    const Handle<Camera> camera = canvas ? canvas->GetCamera() : Handle<Camera>{};
    if (!label || !label->IsActiveAndEnabled() || label->Text().empty() || !camera || !Canvas::Shows(Owner())) {
        return std::nullopt;
    }
    const Rect ink = label->Layout().InkExtent(/*withFieldMargin=*/false);
    if (ink.IsEmpty()) {
        return std::nullopt;
    }
    const auto toScreen = [&](Vector2 point) {
        return Vector2{camera->WorldToScreenPoint(Owner().TransformPoint({point, 0.f}))};
    };
    const Vector2 a = toScreen(ink.Min());
    const Vector2 b = toScreen(ink.Max());
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

} // namespace Corvel
