/*
 * Runs the results of a party match from the leaderboard it is opened with, where an entry's index
 * decides its place, podium and trophies. OnOpen works out the counts, fills the podiums and then
 * hands itself to the recycling list, which asks back for the row count, height and cells. Closing
 * locks the button and leaves through the exit shared with PartyResultsExit.
 */
#include "online/lobby/results/PartyGameEndScreen.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "economy/header/HeaderView.h"
#include "engine/art/Art.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Localization.h"
#include "engine/text/NumberText.h"
#include "gameplay/match/PlayerDataModel.h"
#include "online/lobby/modes/PartyModeSelector.h"
#include "online/lobby/results/GameEndPodium.h"
#include "online/lobby/results/GameResultsCell.h"
#include "online/lobby/results/PartyResultsExit.h"
#include "skins/SkinController.h"
#include "social/partyleaderboards/PartyTrophiesFormula.h"
#include "social/player/NakamaPlayerService.h"
#include "utils/lighting/LightController.h"

#include <algorithm>
#include <set>

namespace Corvel {

void PartyGameEndScreen::OnEnable() {
    UIScreenViewWith<PartyGameEndScreenData>::OnEnable();
    // Paired with the unsubscription in OnDisable, so that enabling the screen again doesn't make
    // one click close it twice.
    _closeButton->Clicked.Subscribe(this, &PartyGameEndScreen::ClosePartyMode);
}

void PartyGameEndScreen::OnDisable() {
    _closeButton->Clicked.Unsubscribe(this, &PartyGameEndScreen::ClosePartyMode);
    UIScreenViewWith<PartyGameEndScreenData>::OnDisable();
}

void PartyGameEndScreen::OnOpen() {
    // ClosePartyMode turns the button off, so a screen opened again needs it back.
    _closeButton->SetInteractable(true);
    _disconnectedLabel = "<" + Localization::Translate("Multiplayer/pa_disconnected") + ">";
    const auto& entries = Data().Leaderboard;
    std::set<int> teams;
    for (const GameResultEntry& entry : entries) {
        teams.insert(entry.TeamId);
    }
    // When everyone shares one team id the match counts its players, otherwise its teams: six
    // entries with the same id give 6, and two teams of three give 2.
    _trophyPlayersCount = teams.size() == 1 ? static_cast<int>(entries.size()) : static_cast<int>(teams.size());
    // Four entries still give six rows, the last two of them empty; from seven entries on there is
    // a row for each.
    _rowCount = entries.size() < MinRows + 1 ? MinRows : static_cast<int>(entries.size());
    if (_rowHeight <= 0.f) {
        _rowHeight = GameResultsCell::Height;
    }
    if (_header.TryGet()) {
        _header->Hide(/*instantly=*/true);
    }
    if (const auto lights = ServiceController::TryGet<LightController>()) {
        lights->SetLight(LightIds::Home, /*instantly=*/true);
    }
    FillPodiums();
    if (_audio.TryGet()) {
        _audio->Play("Fireworks");
    }
    // The callbacks read the row count, row height, trophy count and disconnected label, so all of
    // these must be set before the list gets its source.
    _scroller->SetSource(*this, *this);
    _scroller->View().SetNormalizedPosition(VerticalAxis, 1.f);
    // A full party's rows all show from the winner's down; in a larger one the local player's own is scrolled into
    // sight, at the bottom of the view, so the places above it stay in sight too.
    const auto local = std::ranges::find_if(entries, &GameResultEntry::IsLocalPlayer);
    // Without a local player among the entries the list stays where the line above put it.
    if (local != entries.end()) {
        _scroller->JumpTo(static_cast<int>(local - entries.begin()), /*viewFraction=*/1.f, /*cellFraction=*/1.f);
    }
}

void PartyGameEndScreen::FillPodiums() {
    // Every podium is emptied first, because the loop below skips disconnected players and places
    // nobody holds, which would otherwise keep an earlier character.
    for (const auto& podium : _podiums) {
        podium->Owner().SetActive(true);
        podium->Clear();
    }
    const auto& entries = Data().Leaderboard;
    for (std::size_t i = 0; i < _podiums.size() && i < entries.size(); ++i) {
        const GameResultEntry& entry = entries[i];
        // The step stays empty and nobody moves up: if the second player left, the third still
        // stands on the third podium.
        if (entry.IsDisconnected) {
            continue;
        }
        const Handle<SkinModel> skin = _skins.TryGet() ? _skins->GetSkinById(entry.SkinId) : Handle<SkinModel>{};
        _podiums[i]->Initialize(skin, entry.OutfitId, NameOf(entry), static_cast<int>(i));
        // The steps rise 0, 0.25 and 0.5 s in, twice as close together as the characters'
        // celebrations, which are spaced by the full StepSeconds.
        _podiums[i]->PlayShowAnimation(static_cast<float>(i) * GameEndPodium::StepSeconds * 0.5f);
    }
}

std::string PartyGameEndScreen::NameOf(const GameResultEntry& entry) const {
    // The player's own row speaks to them as the match's ranking and the lobby's pedestal do.
    if (entry.IsLocalPlayer) {
        // The profile's display name comes first; the entry's own name stands in when the service
        // or that name is missing.
        return PlayerDataModel::Instance().NameShownToThemselves(
            _players.TryGet() ? _players->GetPlayerData().DisplayName.value_or(entry.Name) : entry.Name);
    }
    return entry.Name;
}

int PartyGameEndScreen::GetNumberOfCells(RecyclingList& /*list*/) {
    return _rowCount;
}

float PartyGameEndScreen::GetCellViewSize(RecyclingList& /*list*/, int /*dataIndex*/) {
    return _rowHeight;
}

Component& PartyGameEndScreen::GetCellView(RecyclingList& list, int dataIndex) {
    auto& row =
        list.TakeCell<GameResultsCell>([this](Node& parent) { return GameResultsCell::Build(parent, _rowHeight); });
    row.SetRewardIcon(Art::Get("trophy"));
    // Set before the branches below, so empty and disconnected rows show their place too.
    row.SetRank(dataIndex + 1);
    const auto& entries = Data().Leaderboard;
    // Rows past the last entry exist only to fill up to MinRows, so they must return before the
    // leaderboard is indexed.
    if (dataIndex >= static_cast<int>(entries.size())) {
        row.SetEmpty(_disconnectedLabel);
        return row;
    }
    const GameResultEntry& entry = entries[static_cast<std::size_t>(dataIndex)];
    if (entry.IsDisconnected) {
        row.SetDisconnected(entry.SkinId, entry.OutfitId, entry.SkinVariant, entry.Name);
        return row;
    }
    const MultiplayerGameMode mode = _modes.TryGet() ? _modes->CurrentGameMode() : MultiplayerGameMode::PaintBrawl;
    // The trophies follow from the place, the count made in OnOpen and the mode. Disconnected
    // players never get here; their row shows 0.
    const int trophies = PartyTrophiesFormula::ComputeForMatch(dataIndex + 1, _trophyPlayersCount, mode);
    row.SetData(entry.SkinId, entry.OutfitId, entry.SkinVariant, NameOf(entry), entry.KillCount,
                NumberText::Signed(trophies), entry.IsLocalPlayer, entry.Score);
    return row;
}

void PartyGameEndScreen::ClosePartyMode() {
    // Leaving waits for the podiums to shrink, and a second press in that time would start a
    // second exit.
    _closeButton->SetInteractable(false);
    PartyResultsExit::PlayClick();
    CloseAsync().Forget();
}

Task<> PartyGameEndScreen::CloseAsync() {
    co_await PartyResultsExit::HidePodiumsAndLeave({_podiums.begin(), _podiums.end()}, LifetimeToken());
}

} // namespace Corvel
