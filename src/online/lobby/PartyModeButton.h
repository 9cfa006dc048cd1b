#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Corvel {

class Button;
class FriendsService;
class Label;
class NakamaService;
class PartyLeaderboardService;
class PartyModeService;
class ToastController;
class TweenAnimation;
enum class GameMode : std::uint8_t;

/// The home screen's way into a party. It shows while party mode is open to the player, carries a dot until the
/// player has been in a party once, and shows the party trophies once there are any.
class PartyModeButton final : public Component {
public:
    static constexpr const char* IndicatorSeenKey = "PartyIndicatorSeen";
    static constexpr const char* ServerUnavailableTerm = "Multiplayer/pa_server_unavailable";
    static constexpr const char* ServerUnavailableFallback = "Servers are busy! Try again.";

    static Ref<PartyModeButton> Build(Node& parent);

    /// Raised when the button appears, and when it goes.
    Event<> Unlocked;
    Event<> Locked;
    static Event<>& IndicatorSeenChanged();

    static bool IsPartyButtonVisible();
    /// Once the player has opened or joined a party.
    static void MarkIndicatorAsSeen();

    void UpdateButtonState();
    void OnClick();

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnGameFinished(GameMode /*mode*/) { UpdateButtonState(); }
    void OnIndicatorSeenChanged();

    Handle<Node> _root;
    Handle<Button> _button;
    Handle<Node> _indicator;
    Handle<Node> _trophies;
    Handle<Label> _trophyCount;
    /// Shows the trophy count; the button only ever jumps to either end of it.
    Handle<TweenAnimation> _revealTrophiesAnimation;
    CachedService<NakamaService> _nakamaService;
    CachedService<FriendsService> _friendsService;
    CachedService<PartyModeService> _partyModeService;
    CachedService<PartyLeaderboardService> _partyLeaderboardService;
    CachedService<ToastController> _toastController;
    bool _isStarted = false;
};

/// Party mode's button while it is still locked: a tap says how to unlock it.
class LockedPartyModeButton final : public Component {
public:
    static constexpr const char* CountriesToastKey = "Chapters/fta_level_desc";
    static constexpr const char* GamesToastKey = "Chapters/fta_games_desc";
    static constexpr const char* SessionsToastKey = "NavBarLockedDesc_Soon";
    static constexpr const char* PlayMoreToastKey = "CharacterPowers/cp_navbar_toast";

    void OnClick();

private:
    void OnStart() override;
    void OnDestroy() override;

    Handle<Button> _button;
};

} // namespace Corvel
