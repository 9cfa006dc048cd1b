#pragma once

#include "core/services/CachedService.h"
#include "engine/canvas/input/PointerEvent.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Corvel {

class AbstractHapticController;
class Button;
class MultiplayerRoomService;
class PartyModeService;
class RectTransform;

/// A small bubble over another player's pedestal, whose button removes that player from the party.
class PedestalKickTooltip final : public Component {
public:
    static Ref<PedestalKickTooltip> Build(Node& parent);

    void Show(const std::string& userId);
    void Hide();
    void HideImmediate();
    bool IsVisible() const { return _isVisible; }
    const std::string& TargetUserId() const { return _targetUserId; }
    void OnKickClicked();

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    CachedService<PartyModeService> _party;
    Handle<Button> _kickButton;
    Handle<RectTransform> _tooltipRect;
    std::string _targetUserId;
    bool _isVisible = false;
    Tween _scale;
};

/// Taps on a pedestal: one's own starts a change of skin; the host's tap on another player's offers to kick them. A
/// press that moved more than a few pixels was a scroll, not a tap.
class PedestalClickHandler final : public Component, public IPressHandler {
public:
    /// Compared with the squared distance in window pixels.
    float DragThreshold = 100.f;
    Handle<PedestalKickTooltip> KickTooltip;

    void SetAsMain() { _isMainPedestal = true; }
    void SetHostMode(bool isHost);
    void SetAssignedUserId(const std::string& userId);
    void ClearAssignedUserId() { SetAssignedUserId({}); }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;

private:
    bool IsAssignedPlayerKickable() const;

    CachedService<MultiplayerRoomService> _rooms;
    CachedService<PartyModeService> _party;
    CachedService<AbstractHapticController> _haptics;
    Vector2 _downPos{0.f};
    bool _isMainPedestal = false;
    bool _isHostMode = false;
    std::string _assignedUserId;
};

} // namespace Corvel
