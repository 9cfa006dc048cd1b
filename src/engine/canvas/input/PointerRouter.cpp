#include "engine/canvas/input/PointerRouter.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/input/HitTester.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <utility>

namespace Corvel {
namespace {

constexpr float DragThresholdInches = 0.05f;

struct Press {
    PointerEvent event;
    Handle<Node> dragged;
    std::vector<Handle<Node>> hovered;
    bool isDown = false;
};

Press press;
HitTester hitTester;
/// Whether the scene is held as settled, and whether `hitTester` was read within that hold.
bool isSettled = false;
bool isReadWhileSettled = false;

/// The screen as it stands, read again unless the scene is settled and was read since.
const HitTester& ScreenReading() {
    if (!isSettled || !std::exchange(isReadWhileSettled, true)) {
        hitTester.Capture(HitTester::Kept::PointerStops);
    }
    return hitTester;
}

template <class Handler>
Handler* AsHandler(Component& component) {
    return component.IsActiveAndEnabled() ? dynamic_cast<Handler*>(&component) : nullptr;
}

template <class Handler>
Node* NearestWith(Node* node) {
    const auto handles = [](const auto& component) { return AsHandler<Handler>(*component) != nullptr; };
    while (node && std::ranges::none_of(node->Components(), handles)) {
        node = node->Parent();
    }
    return node;
}

template <class Handler, class Parameter, class Argument>
void Send(Handle<Node> node, void (Handler::*method)(Parameter), Argument& argument) {
    // By index, since a handler may add components.
    for (std::size_t i = 0; node && i < node->Components().size(); ++i) {
        const Ref<Component> component = node->Components()[i];
        if (auto* handler = AsHandler<Handler>(*component)) {
            Log::Guard([&] { (handler->*method)(argument); });
        }
    }
}

bool IsWithin(const Handle<Node>& node, const Handle<Node>& ancestor) {
    return node && ancestor && node->IsWithin(*ancestor);
}

void Hover(Handle<Node> hit) {
    press.event.hit = hit;
    // The list runs from the root down to the last hit.
    while (!press.hovered.empty() && !IsWithin(hit, press.hovered.back())) {
        const Handle<Node> left = press.hovered.back();
        press.hovered.pop_back();
        Send(left, &IHoverHandler::OnPointerExit, press.event);
    }
    const std::size_t kept = press.hovered.size();
    const Node* deepest = kept > 0 ? press.hovered.back().Get() : nullptr;
    for (Node* node = hit.Get(); node && node != deepest; node = node->Parent()) {
        press.hovered.emplace(press.hovered.begin() + static_cast<std::ptrdiff_t>(kept), node);
    }
    for (std::size_t i = kept; i < press.hovered.size(); ++i) {
        Send(press.hovered[i], &IHoverHandler::OnPointerEnter, press.event);
    }
}

bool HasTravelled(const PointerEvent& event) {
    return glm::distance(event.position, event.pressPosition) >= DragThresholdInches * Screen::Dpi();
}

void BeginPress() {
    PointerEvent& event = press.event;
    event = {.position = Input::PointerPosition(), .pressPosition = Input::PointerPosition()};
    press.isDown = true;
    Hover(PointerRouter::HitTest(event.position));
    event.pressed = NearestWith<IPressHandler>(event.hit.Get());
    press.dragged = NearestWith<IDragHandler>(event.hit.Get());
    Send(event.pressed, &IPressHandler::OnPointerDown, event);
    Send(press.dragged, &IDragHandler::OnPrepareDrag, event);
}

void BeginDrag() {
    PointerEvent& event = press.event;
    event.isDragging = true;
    Send(press.dragged, &IDragHandler::OnBeginDrag, event);
    // A handler that refused the drag leaves the press to what took it, a hand's small movement on a button in a
    // banner that cannot be swiped yet, and it is not asked again before the next press.
    if (!event.isDragging) {
        press.dragged = {};
        return;
    }
    if (event.pressed.Get() != press.dragged.Get()) {
        Send(event.pressed, &IPressHandler::OnPointerUp, event);
        event.pressed = {};
    }
}

void MovePress() {
    PointerEvent& event = press.event;
    event.delta = Input::PointerPosition() - event.position;
    event.position = Input::PointerPosition();
    if (event.delta == Vector2{0.f}) {
        return;
    }
    Hover(PointerRouter::HitTest(event.position));
    if (press.dragged && !event.isDragging && HasTravelled(event)) {
        BeginDrag();
    }
    if (event.isDragging) {
        Send(press.dragged, &IDragHandler::OnDrag, event);
    }
}

void EndPress() {
    PointerEvent& event = press.event;
    press.isDown = false;
    event.hit = PointerRouter::HitTest(event.position);
    const Handle<Node> under = NearestWith<IPressHandler>(event.hit.Get());
    Send(event.pressed, &IPressHandler::OnPointerUp, event);
    // A finger lifted where it came down taps what it pressed, though that slid on under it (a banner that comes in) or
    // something came over it meanwhile; one that moved off the control lets it go.
    const bool isTap = under.Get() == event.pressed.Get() || !HasTravelled(event);
    // A press that the window let go of, as the focus went, was never finished by the player.
    if (isTap && !Input::WasPointerCancelled()) {
        Send(event.pressed, &IPressHandler::OnPointerClick, event);
    }
    if (event.isDragging) {
        Send(press.dragged, &IDragHandler::OnEndDrag, event);
    }
    Hover({});
    event = {};
}

} // namespace

void PointerRouter::Update() {
    if (press.isDown) {
        MovePress();
    }
    if (press.isDown && (Input::WasPointerReleased() || !Input::IsPointerHeld())) {
        EndPress();
    }
    if (Input::WasPointerPressed()) {
        BeginPress();
    }
    if (Vector2 notches = Input::Wheel(); notches != Vector2{0.f}) {
        Send(NearestWith<IWheelHandler>(HitTest(Input::PointerPosition())), &IWheelHandler::OnWheel, notches);
    }
}

void PointerRouter::Reset() {
    press = {};
    isSettled = false;
    isReadWhileSettled = false;
}

Node* PointerRouter::HitTest(Vector2 screen) {
    hitTester.Capture(HitTester::Kept::PointerStops);
    const Graphic* graphic = hitTester.HitTest(screen);
    return graphic ? &graphic->Owner() : nullptr;
}

Node* PointerRouter::PressHandlerOf(Node* hit) {
    return NearestWith<IPressHandler>(hit);
}

std::optional<std::size_t> PointerRouter::ReachDepth(const Node& control) {
    const auto reach = ScreenReading().FindReach(control);
    return reach ? std::optional(reach->depth) : std::nullopt;
}

PointerRouter::SettledScene::SettledScene() {
    isSettled = true;
    isReadWhileSettled = false;
}

PointerRouter::SettledScene::~SettledScene() {
    isSettled = false;
    isReadWhileSettled = false;
}

void PointerRouter::Tap(Node& control, Vector2 screen) {
    if (press.isDown) {
        return;
    }
    PointerEvent& event = press.event;
    event = {.position = screen, .pressPosition = screen};
    Hover(control);
    event.pressed = control;
    Send(event.pressed, &IPressHandler::OnPointerDown, event);
    // A handler that let go of the press at its start cancels the release and the click, as a drag would.
    const bool isKept = event.pressed.Get() == &control;
    Send(event.pressed, &IPressHandler::OnPointerUp, event);
    if (isKept) {
        Send(event.pressed, &IPressHandler::OnPointerClick, event);
    }
    Hover({});
    event = {};
}

Node* PointerRouter::PressedNode() {
    Node* node = press.event.pressed.Get();
    return node && Canvas::Shows(*node) ? node : nullptr;
}

} // namespace Corvel
