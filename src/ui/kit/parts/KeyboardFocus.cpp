#include "ui/kit/parts/KeyboardFocus.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/ReadingDirection.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/PageSnap.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Selectable.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/canvas/input/HitTester.h"
#include "engine/canvas/input/PointerRouter.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/kit/parts/KeyShortcut.h"
#include "ui/kit/parts/PadKeyboard.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <span>

namespace Corvel::Kit {

namespace {

/// A control as large as most of the screen is a tap-anywhere area, or the stick, which the ring does not stop at.
constexpr float WholeScreenShare = 0.8f;
/// How far a control may lie to the side of the way the ring moves, as the tangent of the angle.
constexpr float MostSideways = 1.8f;
/// Being to the side counts this many times more than being far.
constexpr float SidewaysWeight = 2.f;
/// Only tells apart two that lie across the way equally near.
constexpr float InLineWeight = 0.01f;
constexpr float RingMargin = 8.f;
/// A control that shows less than this share of its hit area has the ring around what it shows.
constexpr float LeastShownShare = 0.5f;
/// Room between words that the ring stands around and the ring, in canvas units.
constexpr float WordsMargin = 16.f;
/// While it rests, the ring stays put for words that pulse, unless they move or change by more than this, in screen
/// pixels and as a share of their size.
constexpr float RestingDrift = 6.f;
constexpr float RestingGrowth = 0.12f;
constexpr float RingWidth = 6.f;
/// Over the dialogs, the privacy pages and the advertisements, whose canvases stand over the interface's.
constexpr int RingSortingOrder = 32700;
constexpr int FramesBetweenFollows = 10;
/// About how long a list takes to glide to where the arrows sent it.
constexpr int FramesToSettle = 15;
/// Room kept around a control that the ring brings into view, in canvas units.
constexpr float RevealMargin = 24.f;
/// A list that the arrows scroll by less than this share of its view moves this far instead.
constexpr float LeastStepShare = 0.25f;
constexpr float StepShare = 0.6f;
/// Less room than this, in canvas units, is the end of a list.
constexpr float LeastRoom = 1.f;
/// In screen pixels, looking for where something in front stops hiding a control.
constexpr float HiddenProbeStep = 6.f;
/// Of a slider's travel, for each press of an arrow.
constexpr float SliderStep = 0.1f;
/// Enter's presses remembered, for popups opened from popups.
constexpr std::size_t MostPressed = 8;
/// How long a popup's way out that the ring starts on is waited for while it cannot be reached, in unscaled seconds:
/// its opening, its first moment that hears nothing, and a "No, thanks" that shows after a while.
constexpr float MostSecondsToStart = 3.f;
/// How far the stick leans before it moves the ring, and how far back it comes before it moves the ring again: a
/// stick at rest, or brushed in passing, moves nothing.
constexpr float StickLean = 0.5f;
constexpr float StickBack = 0.3f;

/// The one that took the last frame: a restart of the game builds another.
Handle<KeyboardFocus> instance;

LayoutAxis AxisOf(Vector2 direction) {
    return direction.x != 0.f ? HorizontalAxis : VerticalAxis;
}

/// A list or a row that scrolls is no stop of its own while it holds controls: the ring goes to those.
bool IsScrollAroundControls(const ReachableControl& control, std::span<const ReachableControl> controls) {
    if (!control.node->Get<ScrollView>()) {
        return false;
    }
    return std::ranges::any_of(controls, [&control](const ReachableControl& other) {
        return other.node != control.node && other.node->IsWithin(*control.node);
    });
}

/// A switched-off control that a press leaves silent, as a switch that waits for a box above it to be ticked. A locked
/// one that shows its lock, or says what unlocks it, is no such dead end.
bool IsMute(const ReachableControl& control) {
    if (control.takesPresses) {
        return false;
    }
    const auto button = control.node->Get<UIButtonView>();
    const auto answersOtherwise = [&button](const Ref<Component>& component) {
        return component.Get() != button.Get() && !dynamic_cast<const Selectable*>(component.Get()) &&
               dynamic_cast<const IPressHandler*>(component.Get());
    };
    return button && !button->AnswersWhenLocked() && std::ranges::none_of(control.node->Components(), answersOtherwise);
}

/// The arrow nearest the stick's lean, or none while it stands near the middle; `held` is the one that it leant to so
/// far, which it keeps until it comes back.
std::optional<Vector2> StickArrow(Vector2 stick, std::optional<Vector2> held) {
    const float lean = glm::length(stick);
    if (lean < (held ? StickBack : StickLean)) {
        return std::nullopt;
    }
    if (std::abs(stick.x) >= std::abs(stick.y)) {
        return Vector2{std::copysign(1.f, stick.x), 0.f};
    }
    return Vector2{0.f, std::copysign(1.f, stick.y)};
}

bool IsPassedOver(const Node& control) {
    const auto mark = control.Get<RingPassesOver>();
    return mark && mark->IsEnabled();
}

/// The pad's keyboard while the player types on it: the ring keeps to its keys.
const Node* KeyboardTypedOn() {
    return Input::IsTextEntryActive() && Input::IsPadInUse() ? PadKeyboard::Showing() : nullptr;
}

std::vector<ReachableControl> Candidates(const Node* within = KeyboardTypedOn()) {
    const Vector2 screen = Screen::Size();
    std::vector<ReachableControl> controls = CanvasQuery::Controls();
    // Nor does it stop where nothing shows, on a scroll bar that has faded away, nor on a control switched off that
    // says nothing when pressed, where Enter would do nothing: a desktop's keys pass over those too.
    std::erase_if(controls, [screen, within](const ReachableControl& control) {
        return !control.isShown || IsMute(control) || IsPassedOver(*control.node) ||
               (within && !control.node->IsWithin(*within)) ||
               control.rect.width * control.rect.height >= WholeScreenShare * screen.x * screen.y;
    });
    // A list that holds no control (a road of ranks) is a stop, however large, so that the arrows scroll it.
    for (const ReachableControl& area : within ? std::vector<ReachableControl>{} : CanvasQuery::ScrollAreas()) {
        if (std::ranges::find(controls, area.node, &ReachableControl::node) == controls.end()) {
            controls.push_back(area);
        }
    }
    const std::vector<ReachableControl> all = controls;
    std::erase_if(controls, [&all](const ReachableControl& control) { return IsScrollAroundControls(control, all); });
    return controls;
}

constexpr Key Arrows[] = {Key::Left, Key::Right, Key::Up, Key::Down};
constexpr Vector2 ArrowWays[] = {{-1.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {0.f, -1.f}};

/// The arrow typed in this frame, but for those in `passedOver`.
std::optional<Way> ArrowDirection(const std::bitset<std::size(Arrows)>& passedOver = {}) {
    for (std::size_t arrow = 0; arrow < std::size(Arrows); ++arrow) {
        if (Input::WasKeyTyped(Arrows[arrow]) && !passedOver[arrow]) {
            return Way{ArrowWays[arrow]};
        }
    }
    return std::nullopt;
}

/// The nearest control that way from `from`, among those inside `within` when it is given; with `beyondEdge`, only one
/// whose middle lies past `from`'s edge that way.
const ReachableControl* AheadWithin(std::span<const ReachableControl> controls, Rect from, const Node* exclude,
                                    Vector2 direction, const ScrollView* within, bool beyondEdge) {
    const float edge =
        beyondEdge ? (std::abs(direction.x) * from.width + std::abs(direction.y) * from.height) * 0.5f : 0.f;
    // What lies nowhere past the edge is taken only in line with it: a button above a wide one, and a little to the
    // side of its middle, is up from it, not to that side.
    const float mostSideways = beyondEdge ? MostSideways : 0.f;
    const ReachableControl* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    const Vector2 across{-direction.y, direction.x};
    const auto breadth = [&across](Rect rect) { return std::abs(Dot(rect.Size(), across)) * 0.5f; };
    for (const ReachableControl& control : controls) {
        const Vector2 offset = control.rect.Center() - from.Center();
        const float ahead = Dot(offset, direction);
        // One that lies across the way, as a wide button right under a small one, is straight that way, wherever its
        // middle is.
        const float apart = std::abs(Dot(offset, across));
        const float aside = apart < breadth(from) + breadth(control.rect) ? 0.f : apart;
        const bool isOutside = within && !control.node->IsWithin(within->Owner());
        if (control.node.Get() == exclude || isOutside || ahead <= edge || aside > ahead * mostSideways) {
            continue;
        }
        // Of two that lie across the way alike, the one more in line.
        const float score = ahead + SidewaysWeight * aside + InLineWeight * apart;
        if (score < bestScore) {
            best = &control;
            bestScore = score;
        }
    }
    return best;
}

/// A control past the current one's edge goes first: one that lies across it, as a switch above a wide button does
/// for Right, is rather up than right, however near. The others are only for what lies nowhere past the edge.
const ReachableControl* Ahead(std::span<const ReachableControl> controls, Rect from, const Node* exclude,
                              Vector2 direction, const ScrollView* within) {
    if (const ReachableControl* past = AheadWithin(controls, from, exclude, direction, within, /*beyondEdge=*/true)) {
        return past;
    }
    return AheadWithin(controls, from, exclude, direction, within, /*beyondEdge=*/false);
}

/// `rects` in the order that a reader meets them: rows from the top down, each from the side that the interface reads
/// from, the left or the right. A rectangle whose middle lies within the height of the first one of a row is in that
/// row. Those marked `isAroundPage` come after all the others, in their own rows.
std::vector<std::size_t> ReadingOrder(std::span<const Rect> rects, const std::vector<bool>& isAroundPage) {
    const float reading = ReadingDirection::IsRightToLeft() ? -1.f : 1.f;
    std::vector<std::size_t> order;
    order.reserve(rects.size());
    for (const bool around : {false, true}) {
        std::vector<std::size_t> byHeight;
        for (std::size_t index = 0; index < rects.size(); ++index) {
            if (isAroundPage[index] == around) {
                byHeight.push_back(index);
            }
        }
        std::ranges::stable_sort(byHeight, std::greater{},
                                 [&rects](std::size_t index) { return rects[index].Center().y; });
        for (auto row = byHeight.begin(); row != byHeight.end();) {
            const float bottom = rects[*row].Min().y;
            const auto end =
                std::find_if(row, byHeight.end(), [&](std::size_t index) { return rects[index].Center().y < bottom; });
            const auto first = order.insert(order.end(), row, end);
            std::stable_sort(first, order.end(), [&rects, reading](std::size_t a, std::size_t b) {
                return reading * rects[a].Center().x < reading * rects[b].Center().x;
            });
            row = end;
        }
    }
    return order;
}

/// In a bar that stands around every page.
bool IsAroundPage(const Node& control) {
    for (const Node* node = &control; node; node = node->Parent()) {
        if (node->Get<ReadAfterPage>()) {
            return true;
        }
    }
    return false;
}

/// The control after `from` in reading order, or before it, among those inside `within` when it is given. With no
/// `from`, the first or the last; past either end, round to the other when `wraps`. `exclude` is the control at
/// `from`, where it is one.
const ReachableControl* Following(std::span<const ReachableControl> controls, std::optional<Rect> from,
                                  const Node* exclude, bool forward, const ScrollView* within, bool wraps) {
    std::vector<const ReachableControl*> kept;
    std::vector<Rect> rects;
    std::vector<bool> around;
    for (const ReachableControl& control : controls) {
        if (control.node.Get() != exclude && (!within || control.node->IsWithin(within->Owner()))) {
            kept.push_back(&control);
            rects.push_back(control.rect);
            around.push_back(IsAroundPage(*control.node));
        }
    }
    if (kept.empty()) {
        return nullptr;
    }
    if (!from) {
        const std::vector<std::size_t> order = ReadingOrder(rects, around);
        return forward ? kept[order.front()] : kept[order.back()];
    }
    rects.push_back(*from);
    around.push_back(exclude && IsAroundPage(*exclude));
    const std::vector<std::size_t> order = ReadingOrder(rects, around);
    const auto at = std::ranges::find(order, kept.size()) - order.begin();
    const auto next = at + (forward ? 1 : -1);
    if (next >= 0 && next < std::ssize(order)) {
        return kept[order[static_cast<std::size_t>(next)]];
    }
    if (!wraps) {
        return nullptr;
    }
    // From is at one end, and another is at the other.
    return kept[order[forward ? 0 : order.size() - 1]];
}

const ReachableControl* Nearest(std::span<const ReachableControl> controls, Vector2 point, const ScrollView* within) {
    const ReachableControl* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const ReachableControl& control : controls) {
        const float score = Distance(control.rect.Center(), point);
        if ((!within || control.node->IsWithin(within->Owner())) && score < bestScore) {
            best = &control;
            bestScore = score;
        }
    }
    return best;
}

/// The innermost list at or around `control` that scrolls along the arrow's axis.
ScrollView* ScrollAlong(Node& control, Vector2 direction) {
    for (Node* node = &control; node; node = node->Parent()) {
        const auto scroll = node->Get<ScrollView>();
        if (scroll && scroll->IsActiveAndEnabled() && scroll->Scrolls(AxisOf(direction))) {
            return scroll.Get();
        }
    }
    return nullptr;
}

/// Scrolls on toward `direction`, keeping `control` in view where it can: to the next page, or until the control
/// stands at the far side of the view. False at the end.
bool ScrollOn(ScrollView& scroll, const Node& control, Vector2 direction) {
    const LayoutAxis axis = AxisOf(direction);
    // Offsets grow as the view goes right and down.
    const float toward = axis == HorizontalAxis ? direction.x : -direction.y;
    if (const auto pages = scroll.Owner().Get<PageSnap>()) {
        // Right turns to the page that lies to the right, the one before where the pages run from the right.
        const int next = pages->CurrentPage() + ((toward > 0.f) != pages->RunsFromTheRight() ? 1 : -1);
        if (next < 0 || next >= pages->PageCount()) {
            return false;
        }
        pages->GoToPage(next);
        return true;
    }
    const float heading = scroll.Heading()[axis];
    const float room = toward > 0.f ? scroll.Range()[axis] - heading : heading;
    if (room < LeastRoom) {
        return false;
    }
    const float viewSize = scroll.Viewport().Size()[axis];
    float step = StepShare * viewSize;
    const auto rect = control.Get<RectTransform>();
    if (rect && &control != &scroll.Owner()) {
        const Rect shown = rect->ExtentIn(scroll.Viewport().Owner());
        const Rect view = scroll.Viewport().GetRect();
        const bool isForward = toward > 0.f;
        const float keeping = axis == VerticalAxis
                                  ? (isForward ? view.Max().y - shown.Max().y : shown.Min().y - view.Min().y)
                                  : (isForward ? shown.Min().x - view.Min().x : view.Max().x - shown.Max().x);
        if (keeping >= LeastStepShare * viewSize) {
            step = keeping;
        }
    }
    Vector2 offset{0.f};
    offset[axis] = std::copysign(std::min(step, room), toward);
    scroll.GlideBy(offset);
    return true;
}

/// How much of a control's visible rectangle (screen pixels) something in front hides at each side, in canvas units:
/// a list runs on under the navigation bar, and a control under it still counts as in the list's view.
Insets HiddenSides(const Node& control, Rect rect) {
    const Canvas* canvas = Canvas::Above(control);
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    HitTester screen;
    screen.Capture();
    const auto isOwn = [&](Vector2 point) {
        const Graphic* hit = screen.HitTest(point);
        return hit && hit->Owner().IsWithin(control);
    };
    // How far in from `edge` along `inward` the control first shows at the middle of that side.
    const auto hidden = [&](Vector2 edge, Vector2 inward, float length) {
        for (float depth = 0.f; depth < length; depth += HiddenProbeStep) {
            if (isOwn(edge + inward * depth)) {
                return depth / scale;
            }
        }
        return 0.f;
    };
    const Vector2 middle = rect.Center();
    const Vector2 size = rect.Size();
    return {.left = hidden({rect.x + 1.f, middle.y}, {1.f, 0.f}, size.x),
            .bottom = hidden({middle.x, rect.y + 1.f}, {0.f, 1.f}, size.y),
            .right = hidden({rect.x + size.x - 1.f, middle.y}, {-1.f, 0.f}, size.x),
            .top = hidden({middle.x, rect.y + size.y - 1.f}, {0.f, -1.f}, size.y)};
}

/// Brings a control that the ring lands on wholly into view in the lists around it. Pages stay where they are.
bool Reveal(const ReachableControl& control) {
    const auto rect = control.node->Get<RectTransform>();
    if (!rect) {
        return false;
    }
    const Insets hidden = HiddenSides(*control.node, control.rect);
    const Insets margin{.left = RevealMargin + hidden.left,
                        .bottom = RevealMargin + hidden.bottom,
                        .right = RevealMargin + hidden.right,
                        .top = RevealMargin + hidden.top};
    bool isInList = false;
    for (Node* node = control.node->Parent(); node; node = node->Parent()) {
        const auto scroll = node->Get<ScrollView>();
        if (scroll && scroll->IsActiveAndEnabled() && !node->Get<PageSnap>()) {
            scroll->Reveal(*rect, margin);
            isInList = true;
        }
    }
    return isInList;
}

/// Moves a slider by a step the way the arrow points on the screen, as a finger's tap at that point of its track
/// would: along a mirrored track, Left raises the value.
void Slide(Slider& slider, Vector2 direction) {
    const RectTransform* track = slider.Track();
    const Canvas* canvas = Canvas::Above(slider.Owner());
    if (!track || !canvas) {
        return;
    }
    const LayoutAxis axis = slider.Axis();
    const float rising = slider.RisesLeftward() ? -direction[axis] : direction[axis];
    const float value = std::clamp(slider.NormalizedValue() + std::copysign(SliderStep, rising), 0.f, 1.f);
    Vector2 point = track->GetRect().Center();
    point[axis] = slider.PlaceOf(value);
    PressLikeATap(slider.Owner(), canvas->WorldToScreen(track->Owner().TransformPoint({point, 0.f})));
}

Slider* SliderAlong(const Handle<Node>& control, Vector2 direction) {
    const auto slider = control ? control->Get<Slider>() : nullptr;
    return slider && slider->CanInteract() && slider->Axis() == AxisOf(direction) ? slider.Get() : nullptr;
}

/// The next control that way from `from`: the nearest that the arrow points to, or the next in reading order, which
/// goes round past the last control of the screen, but not of a list.
const ReachableControl* Next(std::span<const ReachableControl> controls, Rect from, const Node* exclude, Way way,
                             const ScrollView* within) {
    if (way.isTab) {
        return Following(controls, from, exclude, way.IsForward(), within, /*wraps=*/!within);
    }
    return Ahead(controls, from, exclude, way.direction, within);
}

/// Where the ring shows a control: around its hit area, unless what it shows there is much smaller, as a button of
/// words alone in a whole row that a press reaches it in, which has the ring around its words. A segment over a pill
/// that slides behind it shows nearly all of its area, and keeps the ring around that.
Rect RingPlace(const ReachableControl& control) {
    const Canvas* canvas = Canvas::Above(*control.node);
    const float inkMargin = std::max(WordsMargin * (canvas ? canvas->ScaleFactor() : 1.f) - RingMargin, 0.f);
    const std::optional<Rect> drawn = CanvasQuery::DrawnOf(*control.node, control.rect, inkMargin);
    const Rect within = drawn ? drawn->Intersection(control.rect) : control.rect;
    const float area = control.rect.width * control.rect.height;
    return within.IsEmpty() || within.width * within.height >= LeastShownShare * area ? control.rect : within;
}

/// Where the ring shows a control that it rests on: around its words where it covers the screen, around itself
/// elsewhere; none where it has no words to show or cannot be seen.
std::optional<Rect> RestingPlace(const Node& control) {
    if (const auto around = control.Get<RingAround>()) {
        for (const Handle<Node>& words : around->words) {
            const std::optional<Rect> ink =
                words && words->ActiveInHierarchy() ? CanvasQuery::InkOf(*words) : std::nullopt;
            if (ink) {
                const Canvas* canvas = Canvas::Above(*words);
                return ink->Expanded(WordsMargin * (canvas ? canvas->ScaleFactor() : 1.f));
            }
        }
        return std::nullopt;
    }
    const Vector2 screen = Screen::Size();
    for (const ReachableControl& reached : CanvasQuery::Controls()) {
        if (reached.node.Get() == &control && reached.isShown &&
            reached.rect.width * reached.rect.height < WholeScreenShare * screen.x * screen.y) {
            return RingPlace(reached);
        }
    }
    return std::nullopt;
}

/// Where the ring begins. Tab begins at the first control in reading order, Shift+Tab at the last. An arrow lands on
/// the screen's main action, which Enter presses without the ring; else nearest the middle, where the eye is.
const ReachableControl* First(std::span<const ReachableControl> controls, Way way) {
    if (way.isTab) {
        return Following(controls, std::nullopt, nullptr, way.IsForward(), nullptr, /*wraps=*/false);
    }
    const auto main = std::ranges::find(controls, KeyShortcut::Taker(Key::Enter),
                                        [](const ReachableControl& control) { return control.node.Get(); });
    return main != controls.end() ? &*main : Nearest(controls, Screen::Size() * 0.5f, nullptr);
}

} // namespace

KeyboardFocus& KeyboardFocus::Build(Node& parent) {
    const auto overlay = ScreenCanvas(parent, "KeyboardFocus");
    overlay->SetReceivesPointer(false);
    overlay->SetSortingOrder(RingSortingOrder);
    auto& focus = overlay.Add<KeyboardFocus>();
    const auto ring = Frame(overlay, Tones::Reward.face, Theme::SmallCorner, RingWidth).Named("Ring");
    ring->SetRaycastTarget(false);
    RectTransform& rect = ring.GetRect();
    rect.SetAnchors(Vector2{0.f}, Vector2{0.f});
    rect.SetPivot(Vector2{0.f});
    // It is put around a control where that control lies, whichever way the interface reads.
    rect.SetKeepsLeftToRight(true);
    ring.GetNode().SetActive(false);
    focus._ring = rect;
    instance = focus;
    return focus;
}

KeyboardFocus* KeyboardFocus::Current() {
    return instance.Get();
}

bool KeyboardFocus::HoldsEnter() {
    // Until the ring has started on a popup's way out, Enter is its too, to put it there.
    return instance && (instance->_focused || instance->StandsAside() || instance->IsStartPending());
}

bool KeyboardFocus::IsStartPending() const {
    return _startOn && _startWithin && _startWithin->ActiveInHierarchy();
}

bool KeyboardFocus::StandsAside() const {
    return _setAside && _setAside->ActiveInHierarchy();
}

Handle<Node> KeyboardFocus::Focused() {
    return instance && instance->_ring && instance->_ring->Owner().ActiveSelf() ? instance->_focused : Handle<Node>{};
}

void KeyboardFocus::PageTurned() {
    if (instance) {
        instance->Clear();
        // A page turned to is read from its start, even where the ring comes to rest on its main action.
        instance->_tabEntersPage = true;
    }
}

void KeyboardFocus::Offer(Handle<Node> control) {
    if (instance) {
        instance->_offered = std::move(control);
        instance->_framesToLookForOffered = 0;
    }
}

void KeyboardFocus::Withdraw(const Node& control) {
    if (instance && instance->_offered.Get() == &control) {
        instance->_offered = {};
    }
}

void KeyboardFocus::StartOn(Handle<Node> control, Handle<Node> popup) {
    if (instance) {
        instance->_startOn = std::move(control);
        instance->_startWithin = std::move(popup);
        instance->_isStartInReach = false;
        instance->_startWaitedUntil = Time::UnscaledNow() + MostSecondsToStart;
        instance->_framesToLookForStart = 0;
    }
}

bool KeyboardFocus::TakeStart(bool isKey) {
    if (!_startWithin || !_startWithin->ActiveInHierarchy()) {
        _startOn = {};
        return false;
    }
    if (!isKey && --_framesToLookForStart > 0) {
        return false;
    }
    _framesToLookForStart = FramesBetweenFollows;
    const std::vector<ReachableControl> controls = Candidates();
    const auto start = std::ranges::find(controls, _startOn, &ReachableControl::node);
    if (start == controls.end()) {
        // Gone, or standing where the ring does not stop, as a press area over the whole screen; or, as a "No, thanks"
        // that was to show after a while, never come.
        if (_isStartInReach || PointerRouter::ReachDepth(*_startOn) || Time::UnscaledNow() > _startWaitedUntil) {
            _startOn = {};
        }
        _isStartInReach = false;
        return false;
    }
    _isStartInReach = true;
    if (!isKey && Input::LastDevice() == InputDevice::Pointer) {
        return false;
    }
    _startOn = {};
    _isStartInReach = false;
    _offered = {};
    _setAside = {};
    Focus(*start);
    return isKey;
}

void KeyboardFocus::TakeOffered() {
    if (!_offered || !_offered->ActiveInHierarchy()) {
        _offered = {};
        return;
    }
    // With no ring in sight, the next Tab or arrow lands on it.
    if (!_focused || --_framesToLookForOffered > 0) {
        return;
    }
    _framesToLookForOffered = FramesBetweenFollows;
    const std::vector<ReachableControl> controls = Candidates();
    if (const auto offered = std::ranges::find(controls, _offered, &ReachableControl::node);
        offered != controls.end()) {
        _offered = {};
        Focus(*offered);
    }
}

void KeyboardFocus::OnUpdate() {
    instance = *this;
    const Vector2 pointer = Input::PointerPosition();
    const bool pointerMoved = std::exchange(_pointer, pointer) != pointer;
    // The stick and the arrows that steered the match move no ring until they are let go: their repeats would run it
    // through the popup that the match's end brings.
    const bool isSteering = IsSteering && IsSteering();
    const std::optional<Way> stick = StickWay(isSteering);
    for (std::size_t arrow = 0; arrow < std::size(Arrows); ++arrow) {
        _steeringArrows[arrow] = Input::IsKeyHeld(Arrows[arrow]) && (isSteering || _steeringArrows[arrow]);
    }
    // A match played is a new start: the screens after it begin with no control in the ring, and Enter presses their
    // main action, not a control pressed before the match that happens to be there again, as a tab of the bar.
    if (isSteering) {
        _pressed.clear();
    }
    const bool isTab = Input::WasKeyTyped(Key::Tab) && !Input::IsKeyHeld(Key::Control);
    // A key typed in the frame that the pointer moved in was pressed on the ring that the player saw, all the more in
    // the long frames of a start: it is taken there, and a pointer that goes on moving takes the ring away after.
    const bool isRingKey =
        isTab || ArrowDirection().has_value() || Input::WasKeyPressed(Key::Enter) || Input::WasKeyPressed(Key::Space);
    if (Input::WasPointerPressed()) {
        Clear();
        return;
    }
    // A pointer that only moves takes the ring out of sight, and the next Tab or arrow goes on from where it stood
    // rather than from the screen's start: a hand on the mouse nudges it between keys.
    if (pointerMoved && _focused && !isRingKey) {
        const Handle<Node> stood = _focused;
        Clear();
        _setAside = stood;
        return;
    }
    const bool isForward = !Input::IsKeyHeld(Key::Shift);
    // A key of the keyboard, which takes the pad's keyboard away, goes to the field.
    if (Node* keyboard = Input::IsTextEntryActive() && Input::IsPadInUse() ? PadKeyboard::Showing() : nullptr) {
        _resting = {};
        UpdateOnKeyboard(*keyboard, stick ? stick : ArrowDirection());
        return;
    }
    // The field's own Enter, in the frame that it lets go of the focus, presses nothing more.
    const bool wasTyping = std::exchange(_wasTyping, Input::IsTextEntryActive()) || Input::IsTextEntryActive();
    if (Input::IsTextEntryActive()) {
        // A panel that opens with its field ready for typing stands over the control in the ring.
        const TextInput* field = TextInput::Focused();
        if (_resting || (_focused && (!field || &field->Owner() != _focused.Get()))) {
            Lose();
        }
        if (isTab) {
            Move(Way::Tab(isForward));
        }
        return;
    }
    // A control that went away with its page or popup takes the ring with it.
    if (!_focused && !_resting && _ring && _ring->Owner().ActiveSelf()) {
        Lose();
    }
    if (!_focused && !_pressed.empty() && !isSteering) {
        GiveBack();
    }
    if (_offered && !isSteering) {
        TakeOffered();
    }
    const auto way = isTab ? std::optional<Way>(Way::Tab(isForward)) : stick ? stick : ArrowDirection(_steeringArrows);
    // Space presses as Enter does, as on a desktop's buttons.
    const bool isPress = !wasTyping && (Input::WasKeyPressed(Key::Enter) || Input::WasKeyPressed(Key::Space));
    if (_startOn && !isSteering && TakeStart(way.has_value() || isPress)) {
        return;
    }
    if (way && !isSteering) {
        _afterScrolling.reset();
        const bool bringsTheRing = !_focused;
        Move(*way);
        // The arrow that brought the ring out put it on the screen's first control: held, it leaves it there until
        // it is let go, rather than run it off across the screen.
        if (bringsTheRing && !way->isTab && !stick) {
            HoldBack(way->direction);
        }
        return;
    }
    if (isPress && !_focused && StandsAside()) {
        PressWhereTheRingStood();
        return;
    }
    if (_focused && isPress) {
        Press();
        return;
    }
    if (_afterScrolling && --_framesToLookAgain <= 0) {
        MoveAfterScrolling(*std::exchange(_afterScrolling, std::nullopt));
        return;
    }
    if (_focused && (_framesGliding > 0 || --_framesToFollow <= 0)) {
        Follow();
    }
    if (!_focused) {
        Rest(isSteering);
    }
}

void KeyboardFocus::OnLateUpdate() {
    if (_resting && !_resting->ActiveInHierarchy()) {
        _resting = {};
        _framesToRest = 0;
        if (_ring) {
            _ring->Owner().SetActive(false);
        }
    }
}

void KeyboardFocus::PressWhereTheRingStood() {
    // The hand that nudged the mouse meant the control that it had chosen, not the screen's main action.
    const std::vector<ReachableControl> controls = Candidates();
    const auto stood = std::ranges::find(controls, _setAside, &ReachableControl::node);
    _setAside = {};
    if (stood != controls.end()) {
        Focus(*stood);
        Press();
    } else if (Node* main = Input::WasKeyPressed(Key::Enter) ? KeyShortcut::Taker(Key::Enter) : nullptr) {
        // Covered since, it gives way to what Enter presses in front.
        PressLikeATap(*main);
    }
}

void KeyboardFocus::Rest(bool isSteering) {
    const bool usesKeys = Input::LastDevice() != InputDevice::Pointer && !Input::IsTextEntryActive();
    Node* main = usesKeys && !isSteering ? KeyShortcut::Taker(Key::Enter) : nullptr;
    // What Enter presses shows as soon as it can be pressed, as a popup's button once the popup has come in; where
    // it stands is looked at again now and then.
    const bool isNewMain = std::exchange(_restTaker, Handle<Node>(main)).Get() != main;
    if (--_framesToRest > 0 && !isNewMain) {
        return;
    }
    // A popup that came by itself shows no ring on what Enter presses there: it starts on the way out.
    if (IsStartPending()) {
        if (std::exchange(_resting, {}) && _ring) {
            _ring->Owner().SetActive(false);
        }
        return;
    }
    // Out of sight after a nudge, the ring does not come back on another control than the one that it stood on.
    if (StandsAside()) {
        if (std::exchange(_resting, {}) && _ring) {
            _ring->Owner().SetActive(false);
        }
        return;
    }
    _framesToRest = FramesBetweenFollows;
    const std::optional<Rect> place = main ? RestingPlace(*main) : std::nullopt;
    if (!place) {
        if (std::exchange(_resting, {}) && _ring) {
            _ring->Owner().SetActive(false);
        }
        return;
    }
    // Words that pulse would make the ring tremble with them.
    const bool isSteady = _resting.Get() == main && Distance(place->Center(), _restingPlace.Center()) < RestingDrift &&
                          std::abs(place->width - _restingPlace.width) < RestingGrowth * _restingPlace.width &&
                          std::abs(place->height - _restingPlace.height) < RestingGrowth * _restingPlace.height;
    if (!isSteady) {
        _resting = *main;
        _restingPlace = *place;
        Show(*place);
    }
}

void KeyboardFocus::HoldBack(Vector2 direction) {
    for (std::size_t arrow = 0; arrow < std::size(Arrows); ++arrow) {
        if (ArrowWays[arrow] == direction) {
            _steeringArrows[arrow] = true;
        }
    }
}

std::optional<Way> KeyboardFocus::StickWay(bool isSteering) {
    const std::optional<Vector2> arrow = StickArrow(Input::Stick(), _stickArrow);
    const float now = Time::UnscaledNow();
    _isStickSteering = arrow && (isSteering || _isStickSteering);
    if (_isStickSteering) {
        _stickArrow = arrow;
        return std::nullopt;
    }
    if (arrow != _stickArrow) {
        _stickArrow = arrow;
        _stickRepeatAt = now + Input::PadRepeatDelaySeconds;
        return arrow ? std::optional<Way>(Way{*arrow}) : std::nullopt;
    }
    if (!arrow || now < _stickRepeatAt) {
        return std::nullopt;
    }
    _stickRepeatAt = now + Input::PadRepeatPeriodSeconds;
    return Way{*arrow};
}

void KeyboardFocus::UpdateOnKeyboard(Node& keyboard, std::optional<Way> way) {
    _wasTyping = true;
    if (!_focused || !_focused->IsWithin(keyboard)) {
        const std::vector<ReachableControl> keys = Candidates(&keyboard);
        const auto first = std::ranges::find(keys, PadKeyboard::FirstKey(),
                                             [](const ReachableControl& key) { return key.node.Get(); });
        if (first != keys.end()) {
            Focus(*first);
            // It follows the keyboard as it rises.
            _framesGliding = FramesToSettle;
        }
        return;
    }
    if (way) {
        Move(*way);
    } else if (Input::WasKeyPressed(Key::Enter)) {
        // A key types; it opens nothing that the ring should come back from.
        PressLikeATap(*_focused);
    } else if (_framesGliding > 0 || --_framesToFollow <= 0) {
        Follow();
    }
}

void KeyboardFocus::Move(Way way) {
    if (Slider* slider = way.isTab ? nullptr : SliderAlong(_focused, way.direction)) {
        Slide(*slider, way.direction);
        return;
    }
    const std::vector<ReachableControl> controls = Candidates();
    if (const auto offered =
            _offered && !_focused ? std::ranges::find(controls, _offered, &ReachableControl::node) : controls.end();
        offered != controls.end() && !TextInput::Focused()) {
        _offered = {};
        _setAside = {};
        Land(*offered, way);
        return;
    }
    if (TextInput* field = way.isTab ? TextInput::Focused() : nullptr) {
        // Tab ends the typing and keeps what was typed, as a press elsewhere does.
        _focused = field->Owner();
        field->Unfocus();
    }
    auto current = std::ranges::find(controls, _focused, &ReachableControl::node);
    if (current == controls.end() && _setAside) {
        current = std::ranges::find(controls, _setAside, &ReachableControl::node);
    }
    _setAside = {};
    // The ring that rests on what Enter presses shows where the keys are: an arrow or a Tab goes on from there, or an
    // arrow takes it up where nothing lies that way.
    const bool fromRest = current == controls.end() && _resting;
    if (fromRest) {
        current = std::ranges::find(controls, _resting, &ReachableControl::node);
    }
    // A page just opened is read from its start.
    if (std::exchange(_tabEntersPage, false) && way.isTab && way.IsForward()) {
        current = controls.end();
    }
    if (current == controls.end()) {
        const ReachableControl* first = First(controls, way);
        if (first) {
            Land(*first, way);
        } else {
            Clear();
        }
        return;
    }
    // Within a list, the ring goes through the whole of it before it leaves it.
    ScrollView* scroll = ScrollAlong(*current->node, way.direction);
    const ReachableControl* next = Next(controls, current->rect, current->node.Get(), way, scroll);
    if (!next && scroll && ScrollOn(*scroll, *current->node, way.direction)) {
        _afterScrolling = way;
        _framesToLookAgain = FramesToSettle;
        _framesGliding = FramesToSettle;
        return;
    }
    if (!next) {
        next = Next(controls, current->rect, current->node.Get(), way, nullptr);
    }
    if (!next && fromRest) {
        next = &*current;
    }
    if (next) {
        Land(*next, way);
    }
}

void KeyboardFocus::MoveAfterScrolling(Way way) {
    if (!_focused) {
        Clear();
        return;
    }
    const std::vector<ReachableControl> controls = Candidates();
    const auto current = std::ranges::find(controls, _focused, &ReachableControl::node);
    const bool isInSight = current != controls.end();
    const Rect from = isInSight ? current->rect : _shown;
    const ScrollView* scroll = ScrollAlong(*_focused, way.direction);
    const ReachableControl* next = Next(controls, from, _focused.Get(), way, scroll);
    if (!next && !isInSight) {
        // The list went on by more than the ring's control: the ring takes what now stands where it was.
        next = Nearest(controls, from.Center(), scroll);
    }
    if (!next && way.isTab) {
        next = Next(controls, from, _focused.Get(), way, nullptr);
    }
    if (next) {
        Land(*next, way);
    } else if (isInSight) {
        Show(RingPlace(*current));
    } else {
        Clear();
    }
}

void KeyboardFocus::Land(const ReachableControl& control, Way way) {
    _tabEntersPage = false;
    Focus(control);
    // Tab into a text field starts the typing there, as on a desktop.
    if (const auto field = control.node->Get<TextInput>(); way.isTab && field && field->CanInteract()) {
        field->Focus();
    }
}

void KeyboardFocus::Press() {
    // A tap on a slider's middle would throw its value there: the arrows move it instead.
    if (const auto slider = _focused->Get<Slider>(); slider && slider->CanInteract()) {
        return;
    }
    std::erase_if(_pressed, [this](const Handle<Node>& pressed) { return !pressed || pressed == _focused; });
    if (_pressed.size() == MostPressed) {
        _pressed.erase(_pressed.begin());
    }
    _pressed.push_back(_focused);
    const auto selectable = _focused->Get<Selectable>();
    _tabEntersPage = _focused->Get<OpensPage>() && (!selectable || selectable->CanInteract());
    PressLikeATap(*_focused);
    // What the press brings in front, as the card that a popup hands over to, takes the keys from then on: the ring
    // looks every frame meanwhile, to leave at once a control that it hides rather than stand over it.
    _framesGliding = FramesToSettle;
}

void KeyboardFocus::Focus(const ReachableControl& control) {
    _focused = control.node;
    _resting = {};
    _framesToGiveBack = 0;
    _shown = control.rect;
    Show(RingPlace(control));
    _framesToFollow = FramesBetweenFollows;
    if (Reveal(control)) {
        _framesGliding = FramesToSettle;
    }
}

void KeyboardFocus::Follow() {
    _framesToFollow = FramesBetweenFollows;
    _framesGliding = std::max(_framesGliding - 1, 0);
    const std::vector<ReachableControl> controls = Candidates();
    const auto current = std::ranges::find(controls, _focused, &ReachableControl::node);
    if (current != controls.end()) {
        _shown = current->rect;
        Show(RingPlace(*current));
    } else if (_afterScrolling) {
        // Out of sight while the list glides on; it is looked for again when it rests.
        _ring->Owner().SetActive(false);
    } else {
        Lose();
    }
}

void KeyboardFocus::Clear() {
    Lose();
    _setAside = {};
    _tabEntersPage = false;
    _pressed.clear();
    _framesToGiveBack = 0;
}

void KeyboardFocus::Lose() {
    _focused = {};
    _resting = {};
    _framesToRest = 0;
    _afterScrolling.reset();
    _framesGliding = 0;
    if (_ring) {
        _ring->Owner().SetActive(false);
    }
    _framesToGiveBack = FramesBetweenFollows;
}

void KeyboardFocus::GiveBack() {
    if (--_framesToGiveBack > 0) {
        return;
    }
    _framesToGiveBack = FramesBetweenFollows;
    std::erase_if(_pressed, [](const Handle<Node>& pressed) { return !pressed; });
    if (_pressed.empty()) {
        return;
    }
    const std::vector<ReachableControl> controls = Candidates();
    for (auto pressed = _pressed.rbegin(); pressed != _pressed.rend(); ++pressed) {
        const auto opener = std::ranges::find(controls, *pressed, &ReachableControl::node);
        if (opener != controls.end()) {
            // What Enter pressed after it went with the popup.
            _pressed.erase(pressed.base(), _pressed.end());
            Focus(*opener);
            return;
        }
    }
}

void KeyboardFocus::Show(Rect rect) const {
    const float scale = Canvas::Above(_ring->Owner()) ? Canvas::Above(_ring->Owner())->ScaleFactor() : 1.f;
    const Vector2 margin{RingMargin};
    // A control at the edge of the screen, as the bar's end tabs, has the ring drawn over its own edge there rather
    // than cut off by the screen's.
    const Vector2 min = glm::max(rect.Min() - margin, Vector2{0.f});
    const Vector2 max = glm::max(glm::min(rect.Max() + margin, Screen::Size()), min);
    _ring->SetAnchoredPosition(min / scale);
    _ring->SetSizeDelta((max - min) / scale);
    _ring->Owner().SetActive(true);
}

} // namespace Corvel::Kit
