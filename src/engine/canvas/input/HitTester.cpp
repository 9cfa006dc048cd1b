/*
 * Takes a snapshot of the canvas items under active root canvases, sorts it from back to front and
 * answers pointer questions from it. `Capture` must run first, since the other methods read only
 * what it stored. Point tests walk the entries from the front, and the reach searches probe
 * several points with that same test. The position of an entry serves both as its depth and as its
 * index into the cache of controls.
 */
#include "engine/canvas/input/HitTester.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <tuple>

namespace Corvel {
namespace {

// The middle comes first, so an uncovered control is found at the first of up to 25 points.
constexpr std::array ProbeFractions{0.5f, 0.25f, 0.75f, 0.05f, 0.95f};

bool Stops(const HitTester::Entry& entry, Vector2 screen) {
    const CanvasContext& context = entry.item.context;
    if (!entry.item.CanStopPointer()) {
        return false;
    }
    const CameraRay ray = entry.camera->ScreenPointToRay(screen);
    const Matrix4 canvasToWorld = entry.root->Owner().WorldMatrix();
    // The clip is kept in canvas space and the raycast area in the graphic's own, so the ray is
    // met with the plane twice. A miss of either plane means no hit.
    const auto onCanvas = PointOnPlane(canvasToWorld, ray);
    const auto onGraphic = PointOnPlane(canvasToWorld * context.matrix, ray);
    return onCanvas && onGraphic && context.clip.Contains(*onCanvas) &&
           entry.item.graphic->RaycastArea().Contains(*onGraphic);
}

} // namespace

Rect HitTester::Entry::VisibleScreenRect() const {
    return VisibleScreenRectOf(item.graphic->GetRect());
}

Rect HitTester::Entry::VisibleScreenRectOf(const Rect& local) const {
    // Clipping a copy leaves the entry's captured clip untouched.
    CanvasContext clipped = item.context;
    clipped.ClipTo(local);
    const auto toScreen = [this](Vector2 point) {
        const Vector2 screen{camera->WorldToScreenPoint(root->Owner().TransformPoint({point, 0.f}))};
        // Clamping flattens a rectangle that lies wholly off one side to zero width or height at
        // that edge.
        return glm::clamp(screen, Vector2{0.f}, Screen::Size());
    };
    const Vector2 a = toScreen(clipped.clip.Min());
    const Vector2 b = toScreen(clipped.clip.Max());
    // The projected corners can swap sides, as on a turned canvas, so minimum and maximum are
    // taken anew.
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

void HitTester::Capture(Kept kept) {
    _entries.clear();
    for (const Canvas* canvas : CanvasSystem::Canvases()) {
        const Handle<Camera> camera = canvas->IsRoot() ? canvas->GetCamera() : Handle<Camera>{};
        if (!camera || !camera->IsActiveAndEnabled()) {
            continue;
        }
        CollectCanvasItems(*canvas, kept == Kept::All ? CollectedItems::All : CollectedItems::PointerStops, _items);
        for (const CanvasItem& item : _items) {
            if (item.maskStep != MaskStep::Wipe) {
                _entries.push_back({item, canvas, camera.Get(), camera->Depth(), _entries.size()});
            }
        }
    }
    // Back to front. The entries are large, so their order is worked out on small keys, and most often it already
    // stands, each canvas's graphics in tree order and the canvases by their cameras.
    const auto before = [](const Entry& a, const Entry& b) {
        return std::tie(a.cameraDepth, a.item.context.sorting) < std::tie(b.cameraDepth, b.item.context.sorting);
    };
    // Runs parallel to `_entries`. Clearing it before the sort is harmless, since no control has
    // been looked up yet.
    _controls.assign(_entries.size(), std::nullopt);
    if (std::ranges::is_sorted(_entries, before)) {
        return;
    }
    _order.resize(_entries.size());
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        _order[i] = {_entries[i].cameraDepth, _entries[i].item.context.sorting, i};
    }
    // The sort is not stable, so the sequence, which is the index at collection, keeps equal keys
    // in the order they were collected.
    std::ranges::sort(_order, {}, [](const Key& key) { return std::tie(key.cameraDepth, key.sorting, key.sequence); });
    _sorted.clear();
    _sorted.reserve(_entries.size());
    for (const Key& key : _order) {
        _sorted.push_back(_entries[key.sequence]);
    }
    // Swapping instead of copying lets both vectors keep their storage for the next capture.
    std::swap(_entries, _sorted);
}

std::optional<HitTester::Reach> HitTester::FindReach(const Node& control, const Rect& area) const {
    for (const float y : ProbeFractions) {
        for (const float x : ProbeFractions) {
            const Vector2 point = area.Min() + area.Size() * Vector2{x, y};
            const Entry* hit = FrontmostAt(point);
            if (hit && ControlOf(*hit) == &control) {
                // The entry's index equals the number of entries behind it: a hit on the fifth
                // entry gives depth 4.
                return Reach{point, static_cast<std::size_t>(hit - _entries.data())};
            }
        }
    }
    return std::nullopt;
}

std::optional<HitTester::Reach> HitTester::FindReach(const Node& control) const {
    for (const Entry& entry : _entries) {
        if (!entry.item.graphic->IsRaycastTarget() || ControlOf(entry) != &control) {
            continue;
        }
        const Rect area = entry.VisibleScreenRect();
        // An empty area is skipped without probing, and a covered graphic passes the search on to
        // the control's next one.
        if (const auto reach = area.IsEmpty() ? std::nullopt : FindReach(control, area)) {
            return reach;
        }
    }
    return std::nullopt;
}

const Node* HitTester::ControlOf(const Entry& entry) const {
    // The index comes from the entry's address, so `entry` must be an element of `_entries`, never
    // a copy. An empty optional means not asked yet, while a stored null means that no node takes
    // the press.
    std::optional<const Node*>& control = _controls[static_cast<std::size_t>(&entry - _entries.data())];
    if (!control) {
        control = PointerRouter::PressHandlerOf(&entry.item.graphic->Owner());
    }
    return *control;
}

Graphic* HitTester::HitTest(Vector2 screen) const {
    const Entry* hit = FrontmostAt(screen);
    return hit ? hit->item.graphic : nullptr;
}

const HitTester::Entry* HitTester::FrontmostAt(Vector2 screen) const {
    for (const Entry& entry : _entries | std::views::reverse) {
        if (Stops(entry, screen)) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Corvel
