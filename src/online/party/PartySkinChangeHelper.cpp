#include "online/party/PartySkinChangeHelper.h"

#include "characters/CharactersManager.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "core/services/ServiceController.h"
#include "economy/header/HeaderView.h"
#include "engine/async/Waits.h"
#include "meta/home/HomeController.h"
#include "online/lobby/PartyScreenView.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/party/PartyRoomCoordinator.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {
namespace {

constexpr int ToastSortingOrder = 100;

void CloseCharacterScreen() {
    const auto ui = ServiceController::TryGet<UIController>();
    if (ui && ui->TryGetCurrentScreen<CharacterInfosScreenView>()) {
        ui->CloseTopScreen();
    }
}

/// Home, out of the party: a party left standing behind the home screen would hold the player in a lobby that it no
/// longer shows, and its members' next invitations would pass as already taken. The lobby's frequent look at friends
/// and invitations ends with it, as when the lobby closes.
void GoHome() {
    if (const auto party = ServiceController::TryGet<PartyModeService>()) {
        if (party->IsInPartyRoom()) {
            party->DisbandParty().Forget();
        }
        party->ResetRefreshIntervals();
    }
    if (const auto home = ServiceController::TryGet<HomeController>()) {
        home->Open(HomeOpeningOrigin::CharacterInfos);
    }
}

/// The worn look: a hero's skin opens on its hero, any other on the skin itself. Choosing a skin closes the screen.
CharacterInfosScreenData WornLookScreenData(const SkinController& skins, CharactersManager& characters) {
    CharacterInfosScreenData data;
    const Handle<SkinModel> worn = skins.GetCurrentSkin();
    if (worn && worn->IsCharacterPowerSkin()) {
        data.Character = characters.GetSelectedCharacter();
    } else {
        data.LegacySkin = worn;
    }
    data.OnClose = CloseCharacterScreen;
    data.OnSkinSelected = CloseCharacterScreen;
    return data;
}

void LeaveForHomeWithConnectionError() {
    CloseCharacterScreen();
    GoHome();
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->ShowLocalizedToast("Multiplayer/pa_connection_error", "Connection error", 0.f, ToastSortingOrder);
    }
}

} // namespace

void PartySkinChangeHelper::InitiateSkinChange() {
    MakeRef<PartySkinChangeHelper>()->StartSkinChange().Forget();
}

void PartySkinChangeHelper::OnDisconnected(DisconnectCause /*cause*/) {
    _disconnected = true;
    ClearMainTokenSource();
}

Task<> PartySkinChangeHelper::StartSkinChange() {
    const auto party = ServiceController::TryGet<PartyModeService>();
    const auto rooms = ServiceController::TryGet<MultiplayerRoomService>();
    const auto ui = ServiceController::TryGet<UIController>();
    if (!party || !ui) {
        co_return;
    }
    // As on the home screen: with no powers to show and no skin unlocked the character screen would have nothing to
    // browse, so the tap leaves the lobby as it is.
    const auto characters = ServiceController::TryGet<CharactersManager>();
    const auto skins = ServiceController::TryGet<SkinController>();
    if (!characters || !skins || !(characters->CanShowPowers() || skins->HasAnyUnlockedSkin())) {
        co_return;
    }
    MultiplayerTrackingHelper::TrackSkinChangeInitiated();
    const std::string room = party->PartyRoom();
    const CancellationToken token = InitMainTokenSource(party->PartyToken());
    if (rooms) {
        rooms->OnClientDisconnected.Subscribe(this, &PartySkinChangeHelper::OnDisconnected);
    }
    try {
        const bool wasReady = party->RoomCoordinator().IsInRoom() && party->RoomCoordinator().LocalPlayerIsReady();
        party->RoomCoordinator().SetReady(false);
        const Handle<PartyScreenView> lobby = ui->TryGetCurrentScreen<PartyScreenView>();
        const auto opened =
            co_await ui->OpenScreen<CharacterInfosScreenView>(token, WornLookScreenData(*skins, *characters));
        if (opened && lobby) {
            lobby->ClearMainPedestal();
        }
        if (const auto header = ServiceController::TryGet<HeaderView>()) {
            header->ForceHidePlus();
        }
        co_await Wait::While([ui] { return static_cast<bool>(ui->TryGetCurrentScreen<CharacterInfosScreenView>()); },
                             token);
        if (party->PartyRoom() != room) {
            party->OpenLobby(false);
        } else {
            if (rooms) {
                rooms->UpdatePlayerSkin();
            }
            co_await party->ReturnToLobbyScreenAsync(token);
            party->SetMyselfReady(wasReady && !party->RoomCoordinator().IsMaster());
        }
    } catch (const OperationCancelled&) {
        if (_disconnected) {
            LeaveForHomeWithConnectionError();
        }
    } catch (const std::exception&) {
        GoHome();
    }
    if (const auto still = ServiceController::TryGet<MultiplayerRoomService>()) {
        still->OnClientDisconnected.Unsubscribe(this, &PartySkinChangeHelper::OnDisconnected);
    }
}

} // namespace Corvel
