/*
 * Answers taps on a lobby pedestal and runs the bubble through which the host removes another
 * player. A press stores its position and the click that follows is measured against it. A tap on
 * the main pedestal starts a skin change, while a tap on another goes through the host, assignment
 * and kickable checks before the bubble is shown. The handler passes the bubble a user id, and the
 * bubble keeps its own copy until its button is pressed. Losing the host role or the assigned
 * player closes the bubble at once.
 */
#include "online/lobby/pedestals/PedestalClickHandler.h"

#include "appservices/haptics/AbstractHapticController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/party/PartySkinChangeHelper.h"
#include "online/rooms/RoomClient.h"
#include "ui/kit/Kit.h"

#include <algorithm>

namespace Corvel {

using namespace Kit;

namespace {

constexpr float ShowSeconds = 0.2f;
constexpr float HideSeconds = 0.15f;

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

} // namespace

Ref<PedestalKickTooltip> PedestalKickTooltip::Build(Node& parent) {
    Draft root(parent, "KickTooltip");
    auto& tooltip = Place(*root).Size(300.f, 170.f).Add<PedestalKickTooltip>();
    const auto bubble = Panel(root).Fill().Named("Bubble");
    tooltip._tooltipRect = bubble.GetRect();
    const auto kick = TextButton(bubble, "Kick", "Multiplayer/pa_kick", Tones::Danger, ButtonSize::Small)
                          .WithIcon("exit")
                          .Size(250.f, 120.f)
                          .On(Anchor::Center);
    tooltip._kickButton = kick;
    return root.Wake(tooltip);
}

// The bubble starts switched off, so nothing is seen of it until Show turns the node on.
void PedestalKickTooltip::OnWake() {
    Owner().SetActive(false);
}

void PedestalKickTooltip::OnEnable() {
    if (_kickButton) {
        _kickButton->Clicked.Subscribe(this, &PedestalKickTooltip::OnKickClicked);
    }
}

void PedestalKickTooltip::OnDisable() {
    if (_kickButton) {
        _kickButton->Clicked.Unsubscribe(this, &PedestalKickTooltip::OnKickClicked);
    }
}

void PedestalKickTooltip::Show(const std::string& userId) {
    _targetUserId = userId;
    _isVisible = true;
    // Any shrink left running by Hide is dropped first, because two tweens would otherwise pull
    // the same scale in opposite directions.
    _scale.Kill();
    Owner().SetActive(true);
    Owner().SetLocalScale(Vector3(0.f));
    _scale = Tween::Scale(Owner(), 1.f, ShowSeconds).Ease(Ease::OutBack).Unscaled();
}

void PedestalKickTooltip::Hide() {
    // The flag falls when the shrink begins, not when it ends, so IsVisible is already false
    // during the animation and a second Hide returns here without restarting it.
    if (!std::exchange(_isVisible, false)) {
        return;
    }
    _scale.Kill();
    _scale = Tween::Scale(Owner(), 0.f, HideSeconds).Ease(Ease::InBack).Unscaled().OnComplete(this, [this] {
        Owner().SetActive(false);
    });
}

void PedestalKickTooltip::HideImmediate() {
    if (!std::exchange(_isVisible, false)) {
        return;
    }
    _scale.Kill();
    Owner().SetLocalScale(Vector3(0.f));
    Owner().SetActive(false);
}

// A press outside the bubble dismisses it. The pointer is converted into the bubble's local space
// because its rectangle is expressed there, and a missing canvas or a failed conversion counts as
// outside.
void PedestalKickTooltip::OnUpdate() {
    if (!_isVisible || !Input::WasPointerPressed() || !_tooltipRect) {
        return;
    }
    const auto canvas = Owner().GetInParent<Canvas>();
    const auto local = canvas ? canvas->ScreenToLocal(_tooltipRect->Owner(), Input::PointerPosition()) : std::nullopt;
    if (!local || !_tooltipRect->GetRect().Contains(*local)) {
        Hide();
    }
}

void PedestalKickTooltip::OnKickClicked() {
    if (!_targetUserId.empty() && _party.TryGet()) {
        _party->KickPlayer(_targetUserId);
    }
    Hide();
}

void PedestalClickHandler::SetHostMode(bool isHost) {
    _isHostMode = isHost;
    if (!isHost && KickTooltip) {
        KickTooltip->HideImmediate();
    }
}

void PedestalClickHandler::SetAssignedUserId(const std::string& userId) {
    _assignedUserId = userId;
    if (userId.empty() && KickTooltip) {
        KickTooltip->HideImmediate();
    }
}

void PedestalClickHandler::OnPointerDown(PointerEvent& event) {
    _downPos = event.position;
}

void PedestalClickHandler::OnPointerClick(PointerEvent& event) {
    const Vector2 moved = event.position - _downPos;
    // DragThreshold is a squared length, which spares a square root. With 100, a move of (6, 8)
    // gives 36 + 64 = 100 and is still a tap, while (8, 8) gives 128 and is dropped.
    if (event.isDragging || glm::dot(moved, moved) > DragThreshold) {
        return;
    }
    if (_party.TryGet() && _party->InteractionsBlocked()) {
        return;
    }
    // This branch comes before the host checks, so one's own pedestal needs neither host mode nor
    // an assigned user id.
    if (_isMainPedestal) {
        if (_haptics.TryGet()) {
            _haptics->Play(HapticGroups::UiDefaultClick, LegacyHapticGroups::Light);
        }
        PartySkinChangeHelper::InitiateSkinChange();
        return;
    }
    // The party check belongs here because IsAssignedPlayerKickable uses _party without testing it
    // again.
    if (!_isHostMode || !KickTooltip || _assignedUserId.empty() || !_party.TryGet()) {
        return;
    }
    if (IsAssignedPlayerKickable()) {
        KickTooltip->Show(_assignedUserId);
    }
}

/// A player in the room now, or one the party waits for while those may be kicked.
bool PedestalClickHandler::IsAssignedPlayerKickable() const {
    const RoomClient* client = _rooms.TryGet() ? _rooms->Client().Get() : nullptr;
    const RoomState* room = client && client->InRoom() ? client->CurrentRoom() : nullptr;
    if (room) {
        for (const auto& [actor, player] : room->Players) {
            // An inactive entry does not count as present; such a player can only qualify through
            // the expected players below.
            if (player.UserId == _assignedUserId && !player.IsInactive) {
                return true;
            }
        }
    }
    return Contains(_party->ExpectedReturningPlayers(), _assignedUserId) && _party->CanKickExpectedPlayers();
}

} // namespace Corvel
