#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

#include <bitset>
#include <functional>
#include <optional>
#include <vector>

namespace Corvel {
class Image;
class RectTransform;
struct ReachableControl;
} // namespace Corvel

namespace Corvel::Kit {

/// A step of the keys' ring: by an arrow, or by Tab forward or back in reading order, which scrolls a list down or up.
struct Way {
    Vector2 direction;
    bool isTab = false;

    static Way Tab(bool forward) { return {{0.f, forward ? -1.f : 1.f}, true}; }
    bool IsForward() const { return direction.y < 0.f; }
};

/// Marks a control that a larger one around it answers for, as a locked card answers for its lock: the ring stops at
/// the one around it alone. Switched off, it lets the ring stop there again.
class RingPassesOver final : public Component {};

/// On a control that covers the screen, a press anywhere: the words that say what the press does ("Tap to continue"),
/// around which the ring shows it. Of several, the first that shows.
class RingAround final : public Component {
public:
    std::vector<Handle<Node>> words;
};

/// Marks a bar that stands around every page, as the navigation bar and the balances over it: Tab reaches its
/// controls after those of the page.
class ReadAfterPage final : public Component {};

/// Marks a control whose press opens a page, as a tab of the navigation bar: the first Tab after the press goes to the
/// page's first control, as on any page just opened, while the ring stays on the control until then.
class OpensPage final : public Component {};

/// Lets the keys and a pad reach every control that a finger can: the arrows (a pad's D-pad) move a ring from control
/// to control, nearest first in that direction, and Enter (a pad's A) presses the one in the ring. In a list that
/// scrolls, the arrows scroll it on to the controls beyond its edge and page through pages; on a slider, they move its
/// value. Tab and Shift+Tab step it forward and back in reading order, into a text field for typing and out of it
/// again. When a popup that a press opened goes, the ring goes back to the control that opened it; a match played
/// forgets those, so that the screens after it start afresh. While no control is in the ring and the keys or a pad
/// were used last, the ring rests on the screen's main action to show where the keys are, and an arrow goes on from
/// there; with no ring showing, the first arrow puts it on that action, and holding it keeps it there. The pointer
/// takes the ring away again: a click for good, a move only out of sight, so that the next Tab or arrow goes on from
/// where it stood. A key typed in the frame that the pointer moved in is taken where the ring stood. Where the arrows
/// steer, on the screen of a match, it stands aside. A pad's stick moves it as the cross does, once it leans well over.
/// While the pad's keyboard shows on the screen, the ring keeps to its keys.
class KeyboardFocus final : public Component {
public:
    /// Over every canvas, beside `parent`'s.
    static KeyboardFocus& Build(Node& parent);
    /// The ring built last, while it lives; or null.
    static KeyboardFocus* Current();

    /// While the ring is on a control, Enter is its alone.
    static bool HoldsEnter();
    /// The control in the ring, or null.
    static Handle<Node> Focused();
    /// The bar's own keys turned to another page: the ring leaves the control that it was on, and forgets the tab that
    /// Enter pressed, to rest on the new page, whose first control the next Tab goes to.
    static void PageTurned();
    /// A control that has just come in front of the screen, as a banner's answer: a ring that the keys hold on the
    /// screen beneath goes to it once it can be reached, and the first Tab or arrow with no ring out lands on it.
    /// Until `Withdraw`, or until the ring has been there.
    static void Offer(Handle<Node> control);
    static void Withdraw(const Node& control);
    /// The way out of a popup that came by itself: the ring starts there, rather than on what Enter presses, once it
    /// can be reached. Where the keys were used last it shows there at once; else the first Tab, arrow or Enter puts
    /// it there, and that Enter presses nothing. Until the ring has been there, or `popup` has gone.
    static void StartOn(Handle<Node> control, Handle<Node> popup);

    /// Whether the arrows steer now; they then move no ring.
    std::function<bool()> IsSteering;

private:
    void OnUpdate() override;
    /// What the ring rests on may go in the frame's updates, as the bonus round's skip once its opening has played:
    /// the ring goes with it before the frame is drawn, rather than stand around nothing until its next look.
    void OnLateUpdate() override;
    void OnDisable() override { Clear(); }

    /// The arrow that way moves no ring until it is let go.
    void HoldBack(Vector2 direction);
    /// The arrow that the pad's stick leans to, when it has just leant over or repeats.
    std::optional<Way> StickWay(bool isSteering);
    /// Over the pad's keyboard, while it shows, in the place of the field's typing.
    void UpdateOnKeyboard(Node& keyboard, std::optional<Way> way);
    /// From the text field being typed in, for Tab, where one is.
    void Move(Way way);
    /// Looks again, once a list that the ring scrolled has come to rest.
    void MoveAfterScrolling(Way way);
    void Land(const ReachableControl& control, Way way);
    void Press();
    /// Enter or Space after a nudge of the pointer hid the ring.
    void PressWhereTheRingStood();
    /// A nudge of the pointer hid the ring, whose control still shows.
    bool StandsAside() const;
    void Focus(const ReachableControl& control);
    void Clear();
    /// The control in the ring went away, with its popup or page.
    void Lose();
    /// Takes the ring to the control offered, when it can be reached and the keys hold a ring.
    void TakeOffered();
    /// A popup that came by itself still waits for the ring to start on its way out.
    bool IsStartPending() const;
    /// Takes the ring to the way out that it starts on, when that can be reached and the keys were used last or
    /// `isKey` was typed now; true when it did.
    bool TakeStart(bool isKey);
    /// While no control is in the ring and the keys or a pad were used last, the ring shows what Enter presses.
    void Rest(bool isSteering);
    /// While the ring stands nowhere, it goes back to the last control that Enter pressed once that can be reached
    /// again, as when the popup that it opened has gone.
    void GiveBack();
    void Show(Rect rect) const;
    /// Follows a control that moves, or lets go of one that can no longer be reached.
    void Follow();

    Handle<Node> _focused;
    /// Where the ring stood when the pointer moved it out of sight, for the next Tab or arrow to go on from.
    Handle<Node> _setAside;
    /// What the ring shows while it rests, for want of a control in it.
    Handle<Node> _resting;
    /// Offered to the ring, until it has been there.
    Handle<Node> _offered;
    int _framesToLookForOffered = 0;
    /// Where the ring starts, until it has been there, and the popup that it leads out of.
    Handle<Node> _startOn;
    Handle<Node> _startWithin;
    /// It could be reached at the last look.
    bool _isStartInReach = false;
    /// Until when, in unscaled seconds, it is waited for while it cannot be reached.
    float _startWaitedUntil = 0.f;
    int _framesToLookForStart = 0;
    Rect _restingPlace;
    int _framesToRest = 0;
    /// What Enter pressed at the last look, to look again at once when that changes.
    Handle<Node> _restTaker;
    /// Enter pressed a control that opens a page: the next Tab goes into it.
    bool _tabEntersPage = false;
    /// Where the control in the ring showed last, in case a scroll takes it out of sight.
    Rect _shown;
    Handle<RectTransform> _ring;
    Vector2 _pointer{0.f};
    int _framesToFollow = 0;
    /// While a list glides, the ring follows every frame.
    int _framesGliding = 0;
    std::optional<Way> _afterScrolling;
    /// The controls that Enter pressed, last at the back: one of them opened the popup that shows.
    std::vector<Handle<Node>> _pressed;
    int _framesToGiveBack = 0;
    bool _wasTyping = false;
    /// The arrow that the stick leans to, and when it repeats, in unscaled seconds.
    std::optional<Vector2> _stickArrow;
    float _stickRepeatAt = 0.f;
    /// Since it steered, until it comes back.
    bool _isStickSteering = false;
    /// The arrows held down since they steered, or brought the ring out, until they are let go: left, right, up,
    /// down.
    std::bitset<4> _steeringArrows;
    int _framesToLookAgain = 0;
};

} // namespace Corvel::Kit
