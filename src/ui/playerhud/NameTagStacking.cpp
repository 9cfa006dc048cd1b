#include "ui/playerhud/NameTagStacking.h"

#include "core/camera/MainCameraController.h"
#include "core/services/ServiceController.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "ui/playerhud/NameTagClearance.h"
#include "ui/playerhud/PlayerHudView.h"
#include "ui/playerhud/PlayerHudViewsPool.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Corvel {

namespace {

/// A tag rises at once, so that two never cover each other, and sinks back in about a tenth of a second, so that
/// tags passing each other slide rather than jump.
constexpr float SinkRate = 18.f;
/// A tag over words that it must stand clear of fades out in about a tenth of a second, and back in as fast.
constexpr float GiveWayRate = 40.f;

bool OverlapAcross(const NameTagBox& a, const NameTagBox& b) {
    return std::abs(a.center.x - b.center.x) < 0.5f * (a.size.x + b.size.x);
}

} // namespace

std::vector<float> NameTagStacking::Lifts(std::span<const NameTagBox> boxes, float gap) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order,
                             [&](std::size_t a, std::size_t b) { return boxes[a].center.y < boxes[b].center.y; });

    std::vector<float> lifts(boxes.size(), 0.f);
    std::vector<std::size_t> placed;
    placed.reserve(boxes.size());
    for (const std::size_t index : order) {
        const NameTagBox& box = boxes[index];
        float bottom = box.center.y - 0.5f * box.size.y;
        // Each rise may run into a tag that was placed above; a tag rises at most once past each other tag.
        for (bool moved = true; moved;) {
            moved = false;
            for (const std::size_t other : placed) {
                const NameTagBox& below = boxes[other];
                const float otherBottom = below.center.y + lifts[other] - 0.5f * below.size.y;
                const float otherTop = otherBottom + below.size.y;
                const bool overlapsUp = bottom < otherTop + gap && bottom + box.size.y > otherBottom - gap;
                if (OverlapAcross(box, below) && overlapsUp) {
                    bottom = otherTop + gap;
                    moved = true;
                }
            }
        }
        lifts[index] = bottom - (box.center.y - 0.5f * box.size.y);
        placed.push_back(index);
    }
    return lifts;
}

void NameTagStacking::OnLateUpdate() {
    // The pool registers itself once its tags can be rented.
    const auto pool = ServiceController::TryGet<PlayerHudViewsPool>();
    const auto cameras = ServiceController::TryGet<MainCameraController>();
    const Handle<Camera> camera = cameras ? cameras->GetCamera() : nullptr;
    if (!pool || pool->IsDisposed() || !camera) {
        return;
    }
    std::vector<Handle<PlayerHudView>> tags;
    std::vector<NameTagBox> boxes;
    std::vector<float> pixelsPerUnit;
    for (const Handle<PlayerHudView>& tag : pool->GetActiveItems()) {
        const std::optional<PlayerHudView::ScreenPlacement> placement = tag->UnliftedPlacement(*camera);
        if (!placement) {
            tag->ApproachLift(0.f, 1.f);
            tag->ApproachGivingWay(false, 1.f);
            continue;
        }
        tags.push_back(tag);
        boxes.push_back(placement->box);
        pixelsPerUnit.push_back(placement->pixelsPerUnit);
    }
    const std::vector<float> lifts = Lifts(boxes);
    std::vector<Rect> clear;
    for (const NameTagClearance* clearance : NameTagClearance::Active()) {
        if (const std::optional<Rect> area = clearance->AreaOnScreen()) {
            clear.push_back(*area);
        }
    }
    const float sink = 1.f - std::exp(-SinkRate * Time::UnscaledDelta());
    const float fade = 1.f - std::exp(-GiveWayRate * Time::UnscaledDelta());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const float lift = lifts[i] / pixelsPerUnit[i];
        tags[i]->ApproachLift(lift, lift > tags[i]->Lift() ? 1.f : sink);
        // Where it stands now, lifted as far as it has come.
        const NameTagBox& box = boxes[i];
        const Rect shown = Rect::FromCenter(box.center + Vector2{0.f, tags[i]->Lift() * pixelsPerUnit[i]}, box.size);
        const bool covers = std::ranges::any_of(clear, [&](const Rect& words) { return words.Overlaps(shown); });
        tags[i]->ApproachGivingWay(covers, fade);
    }
}

} // namespace Corvel
