#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "online/lobby/pedestals/PartyPlayerState.h"

#include <string>

namespace Corvel {

class Label;

/// The label above a pedestal: the player's name with a ready or not-ready mark, or a status line for a free one.
class PartyPlayerInfoView final : public Component {
public:
    static constexpr const char* SearchTerm = "Multiplayer/pa_search";
    static constexpr const char* PendingTerm = "Multiplayer/pa_pending";

    static Ref<PartyPlayerInfoView> Build(Node& parent);

    void SetState(PartyPlayerState state);
    void SetEnabled(bool isEnabled, bool instant);
    void SetData(const std::string& playerName);
    /// The local player's own name: "You", in the language of the moment, until they choose a name of their own.
    void SetOwnName(std::string seenByOthers);

    PartyPlayerState CurrentState() const { return _currentState; }

private:
    void OnDisable() override;
    void Pulse(float peak);
    void StartLoadingSpin();
    void StopLoadingSpin();

    Handle<Node> _checkmarkContainer;
    Handle<Node> _readyMark;
    Handle<Node> _unreadyMark;
    Handle<Node> _loadingIcon;
    Handle<Label> _playerName;
    Handle<Label> _statusText;
    PartyPlayerState _currentState = PartyPlayerState::Default;
    Tween _loadingSpinTween;
    Tween _scaleTween;
    Tween _pulseTween;
};

} // namespace Corvel
