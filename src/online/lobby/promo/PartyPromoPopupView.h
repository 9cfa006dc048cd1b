/*
 * Declares one view with two ways in, Open for the promotion and OpenRvLock for the lock, over the
 * same carousel, description and close controls. Build makes the nodes and fills the private
 * handles, so a view is usable only when it comes from there. The mode, the auto-scroll source and
 * the lock's completion source are kept as members that the handlers share.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/async/Task.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace Corvel {

// Forward declarations are enough because the members hold these types through Handle or
// CachedService; a source file that calls into one needs its header.
class Button;
class CanvasGroup;
class FriendInvitePopupController;
class Label;
class PageSnap;
class PointerStateRelay;
class QuorvinTallixWrapper;
class RvIconView;

/// Shows party mode on a carousel of three slides. As a promotion its button invites friends; as a lock it plays a
/// video that unlocks party mode, and closing it leaves the lobby.
class PartyPromoPopupView final : public AsyncBehaviour {
public:
    static constexpr const char* RvUnlockedKey = "PartyPromoRvUnlocked";
    static constexpr const char* AddFriendsTermKey = "Multiplayer/fl_add_cta";
    static constexpr const char* UnlockTermKey = "Unlock";
    // The index ties three lists together: these keys, SlideFallbacks and the pages that the
    // layout builds. Index 1 is "Play together!" on the page with the gamepad, so a new or moved
    // slide has to change in all three.
    static constexpr std::array<const char*, 3> SlideTermKeys{
        "Multiplayer/pa_get together", "Multiplayer/pa_play_together", "Multiplayer/pa_win_together"};
    static constexpr std::array<const char*, 3> SlideFallbacks{"Team together!", "Play together!", "Win together!"};

    static Ref<PartyPromoPopupView> Build(Node& parent);

    /// Raised when the promotion is dismissed.
    Event<> Closed;
    float AutoScrollInterval = 3.f;

    void Open(bool requireAddFriendsBeforeDismiss, Handle<Node> partyScreenCloseBackgroundRoot);
    void OpenRvLock(std::function<void()> onUnlocked, std::function<void()> onClosed,
                    Handle<Node> partyScreenCloseBackgroundRoot);
    /// True at once when no lock is open.
    Task<bool> WaitForRvLockResult();
    void Close();
    void CloseImmediate();
    void SetRvIconEnabled(bool isEnabled);

    void OnClosePressed();
    void OnAddFriendsPressed();
    void OnRvUnlockPressed();
    void OnRvUnlockRawTap();
    void OnRvCompleted(bool success);
    void OnPanelCentered(int centred, int previous);

    bool IsShown() const;
    bool IsRvLockMode() const { return _rvLockMode; }
    // The source's presence is the state, so stopping the scroll has to empty the optional;
    // cancelling alone would still read as scrolling.
    bool IsAutoScrolling() const { return _autoScrollCts.has_value(); }
    const Handle<Label>& SlideDescription() const { return _slideDescriptionText; }
    const Handle<PageSnap>& Carousel() const { return _scrollSnap; }
    const Handle<Node>& CloseButton() const { return _closeButton; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void CommonOpen(bool requireAddFriendsBeforeDismiss, Handle<Node> partyScreenCloseBackgroundRoot);
    void UpdateSlideDescription(int index);
    void TryStartAutoScroll();
    void StopAutoScroll();
    Task<> AutoScrollAsync(CancellationToken token);
    void SubscribeCarousel();
    void UnsubscribeCarousel();
    void ResolveLock(bool value);
    void RestoreCloseBackground();

    // Spans the whole view, dimmer included, and is the group that Build switches off; _popup is
    // only the box inside it.
    Handle<CanvasGroup> _content;
    Handle<CanvasGroup> _popup;
    Handle<PageSnap> _scrollSnap;
    Handle<PointerStateRelay> _scrollPointerRelay;
    Handle<Label> _slideDescriptionText;
    Handle<Label> _ctaLabel;
    // Shares its place, its width and the Enter key with _rvUnlockButton, so a mode that shows one
    // has to hide the other.
    Handle<Button> _addFriendsButton;
    Handle<Button> _rvUnlockButton;
    Handle<Label> _unlockLabel;
    // The same cross as _closeClick, held as a node here and as a button there.
    Handle<Node> _closeButton;
    Handle<Button> _closeClick;
    Handle<Button> _backgroundButton;
    Handle<FriendInvitePopupController> _invitePopup;
    Handle<RvIconView> _rvIconView;
    CachedService<QuorvinTallixWrapper> _quorvinTallixWrapper;

    std::optional<CancellationSource> _autoScrollCts;
    bool _allowDismissViaCloseAndBackground = true;
    bool _rvLockMode = false;
    bool _rvInProgress = false;
    bool _subscribedToCarousel = false;
    std::function<void()> _rvUnlocked;
    std::function<void()> _rvLockClosed;
    std::optional<CompletionSource<bool>> _rvLockCompletion;
    Handle<Node> _partyScreenCloseBackgroundRoot;
    Tween _show;
};

} // namespace Corvel
