/*
 * Keeps the lobby's pedestals in step with the room, the party and the player's own profile.
 * UpdatePedestals does most of it: it reads the room's players and the party's lists, frees what
 * is stale, places those who belong, and ends with a sweep of waiting pedestals whose reason has
 * gone. The Assign methods place one user or bot at a time, and the clearing methods undo them. A
 * pedestal's user id, state and bot flag are the shared record: lookups, sweeps and the delayed
 * bot step all decide by them, so they must be set together. Loops that start at index 1 leave the
 * first pedestal alone.
 */
#include "online/lobby/PartyScreenView.h"

#include "core/logging/VandorLogger.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "online/lobby/pedestals/PartyLayoutManager.h"
#include "online/lobby/pedestals/PartyPedestal.h"
#include "online/lobby/pedestals/PartyPlayerInfoView.h"
#include "online/lobby/pedestals/PedestalClickHandler.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/party/PartyRoomCoordinator.h"
#include "online/rooms/RoomClient.h"
#include "online/simulation/model/RuntimeConfig.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/friends/FriendsService.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/SkinInfo.h"

#include <fmt/format.h>

#include <algorithm>

// Who stands on which pedestal of the lobby.

namespace Corvel {

namespace {

// How long a bot stands as Joined before AssignPedestalForBot turns it Ready, counted in scaled
// game time.
constexpr float BotReadySeconds = 0.75f;

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

/// A friend's display name and avatar, when the user is a friend.
struct FriendLook {
    std::string Name;
    std::optional<SkinInfo> Avatar;
};

// Gives nothing when the friends service is absent, the user is no friend, or the entry has no
// player data. A friend without a display name still gives a look, with an empty name, so callers
// must not take a result as proof of a name.
std::optional<FriendLook> LookOfFriend(const FriendsService* friends, const std::string& userId) {
    const Backend::Friend* entry = friends ? friends->GetFriend(userId) : nullptr;
    if (!entry || !entry->Player) {
        return std::nullopt;
    }
    return FriendLook{entry->Player->DisplayName.value_or(""), SkinInfo::TryGet(entry->Player->AvatarId)};
}

/// The player's own pedestal calls them as the match's ranking does, and follows a change of language.
void ShowOwnName(PartyPedestal& pedestal, const Backend::PlayerData* player) {
    // The info view is optional, and a null player sets an empty name.
    if (const auto& info = pedestal.InfoView()) {
        info->SetOwnName(player ? player->DisplayName.value_or("") : "");
    }
}

const char* BooleanText(bool value) {
    return value ? "True" : "False";
}

} // namespace

// Looks in a fixed order: the user's own pedestal, then a free one, then the first bot's. The own
// one comes first so that a repeated call refreshes it and does not seat the user twice. The
// handle is empty when neither of these exists. A bot's pedestal comes back with its flag still
// set, which is why ShowMemberOnPedestal and AssignPedestalForBetweenGamesPlayer clear IsBot
// before they fill it.
Handle<PartyPedestal> PartyScreenView::FindPedestalForMember(const std::string& userId) const {
    if (auto pedestal = _layoutManager->GetPedestalByUserId(userId)) {
        return pedestal;
    }
    if (auto pedestal = _layoutManager->GetAvailablePedestal()) {
        return pedestal;
    }
    for (const auto& pedestal : _layoutManager->Pedestals()) {
        if (pedestal->IsBot) {
            return pedestal;
        }
    }
    return {};
}

// The order of the passes matters: inactive players give up their pedestals first, so that the
// active, coming and awaited ones placed after them can use the space. Without a current room or a
// party service nothing is touched, and the pedestals keep what they show.
void PartyScreenView::UpdatePedestals() {
    const RoomClient* client = _rooms.TryGet() ? _rooms->Client().Get() : nullptr;
    if (!client || !client->InRoom() || !client->CurrentRoom() || !_party.TryGet()) {
        return;
    }
    const RoomState& room = *client->CurrentRoom();
    for (const auto& [actor, player] : room.Players) {
        if (!player.IsInactive) {
            continue;
        }
        // A BetweenGames pedestal survives this pass, since the last loop judges it by the awaited
        // list. One in another state is reset, and if its user is awaited, the later pass places
        // him again as BetweenGames within the same call.
        const auto pedestal = _layoutManager->GetPedestalByUserId(player.UserId);
        if (pedestal && pedestal->CurrentState() != PartyPlayerState::BetweenGames) {
            pedestal->Reset();
        }
    }
    // A game that the party turned away shows nobody while it leaves the room: its own party is gone already.
    const bool leaving = _party->RoomCoordinator().IsKicked(_party->LocalUserId());
    for (const auto& [actor, player] : room.Players) {
        if (player.IsLocal || player.IsInactive) {
            continue;
        }
        // One whom the party turned away stands nowhere until his game leaves the room.
        if (leaving || _party->IsTurnedAway(player.UserId)) {
            continue;
        }
        // Being in the room is not enough: the party's own list decides who is shown, and a player
        // missing from it is skipped before a pedestal is sought for him.
        if (!Contains(_party->PlayersInParty(), player.UserId)) {
            VandorLogger::LogWarning("[PartyMode] UpdatePedestals hiding " + player.UserId +
                                         " (not in PlayersInParty).",
                                     LogCategory::Multiplayer);
            continue;
        }
        Handle<PartyPedestal> pedestal = _layoutManager->GetPedestalByUserId(player.UserId);
        if (!pedestal) {
            for (const auto& candidate : _layoutManager->Pedestals()) {
                if (candidate->IsBot) {
                    pedestal = candidate;
                    break;
                }
            }
        }
        if (!pedestal) {
            pedestal = _layoutManager->GetAvailablePedestal();
        }
        if (!pedestal) {
            Log::Write(LogType::Exception, BuildMissingPedestalMessage(player));
            continue;
        }
        const bool ready = RoomValues::IsTrue(player.Properties, "ready");
        // The room nickname wins, and a friend's display name is only the fallback. If both are
        // missing, the name stays empty and the player is still placed.
        std::string name = player.Nickname;
        if (name.empty()) {
            if (const auto look = LookOfFriend(_friends.TryGet().Get(), player.UserId)) {
                name = look->Name;
            }
        }
        const Handle<SkinModel> skin = _skins.TryGet() ? _skins->GetSkinById(TryGetSkin(player)) : Handle<SkinModel>{};
        pedestal->SetData(name, player.UserId, skin, TryGetOutfit(player));
        // This also ends a Pending or BetweenGames state: once the player is active in the room,
        // his pedestal becomes Joined or Ready, and the final sweep no longer looks at it.
        pedestal->SetState(ready ? PartyPlayerState::Ready : PartyPlayerState::Joined);
        pedestal->SetHost(player.UserId == _party->CurrentHostId());
    }
    // A friend who took the invitation stands on a free pedestal, coming, while his game gets him into the room.
    const std::vector<std::string> coming = _party->ComingInvitees();
    if (!leaving) {
        for (const std::string& userId : coming) {
            // One who already has a pedestal keeps it, and one already in the party is left to the
            // room loop above, so an invitee is not placed twice.
            if (!_layoutManager->GetPedestalByUserId(userId) && !Contains(_party->PlayersInParty(), userId)) {
                AssignPedestalForComingInvitee(userId);
            }
        }
    }
    // Those whose connection ended keep a seat in the room, but stand nowhere: they are gone until they come back.
    const std::vector<std::string> awaited = _party->AwaitedReturningPlayers();
    for (const std::string& userId : awaited) {
        if (_layoutManager->GetPedestalByUserId(userId)) {
            continue;
        }
        PartyPreviousPlayerData cached;
        // The result is not checked: whatever the cache holds is passed on, and an empty skin id
        // becomes the cube skin for a user who is not a friend.
        _party->TryGetCachedPreviousPlayerData(userId, cached);
        AssignPedestalForBetweenGamesPlayer(userId, cached.DisplayName, cached.SkinId, cached.OutfitId);
    }
    const auto& pedestals = _layoutManager->Pedestals();
    // This sweep must come last, when all placing is done. BetweenGames holds only while the user
    // is awaited, and Pending only while he is coming and this game is not leaving. For example,
    // an invitee who declines drops out of the coming list, so his Pending pedestal is reset here,
    // while one placed a moment ago is still in the list and stays.
    for (std::size_t i = 1; i < pedestals.size(); ++i) {
        const PartyPlayerState state = pedestals[i]->CurrentState();
        if ((state == PartyPlayerState::BetweenGames && !Contains(awaited, pedestals[i]->UserId())) ||
            (state == PartyPlayerState::Pending && (leaving || !Contains(coming, pedestals[i]->UserId())))) {
            pedestals[i]->Reset();
        }
    }
}

// The player's own room property comes first, then the avatar known from the friends list, then
// the cube skin, so there is always an id to look up.
std::string PartyScreenView::TryGetSkin(const RoomPlayer& player) const {
    if (const auto skin = player.GetString("skin")) {
        return *skin;
    }
    if (const auto look = LookOfFriend(_friends.TryGet().Get(), player.UserId); look && look->Avatar) {
        return look->Avatar->skinId;
    }
    return SkinController::CubeSkin();
}

// Follows the same order as TryGetSkin, so that skin and outfit normally come from the same
// source, but ends with an empty id where the skin has a default.
std::string PartyScreenView::TryGetOutfit(const RoomPlayer& player) const {
    if (const auto outfit = player.GetString("outfit")) {
        return *outfit;
    }
    if (const auto look = LookOfFriend(_friends.TryGet().Get(), player.UserId); look && look->Avatar) {
        return look->Avatar->outfitId;
    }
    return {};
}

void PartyScreenView::AssignPedestalForUser(const std::string& userId) {
    // Readiness is not known from a user id alone, so the member starts as Joined. UpdatePedestals
    // sets Ready later from the room properties.
    ShowMemberOnPedestal(userId, PartyPlayerState::Joined);
}

void PartyScreenView::AssignPedestalForComingInvitee(const std::string& userId) {
    // Nobody is put off a pedestal for a friend on his way: a full lobby shows him once he is in.
    if (_layoutManager->GetAvailablePedestal()) {
        // As a free pedestal exists, FindPedestalForMember does not get as far as its bot step, so
        // no bot is displaced either.
        ShowMemberOnPedestal(userId, PartyPlayerState::Pending);
    }
}

// Shows a member from the id alone, before the room has told more about him. The host mark is
// cleared here, and UpdatePedestals sets it once the player is in the room.
void PartyScreenView::ShowMemberOnPedestal(const std::string& userId, PartyPlayerState state) {
    const auto pedestal = FindPedestalForMember(userId);
    if (!pedestal) {
        Log::Error("Cannot find available pedestal for user " + userId);
        return;
    }
    pedestal->IsBot = false;
    pedestal->SetState(state);
    pedestal->SetHost(false);
    const auto look = LookOfFriend(_friends.TryGet().Get(), userId);
    const SkinController* skins = _skins.TryGet().Get();
    if (!look) {
        // For one who is not a friend, the user id stands in for the name and the cube skin for
        // his look, until UpdatePedestals has the room's nickname and properties.
        pedestal->SetData(userId, userId, skins ? skins->GetSkinById(SkinController::CubeSkin()) : nullptr, {});
        return;
    }
    const std::string skinId = look->Avatar ? look->Avatar->skinId : std::string();
    pedestal->SetData(look->Name, userId, skins ? skins->GetSkinById(skinId) : nullptr,
                      look->Avatar ? look->Avatar->outfitId : std::string());
}

// Shows an awaited player from cached values, since the room may not describe him now. For a
// friend, the look in the friends list replaces the cached name, skin and outfit together. The
// host mark is kept if the party still counts him as host.
void PartyScreenView::AssignPedestalForBetweenGamesPlayer(const std::string& userId, const std::string& playerName,
                                                          const std::string& cachedSkinId,
                                                          const std::string& cachedOutfitId) {
    const auto pedestal = FindPedestalForMember(userId);
    if (!pedestal) {
        Log::Error("Cannot find available pedestal for between-games user " + userId);
        return;
    }
    pedestal->IsBot = false;
    pedestal->SetHost(_party.TryGet() && userId == _party->CurrentHostId());
    std::string name = playerName;
    std::string skinId = cachedSkinId.empty() ? SkinController::CubeSkin() : cachedSkinId;
    std::string outfitId = cachedOutfitId;
    if (const auto look = LookOfFriend(_friends.TryGet().Get(), userId)) {
        name = look->Name;
        skinId = look->Avatar ? look->Avatar->skinId : std::string();
        outfitId = look->Avatar ? look->Avatar->outfitId : std::string();
    }
    const SkinController* skins = _skins.TryGet().Get();
    pedestal->SetData(name, userId, skins ? skins->GetSkinById(skinId) : nullptr, outfitId);
    pedestal->SetState(PartyPlayerState::BetweenGames);
}

// The strings are taken by value because the coroutine still needs the name after the delay, when
// the caller's own may be gone. The bot's name doubles as its user id, so lookups by user id and
// the busy counts in the log messages treat a bot like a person.
Task<> PartyScreenView::AssignPedestalForBot(std::string botName, std::string skinId, std::string outfitId,
                                             CancellationToken token) {
    const auto pedestal = _layoutManager->GetPedestalForBot();
    if (!pedestal) {
        Log::Error(BuildMissingBotPedestalMessage());
        co_return;
    }
    pedestal->IsBot = true;
    pedestal->SetState(PartyPlayerState::Joined);
    pedestal->SetHost(false);
    const SkinController* skins = _skins.TryGet().Get();
    pedestal->SetData(botName, botName, skins ? skins->GetSkinById(skinId) : nullptr, outfitId);
    co_await Delay(BotReadySeconds, token, /*ignoreTimeScale=*/false);
    // During the delay the pedestal may have been reset or given to a person or another bot.
    // Handle, flag and name must all still match, or a late wake-up would mark somebody else as
    // Ready.
    if (pedestal && pedestal->IsBot && pedestal->UserId() == botName) {
        pedestal->SetState(PartyPlayerState::Ready);
    }
}

// Leaving has two outcomes: a player the party still awaits keeps his pedestal as BetweenGames,
// without the host mark, and anyone else is cleared. Without a party service nobody can be
// awaited, so the pedestal is cleared. An awaited player with no pedestal gets one from
// UpdatePedestals.
void PartyScreenView::HandlePlayerLeftParty(const std::string& userId) {
    if (!_party.TryGet() || !Contains(_party->AwaitedReturningPlayers(), userId)) {
        ClearPlayerPedestal(userId);
        return;
    }
    if (const auto pedestal = _layoutManager->GetPedestalByUserId(userId)) {
        pedestal->SetState(PartyPlayerState::BetweenGames);
        pedestal->SetHost(false);
    }
}

// Does nothing for a user who stands nowhere, so a second call for the same user does no harm. The
// handle is fetched before the user id is emptied, as the id is the key of the lookup.
void PartyScreenView::ClearPlayerPedestal(const std::string& userId) {
    const auto pedestal = _layoutManager->GetPedestalByUserId(userId);
    if (!pedestal) {
        return;
    }
    pedestal->SetState(PartyPlayerState::Default);
    pedestal->SetData({}, {}, {}, {});
    pedestal->SetHost(false);
}

void PartyScreenView::SetupMainPedestal() {
    const auto pedestal = _layoutManager->GetMainPedestal();
    if (!pedestal) {
        return;
    }
    const Handle<SkinModel> skin = _skins.TryGet() ? _skins->GetCurrentSkin() : Handle<SkinModel>{};
    const Backend::PlayerData* player = _players.TryGet() ? &_players->GetPlayerData() : nullptr;
    pedestal->SetData({}, player ? player->Id : std::string(), skin, skin ? skin->GetOutfitId() : std::string());
    // SetData was given an empty name, so this comes after it and the player's own name is the one
    // set last.
    ShowOwnName(*pedestal, player);
    PartyPlayerState state = PartyPlayerState::Joined;
    // The connecting display wins over readiness: while it is shown the pedestal is BetweenGames
    // even if the local player is ready. Otherwise the ready property of the local room player
    // decides, and without a room client or local player the state stays Joined.
    if (_isConnectingShown) {
        state = PartyPlayerState::BetweenGames;
    } else {
        const RoomClient* client = _rooms.TryGet() ? _rooms->Client().Get() : nullptr;
        const RoomPlayer* local = client ? client->LocalPlayer() : nullptr;
        if (local && RoomValues::IsTrue(local->Properties, "ready")) {
            state = PartyPlayerState::Ready;
        }
    }
    pedestal->SetState(state);
    pedestal->SetHost(_isHost);
    if (pedestal->ClickHandler()) {
        pedestal->ClickHandler()->SetAsMain();
    }
}

// Refreshes id, look and name from the data passed in. State, host mark and click handler stay as
// SetupMainPedestal left them, so a profile update does not undo readiness.
void PartyScreenView::HandlePlayerDataUpdated(const Backend::PlayerData& playerData) {
    const auto pedestal = _layoutManager->GetMainPedestal();
    if (!pedestal) {
        return;
    }
    const Handle<SkinModel> skin = _skins.TryGet() ? _skins->GetCurrentSkin() : Handle<SkinModel>{};
    pedestal->SetData({}, playerData.Id, skin, skin ? skin->GetOutfitId() : std::string());
    ShowOwnName(*pedestal, &playerData);
}

// Hands the current _isHost to the handlers of the other pedestals, and has to be called again
// when that value changes. The main pedestal is set up through SetAsMain instead.
void PartyScreenView::UpdatePedestalHostMode() {
    const auto& pedestals = _layoutManager->Pedestals();
    for (std::size_t i = 1; i < pedestals.size(); ++i) {
        if (pedestals[i]->ClickHandler()) {
            pedestals[i]->ClickHandler()->SetHostMode(_isHost);
        }
    }
}

// Goes by the bot flag alone, so a pedestal whose flag was cleared for a person is left standing.
void PartyScreenView::CleanupBotsPedestals() {
    for (const auto& pedestal : _layoutManager->Pedestals()) {
        if (pedestal->IsBot) {
            pedestal->Reset();
        }
    }
}

// Resets the main pedestal too, so SetupMainPedestal has to run before the player is shown on it
// again.
void PartyScreenView::ClearAllPedestals() {
    for (const auto& pedestal : _layoutManager->Pedestals()) {
        pedestal->Reset();
    }
}

// Only hides skin effects, and does so on every pedestal. It does not reset them or change their
// users or states.
void PartyScreenView::ClearMainPedestal() {
    for (const auto& pedestal : _layoutManager->Pedestals()) {
        pedestal->ForceHideSkinFx();
    }
}

void PartyScreenView::ClearPedestalsForNotInPartyPlayers() {
    const auto& pedestals = _layoutManager->Pedestals();
    for (std::size_t i = 1; i < pedestals.size(); ++i) {
        PartyPedestal& pedestal = *pedestals[i];
        // BetweenGames is spared because its user has left the party list but is still expected. A
        // Pending invitee who is not yet in the party is reset here, and UpdatePedestals can place
        // him again while he is coming. Without a party service, every pedestal from index 1 that
        // is not BetweenGames is reset.
        if (pedestal.CurrentState() != PartyPlayerState::BetweenGames &&
            !(_party.TryGet() && Contains(_party->PlayersInParty(), pedestal.UserId()))) {
            pedestal.Reset();
        }
    }
}

void PartyScreenView::SetSearchingStateForAvailablePedestals() {
    const auto& pedestals = _layoutManager->Pedestals();
    for (std::size_t i = 1; i < pedestals.size(); ++i) {
        // Membership of the party is the only test, so empty pedestals and those of users outside
        // the party change to Searching alike. Only the state is set; the user id stays.
        if (!(_party.TryGet() && Contains(_party->PlayersInParty(), pedestals[i]->UserId()))) {
            pedestals[i]->SetState(PartyPlayerState::Searching);
        }
    }
}

std::string PartyScreenView::BuildMissingPedestalMessage(const RoomPlayer& player) const {
    const RoomClient* client = _rooms.TryGet() ? _rooms->Client().Get() : nullptr;
    const RoomState* room = client ? client->CurrentRoom() : nullptr;
    // Minus one means that no room was known, which keeps it apart from a real count of zero in
    // the log.
    int roomPlayers = -1;
    int activeRemote = -1;
    int inactiveRemote = -1;
    bool loadSimulation = false;
    bool start = false;
    if (room) {
        roomPlayers = static_cast<int>(room->Players.size());
        activeRemote = 0;
        inactiveRemote = 0;
        for (const auto& [actor, other] : room->Players) {
            // Each comparison adds 0 or 1, and the local player counts in neither sum. A room with
            // the local player, two active others and one inactive gives roomPlayers=4,
            // activeRemotePlayers=2 and inactiveRemotePlayers=1.
            activeRemote += !other.IsLocal && !other.IsInactive;
            inactiveRemote += !other.IsLocal && other.IsInactive;
        }
        loadSimulation = RoomValues::IsTrue(room->Properties, "load_simulation");
        start = RoomValues::IsTrue(room->Properties, "start");
    }
    const auto& pedestals = _layoutManager->Pedestals();
    // Busy means that a user id is set, whatever the state. If three of four pedestals have one,
    // the message says 3 busy and 1 empty.
    const auto busy =
        std::ranges::count_if(pedestals, [](const auto& pedestal) { return !pedestal->UserId().empty(); });
    return fmt::format("Cannot find pedestal for player {}. roomPlayers={}, activeRemotePlayers={}, ", player.UserId,
                       roomPlayers, activeRemote) +
           fmt::format("inactiveRemotePlayers={}, pedestalsBusy={}, pedestalsEmpty={}, roomLoadSimulation={}, "
                       "roomStart={}",
                       inactiveRemote, busy, static_cast<long>(pedestals.size()) - busy, BooleanText(loadSimulation),
                       BooleanText(start));
}

std::string PartyScreenView::BuildMissingBotPedestalMessage() const {
    const auto& pedestals = _layoutManager->Pedestals();
    const auto busy =
        std::ranges::count_if(pedestals, [](const auto& pedestal) { return !pedestal->UserId().empty(); });
    // Without a party service the message falls back to the lobby's seats and a party of 0. A
    // match size below 1 is also printed as the lobby's seats.
    const int matchPlayers = _party.TryGet() ? _party->MatchPlayers() : PartyModeService::LobbySeats;
    const std::size_t inParty = _party.TryGet() ? _party->PlayersInParty().size() : 0;
    return fmt::format("Cannot find available pedestal for bot. pedestals={}, pedestalsBusy={}, ", pedestals.size(),
                       busy) +
           fmt::format("seats={}, matchPlayers={}, playersInParty={}", PartyModeService::LobbySeats,
                       matchPlayers < 1 ? PartyModeService::LobbySeats : matchPlayers, inParty);
}

// Logs the node name and user id of each pedestal; one without a user ends after the dash.
void PartyScreenView::PrintPedestalStates() const {
    for (const auto& pedestal : _layoutManager->Pedestals()) {
        Log::Info(pedestal->Owner().Name() + " - " + pedestal->UserId());
    }
}

} // namespace Corvel
