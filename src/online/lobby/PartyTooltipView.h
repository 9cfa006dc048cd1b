#pragma once

#include "backend/services/game/GrpcCorvelFriendsClient.h"
#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "engine/canvas/Anchor.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class AbstractHapticController;
class AudioManager;
class Button;
class FriendsService;
class Graphic;
class Label;
class PartyModeService;
class PlayerAvatar;
class RoomInviteService;
class UIController;

enum class TooltipDisplayState : std::uint8_t { None = 0, Hidden = 1, TrophyBoost = 2, Invite = 3, Player = 4 };

/// A bubble on the host's lobby that suggests the friend to invite next, and invites them with one tap. Without such
/// a friend it opens the friends list, or tells of the trophies that playing with friends brings.
class PartyTooltipView final : public AsyncBehaviour, public IPressHandler, public IHoverHandler {
public:
    static constexpr float ShowSeconds = 0.25f;
    static constexpr float TapHideSeconds = 0.2f;
    /// The bubble's face, without its tail.
    static constexpr float BubbleWidth = 560.f;
    static constexpr float BubbleHeight = 180.f;

    /// The tail stands out of the bubble's `tailSide`, at what lies `tailOffset` along that side from its middle:
    /// to the right along the bottom, upwards along the left.
    static Ref<PartyTooltipView> Build(Node& parent, Anchor tailSide = Anchor::Bottom, float tailOffset = 0.f);

    /// Behind the bubble; disabled while the bubble is pressed.
    Handle<Button> ParentButton;
    Color PressedColor{0.8f, 0.8f, 0.8f, 1.f};

    void Show();
    void Hide();
    void HideImmediate();
    bool IsLobbyFull() const;
    bool IsTapHiding() const { return _tapHideTween.IsActive(); }

    /// The friend that the bubble would suggest now, with the counts of games played together.
    std::optional<Backend::Friend> ChooseFriend(const std::map<std::string, int>& gamesPlayed) const;

    TooltipDisplayState DisplayState() const { return _currentDisplayState; }
    void OnClick();

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Refresh() { Show(); }
    void OnFriendPresence(const Backend::Friend& /*entry*/) { Show(); }
    TooltipDisplayState ResolveDisplayState() const;
    void ApplyState(TooltipDisplayState state);
    void SetPressed(bool pressed);
    std::optional<Backend::Friend> BestIn(const std::vector<Backend::Friend>& friends, bool allowPlaying,
                                          const std::map<std::string, int>& gamesPlayed) const;

    Handle<Button> _button;
    Handle<Node> _bubble;
    Handle<Node> _inviteContainer;
    Handle<Node> _playerContainer;
    Handle<Label> _playerName;
    Handle<PlayerAvatar> _playerAvatar;
    Handle<Node> _onlineStatusBadge;
    std::vector<Handle<Graphic>> _darkenOnPointerDown;
    Handle<Node> _normalRoot;
    Handle<Node> _trophyBoostRoot;
    std::string _tapSound = "Tap";

    std::optional<Backend::Friend> _currentFriendData;
    TooltipDisplayState _currentDisplayState = TooltipDisplayState::None;
    std::string _currentDisplayFriendId;
    Tween _tapHideTween;
    Tween _scaleTween;
    bool _isPressed = false;

    CachedService<FriendsService> _friends;
    CachedService<RoomInviteService> _invites;
    CachedService<PartyModeService> _party;
    CachedService<UIController> _ui;
    CachedService<AbstractHapticController> _haptics;
    CachedService<AudioManager> _audio;
};

} // namespace Corvel
