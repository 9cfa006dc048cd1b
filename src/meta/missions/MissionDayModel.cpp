/*
 * Keeps one day of a week's missions: its list, its claim state, its reward and its name in the
 * player's language. Count and reward are read from the weekly configuration at each call, while
 * the missions are held here and share the week's event bus. Claims are worked out from the
 * missions' own flags, so nothing has to be kept in step.
 */
#include "meta/missions/MissionDayModel.h"

#include "characters/CharactersUtils.h"
#include "chests/PowersChestController.h"
#include "core/services/ServiceController.h"
#include "engine/data/Strings.h"
#include "engine/text/Localization.h"
#include "meta/missions/MissionsStateModel.h"
#include "meta/missions/WeeklyMissionsController.h"

#include <algorithm>
#include <array>

namespace Corvel {

namespace {

constexpr std::array<const char*, 7> DayNames{"monday", "tuesday",  "wednesday", "thursday",
                                              "friday", "saturday", "sunday"};

const char* DayName(int index) {
    const int day = MissionsHelper::DayOfWeekToIndex(MissionsHelper::IndexToDayOfWeek(index));
    // There is no bounds check: the helper's result must be 0 to 6, counted from Monday as the
    // names are.
    return DayNames[static_cast<std::size_t>(day)];
}

/// Up to the form's slash or the end: "{[DAY_OF_WEEK_PARAMETER" is followed by "]}" or by "/genitive]}".
constexpr std::string_view DayPlaceholder = "{[DAY_OF_WEEK_PARAMETER";
constexpr std::string_view PlaceholderEnd = "]}";

} // namespace

MissionDayModel::MissionDayModel(int index, Handle<MissionsStateModel> week) : _week(std::move(week)), _index(index) {
    // Needs _index, which is set by now. A day made by the default constructor has an empty short
    // name until LoadDayString is called.
    LoadDayString();
}

// The number the configuration asks for, not the size of Missions; 0 without a controller, a
// configuration or an entry for this day.
int MissionDayModel::MissionCount() const {
    const auto controller = ServiceController::TryGet<WeeklyMissionsController>();
    const auto config = controller ? controller->ConfigModel() : nullptr;
    if (!config || _index < 0 || _index >= static_cast<int>(config->MissionCountPerDay.size())) {
        return 0;
    }
    return config->MissionCountPerDay[static_cast<std::size_t>(_index)];
}

CurrencyAmount MissionDayModel::Reward() const {
    const auto controller = ServiceController::TryGet<WeeklyMissionsController>();
    const auto config = controller ? controller->ConfigModel() : nullptr;
    if (!config) {
        return {};
    }
    const std::vector<CurrencyAmount> rewards = config->ChestPerDay();
    if (_index < 0 || _index >= static_cast<int>(rewards.size())) {
        return {};
    }
    return FilterPrizeIfNecessary(rewards[static_cast<std::size_t>(_index)]);
}

CurrencyAmount MissionDayModel::FilterPrizeIfNecessary(CurrencyAmount amount) {
    if (!amount.IsChest() || CharactersUtils::CanUseCharacterChestCurrency(amount.GetChestType())) {
        return amount;
    }
    const auto chests = ServiceController::TryGet<PowersChestController>();
    // Only the chest type is passed on, so the fallback decides its own amount. Without the
    // service the chest is returned unchanged.
    return chests ? chests->GetChestFallbackCurrency(amount.GetChestType()) : amount;
}

bool MissionDayModel::IsClaimable() const {
    // An empty list passes all_of, so a day without missions is claimable until it is claimed.
    // Apart from Claimed, the day's state plays no part.
    return !IsClaimed() &&
           std::ranges::all_of(Missions, [](const Ref<MissionInstanceModel>& mission) { return mission->IsClaimed(); });
}

int MissionDayModel::ClaimedMissionsCount() const {
    return static_cast<int>(std::ranges::count_if(Missions, [](const auto& mission) { return mission->IsClaimed(); }));
}

bool MissionDayModel::IsAnythingClaimable() const {
    const bool missionReady = std::ranges::any_of(Missions, [](const Ref<MissionInstanceModel>& mission) {
        return mission->IsCompleted() && !mission->IsClaimed();
    });
    return missionReady || IsClaimable();
}

void MissionDayModel::AddMission(Ref<MissionInstanceModel> mission) {
    if (_week) {
        mission->SetEventBus(_week->EventBus());
    }
    Missions.push_back(std::move(mission));
}

bool MissionDayModel::TryReplaceMissionAt(int index, Ref<MissionInstanceModel> mission) {
    if (index < 0 || index >= static_cast<int>(Missions.size()) || !mission) {
        return false;
    }
    auto& slot = Missions[static_cast<std::size_t>(index)];
    // The prize must be copied before the slot is overwritten below, as the old mission is the
    // only place it is read from.
    mission->SetPrizeCurrency(slot->PrizeCurrency());
    if (_week) {
        mission->SetEventBus(_week->EventBus());
    }
    slot = std::move(mission);
    return true;
}

std::vector<Ref<MissionInstanceModel>> MissionDayModel::GetOrderedUnclaimedMissions() const {
    std::vector<Ref<MissionInstanceModel>> ordered;
    // Two passes keep slot order within each group: with A unfinished, B completed, C claimed and
    // D completed, the result is B, D, A.
    for (const bool completed : {true, false}) {
        for (const auto& mission : Missions) {
            if (!mission->IsClaimed() && mission->IsCompleted() == completed) {
                ordered.push_back(mission);
            }
        }
    }
    return ordered;
}

int MissionDayModel::IndexOf(const MissionInstanceModel& mission) const {
    // Compares addresses, so an equal copy of a mission gives -1.
    const auto found = std::ranges::find_if(Missions, [&mission](const auto& item) { return item.Get() == &mission; });
    return found == Missions.end() ? -1 : static_cast<int>(found - Missions.begin());
}

void MissionDayModel::OnClick() {
    if (_week) {
        _week->EventBus()->FireDayClick(Handle<MissionDayModel>(this));
    }
}

std::string MissionDayModel::Sentence(std::string_view term) const {
    std::string text = Localization::Translate(term);
    const std::string name = std::string("WeeklyMissions/") + DayName(_index) + "_full";
    // Each search starts one character after the last match, so a placeholder that was skipped is
    // not found again.
    for (std::size_t at = text.find(DayPlaceholder); at != std::string::npos; at = text.find(DayPlaceholder, at + 1)) {
        const std::size_t end = text.find(PlaceholderEnd, at);
        const std::size_t formAt = at + DayPlaceholder.size();
        // Skips a placeholder that is never closed, and a longer word that only begins like this
        // one, such as "{[DAY_OF_WEEK_PARAMETERS]}".
        if (end == std::string::npos || (end != formAt && text[formAt] != '/')) {
            continue;
        }
        // The form keeps its slash, so "/genitive" can be added straight to the name's key; it is
        // empty for the plain placeholder.
        const std::string form = text.substr(formAt, end - formAt);
        std::string day = form.empty() ? Localization::Translate(name)
                                       : Localization::TranslateOr(name + form, Localization::Translate(name));
        if (at == 0) {
            day = Localization::Capitalize(day);
        }
        text.replace(at, end + PlaceholderEnd.size() - at, day);
    }
    return text;
}

void MissionDayModel::LoadDayString() {
    const std::string name = DayName(_index);
    // Translated once and stored, unlike Sentence, which translates at each call. After a change
    // of language this has to run again.
    _dayShortString = Localization::Translate("WeeklyMissions/" + name + "_short");
}

} // namespace Corvel
