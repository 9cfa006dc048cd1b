#include "ui/kit/parts/KeyboardFocus.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyShortcut.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvel::Kit {

namespace {

/// A control as large as most of the screen is a tap-anywhere area, or the stick, which nobody moves to.
constexpr float WholeScreenShare = 0.8f;
/// How far a control may lie to the side of the way the ring moves, as the tangent of the angle.
constexpr float MostSideways = 1.8f;
/// Being to the side counts this many times more than being far.
constexpr float SidewaysWeight = 2.f;
constexpr float RingMargin = 8.f;
constexpr float RingWidth = 6.f;
constexpr int FramesBetweenFollows = 10;

/// The one that took the last frame: a restart of the game builds another.
Handle<KeyboardFocus> instance;

std::vector<ReachableControl> Candidates() {
    const Vector2 screen = Screen::Size();
    std::vector<ReachableControl> controls = CanvasQuery::Controls();
    std::erase_if(controls, [screen](const ReachableControl& control) {
        return control.rect.width * control.rect.height >= WholeScreenShare * screen.x * screen.y;
    });
    return controls;
}

std::optional<Vector2> ArrowDirection() {
    if (Input::WasKeyTyped(Key::Left)) {
        return Vector2{-1.f, 0.f};
    }
    if (Input::WasKeyTyped(Key::Right)) {
        return Vector2{1.f, 0.f};
    }
    if (Input::WasKeyTyped(Key::Up)) {
        return Vector2{0.f, 1.f};
    }
    if (Input::WasKeyTyped(Key::Down)) {
        return Vector2{0.f, -1.f};
    }
    return std::nullopt;
}

} // namespace

KeyboardFocus& KeyboardFocus::Build(Node& parent) {
    const auto overlay = ScreenCanvas(parent, "KeyboardFocus");
    overlay->SetReceivesPointer(false);
    auto& focus = overlay.Add<KeyboardFocus>();
    const auto ring = Frame(overlay, Tones::Reward.face, Theme::SmallCorner, RingWidth).Named("Ring");
    ring->SetRaycastTarget(false);
    RectTransform& rect = ring.GetRect();
    rect.SetAnchors(Vector2{0.f}, Vector2{0.f});
    rect.SetPivot(Vector2{0.f});
    ring.GetNode().SetActive(false);
    focus._ring = rect;
    return focus;
}

bool KeyboardFocus::HoldsEnter() {
    return instance && instance->_focused;
}

void KeyboardFocus::OnUpdate() {
    instance = *this;
    const Vector2 pointer = Input::PointerPosition();
    const bool pointerMoved = std::exchange(_pointer, pointer) != pointer;
    if (Input::IsTextEntryActive() || Input::WasPointerPressed() || (pointerMoved && _focused)) {
        Clear();
        return;
    }
    if (const auto direction = ArrowDirection(); direction && !(IsSteering && IsSteering())) {
        Move(*direction);
        return;
    }
    if (_focused && Input::WasKeyPressed(Key::Enter)) {
        Press();
        return;
    }
    if (_focused && --_framesToFollow <= 0) {
        Follow();
    }
}

void KeyboardFocus::Move(Vector2 direction) {
    const std::vector<ReachableControl> controls = Candidates();
    if (controls.empty()) {
        Clear();
        return;
    }
    const auto current = std::ranges::find(controls, _focused, &ReachableControl::node);
    const ReachableControl* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    if (current == controls.end()) {
        // The first press lands nearest the middle of the screen, where the eye is.
        const Vector2 middle = Screen::Size() * 0.5f;
        for (const ReachableControl& control : controls) {
            const float score = Distance(control.rect.Center(), middle);
            if (score < bestScore) {
                best = &control;
                bestScore = score;
            }
        }
    } else {
        for (const ReachableControl& control : controls) {
            const Vector2 offset = control.rect.Center() - current->rect.Center();
            const float ahead = Dot(offset, direction);
            const float aside = std::abs(Dot(offset, Vector2{-direction.y, direction.x}));
            if (&control == &*current || ahead <= 0.f || aside > ahead * MostSideways) {
                continue;
            }
            const float score = ahead + SidewaysWeight * aside;
            if (score < bestScore) {
                best = &control;
                bestScore = score;
            }
        }
    }
    if (best) {
        _focused = best->node;
        Show(best->rect);
        _framesToFollow = FramesBetweenFollows;
    }
}

void KeyboardFocus::Press() const {
    PressLikeATap(*_focused);
}

void KeyboardFocus::Follow() {
    _framesToFollow = FramesBetweenFollows;
    const std::vector<ReachableControl> controls = Candidates();
    const auto current = std::ranges::find(controls, _focused, &ReachableControl::node);
    if (current == controls.end()) {
        Clear();
        return;
    }
    Show(current->rect);
}

void KeyboardFocus::Clear() {
    _focused = {};
    if (_ring) {
        _ring->Owner().SetActive(false);
    }
}

void KeyboardFocus::Show(Rect rect) const {
    const float scale = Canvas::Above(_ring->Owner()) ? Canvas::Above(_ring->Owner())->ScaleFactor() : 1.f;
    const Vector2 margin{RingMargin};
    _ring->SetAnchoredPosition((rect.Min() - margin) / scale);
    _ring->SetSizeDelta((rect.Size() + margin * 2.f) / scale);
    _ring->Owner().SetActive(true);
}

} // namespace Corvel::Kit
