/*
 * Counts a mission's progress and tells listeners when the goal is met. The counting kinds
 * subscribe to bus signals in StartMonitoring; their handlers call CountOne, which leads to
 * GainProgress, where the number grows, the completion event is raised and the value is stored.
 * The consecutive-days kind has no signal and works out its step from a stored date when
 * StartMonitoring runs. Progress is read from VandorStorage in the constructor, so a mission
 * resumes where the last session left it.
 */
#include "meta/missions/RareSkinMission.h"

#include "chests/ChestType.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "core/time/ITimeController.h"
#include "engine/data/DateTime.h"
#include "engine/data/FormatText.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/daily/V2Mission.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

#include <algorithm>
#include <charconv>

namespace Corvel {

// Without a SkinController the skin stays null and is not looked up again later, so the controller
// has to be registered before missions are built.
RareSkinMission::RareSkinMission(const RawSkinMissionModel& model) : _id(model.Id), _goal(model.Goal) {
    LoadProgress();
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        _skin = skins->GetSkinById(model.SkinId);
    }
}

float RareSkinMission::ProgressActual() const {
    // A goal of 0 would divide by zero, so it reports 0. The result is not capped: 14 on a goal of
    // 10 gives 1.4.
    return _goal == 0 ? 0.f : static_cast<float>(_progress) / static_cast<float>(_goal);
}

void RareSkinMission::GainProgress(int gain) {
    if (gain < 1) {
        return;
    }
    if (Complete()) {
        SafetyUnlockCheck();
        return;
    }
    // The whole gain is added, so the last step can pass the goal: 9 of 10 plus 5 gives 14.
    _progress += gain;
    if (Complete()) {
        // Listeners run before the new value is stored, but already see it through Progress().
        MissionCompleted.Raise(Handle<RareSkinMission>(this));
    }
    SaveProgress();
}

void RareSkinMission::SafetyUnlockCheck() {
    // Raises the same event as reaching the goal, so a listener can get it more than once for one
    // mission; the lock test ends the repeats.
    if (Complete() && _skin && _skin->IsLocked()) {
        MissionCompleted.Raise(Handle<RareSkinMission>(this));
    }
}

void RareSkinMission::LoadProgress() {
    _progress = VandorStorage::GetInt(FormatText(ProgressSaveKey, _id));
}

void RareSkinMission::LoadProgress(int progress) {
    // Replaces the count instead of adding to it, and raises no event even when the new value
    // meets the goal.
    _progress = progress;
    SaveProgress();
}

void RareSkinMission::SaveProgress() const {
    VandorStorage::SetInt(FormatText(ProgressSaveKey, _id), _progress);
}

std::string RareSkinMission::BuildDescription(std::string_view descriptionKey, int parameter) {
    return V2Mission::BuildDescription(descriptionKey, parameter);
}

// Consecutive days.

namespace {

std::optional<DateTime> ReadDay(const std::string& text) {
    std::int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // from_chars stops at the first character it can't use, so the end is compared too: "123abc"
    // reads as 123 but is refused.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    const auto day = DateTime::TryFromBinary(binary);
    return day ? std::optional(day->ToLocalTime()) : std::nullopt;
}

} // namespace

std::string SkinMissionConsecutiveDays::DayKey() const {
    // The key holds the goal and not the id, so two missions of this kind need different goals to
    // keep separate days.
    return FormatText("rsm_latest_day_{0}", Goal());
}

void SkinMissionConsecutiveDays::MarkDayPassed() const {
    VandorStorage::SetString(DayKey(), std::to_string(ITimeController::LocalNowOrDevice().ToBinary()));
}

void SkinMissionConsecutiveDays::StartMonitoring() {
    // Dates are compared without the time, so starts at 23:50 and 00:10 fall on successive days.
    const DateTime today = ITimeController::LocalNowOrDevice().Date();
    const std::string stored = VandorStorage::GetString(DayKey());
    if (stored.empty()) {
        MarkDayPassed();
        return;
    }
    const auto last = ReadDay(stored);
    if (last && last->Date() == today) {
        return;
    }
    // With 4 counted and the last start on the 10th, a start on the 11th gives 5. One on the 12th,
    // or a stored text that can't be read, begins a new run at 1.
    if (last && last->Date().AddDays(1) == today) {
        GainProgress(1);
    } else if (Progress() == 0) {
        // The run starts again with today.
        GainProgress(1);
    } else {
        // GainProgress can only add, so the drop back to 1 goes through LoadProgress, which stores
        // it as well.
        LoadProgress(1);
    }
    MarkDayPassed();
}

// The counting kinds.

void SkinMissionPlayGames::StartMonitoring() {
    EventBus::GameStarted.Subscribe(this, &SkinMissionPlayGames::OnGameStarted);
}

void SkinMissionPlayGames::Dispose() {
    // The event belongs to EventBus and not to the mission, so the subscription is taken off
    // explicitly.
    EventBus::GameStarted.UnsubscribeAll(this);
}

void SkinMissionPlayGames::OnGameStarted(const Handle<CharacterModel>&) {
    CountOne();
}

void SkinMissionKills::StartMonitoring() {
    EventBus::OpponentKilled.Subscribe(this, &SkinMissionKills::OnOpponentKilled);
}

void SkinMissionKills::Dispose() {
    EventBus::OpponentKilled.UnsubscribeAll(this);
}

// A killed king counts the same as another opponent; the flag is not read.
void SkinMissionKills::OnOpponentKilled(const Handle<CharacterModel>&, bool) {
    CountOne();
}

bool SkinMissionChest::Counts(ChestType chestType, const std::string& payload) {
    if (chestType == ChestType::CommonFtue) {
        return false;
    }
    // The payload matters only for a classic chest while chapters are enabled; otherwise the
    // answer is given without building the skin list.
    if (chestType != ChestType::Classic || !ChaptersController::Enabled()) {
        return true;
    }
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    if (!chapters) {
        return true;
    }
    std::vector<Handle<SkinModel>> family;
    chapters->AppendAllSkins(family);
    // Null handles in the list are passed over, and an empty list lets the chest count.
    return std::ranges::none_of(family, [&](const auto& skin) { return skin && skin->Id() == payload; });
}

void SkinMissionChest::StartMonitoring() {
    EventBus::LegacyChestOpened.Subscribe(this, &SkinMissionChest::OnLegacyChestOpened);
    EventBus::CharacterChestOpened.Subscribe(this, &SkinMissionChest::OnCharacterChestOpened);
}

void SkinMissionChest::Dispose() {
    EventBus::LegacyChestOpened.UnsubscribeAll(this);
    EventBus::CharacterChestOpened.UnsubscribeAll(this);
}

void SkinMissionChest::OnLegacyChestOpened() {
    CountOne();
}

void SkinMissionChest::OnCharacterChestOpened(ChestType chestType, const std::string& payload, bool) {
    if (Counts(chestType, payload)) {
        CountOne();
    }
}

void SkinMissionTower::StartMonitoring() {
    EventBus::TowerUsed.Subscribe(this, &SkinMissionTower::OnTowerUsed);
}

void SkinMissionTower::Dispose() {
    EventBus::TowerUsed.UnsubscribeAll(this);
}

void SkinMissionTower::OnTowerUsed(const Handle<CharacterModel>&) {
    CountOne();
}

void SkinMissionCountries::StartMonitoring() {
    EventBus::CountryComplete.Subscribe(this, &SkinMissionCountries::OnCountryComplete);
}

void SkinMissionCountries::Dispose() {
    EventBus::CountryComplete.UnsubscribeAll(this);
}

void SkinMissionCountries::OnCountryComplete(const Handle<CharacterModel>&) {
    CountOne();
}

void SkinMissionPowers::StartMonitoring() {
    EventBus::PowersActivated.Subscribe(this, &SkinMissionPowers::OnPowersActivated);
}

void SkinMissionPowers::Dispose() {
    EventBus::PowersActivated.UnsubscribeAll(this);
}

// One activation counts one, however many powers it set off.
void SkinMissionPowers::OnPowersActivated(const Handle<CharacterModel>&, int) {
    CountOne();
}

void SkinMissionRevives::StartMonitoring() {
    EventBus::ReviveSuccess.Subscribe(this, &SkinMissionRevives::OnReviveSuccess);
}

void SkinMissionRevives::Dispose() {
    EventBus::ReviveSuccess.UnsubscribeAll(this);
}

// The mode is not read, so a revive counts the same in each of them.
void SkinMissionRevives::OnReviveSuccess(GameMode) {
    CountOne();
}

} // namespace Corvel
