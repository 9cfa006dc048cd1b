/*
 * Keeps a week of mission days: stamps it with a week number and year, deals missions to the days
 * reached so far, works out which day is current, and saves and restores the lot as JSON. Dealing
 * is lazy: while the feature is enabled, asking for the current day first fills the empty days up
 * to it. Missions are drawn from the controller's config, filtered by requirements, shuffled and
 * picked to avoid repeats within the week where possible. Loading rebuilds the missions by id and
 * then tries to swap out those whose config entry no longer exists.
 */
#include "meta/missions/MissionsStateModel.h"

#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "engine/data/Json.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/WeeklyMissionsController.h"
#include "meta/missions/weekly/MissionConfigModel.h"
#include "meta/missions/weekly/MissionModel.h"
#include "sdk/analytics/TrackingHelper.h"
#include "utils/collections/ListExtensions.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace Corvel {

namespace {

constexpr int ObsoleteRewardCoins = 400;

Handle<WeeklyMissionsController> Controller() {
    return ServiceController::TryGet<WeeklyMissionsController>();
}

} // namespace

/// Writes and reads the saved week. Every object carries "$id", numbered in write order; an object written before
/// is written again only as its "$ref".
class WeeklyStateSerializer {
public:
    static std::string Write(const MissionsStateModel& week) {
        WeeklyStateSerializer writer;
        return writer.WriteWeek(week).Dump();
    }

    static Ref<MissionsStateModel> Read(const std::string& text, const MissionAssetReferenceModel& catalogue) {
        WeeklyStateSerializer reader;
        return reader.ReadWeek(Json::Parse(text), catalogue);
    }

private:
    std::string NextId() { return std::to_string(++_lastId); }

    Json WriteWeek(const MissionsStateModel& week) {
        // The week takes its id before any day does, because the days refer back to it by that id.
        Json root = Json::MakeObject({{"$id", NextId()}});
        const std::string rootId = root["$id"].AsString();
        Json days = Json::MakeArray();
        for (const auto& day : week._days) {
            Json item = Json::MakeObject({{"$id", NextId()}});
            item.Set("_sM", Json::MakeObject({{"$ref", rootId}}));
            item.Set("_i", day->_index);
            item.Set("_s", static_cast<int>(day->_state));
            Json missions = Json::MakeArray();
            for (const auto& mission : day->Missions) {
                missions.Add(WriteMission(*mission));
            }
            item.Set("_m", std::move(missions));
            days.Add(std::move(item));
        }
        root.Set("_d", std::move(days));
        root.Set("_wN", week._weekNumber);
        root.Set("_wY", week._weekYear);
        return root;
    }

    Json WriteMission(const MissionInstanceModel& mission) {
        Json item = Json::MakeObject({{"$id", NextId()}});
        item.Set("_c", mission._current);
        item.Set("_t", mission._target);
        item.Set("_bP", mission._bufferedProgress);
        item.Set("_cH", mission._completionHandled);
        item.Set("_mId", mission._mission->Id);
        item.Set("IC", mission._isClaimed);
        if (const auto& prize = mission._prizeCurrency) {
            item.Set("_PC", Json::MakeObject({{"Currency", static_cast<int>(prize->Currency)},
                                              {"Quantity", prize->Quantity},
                                              {"ChestType", prize->Quantity}}));
        } else {
            item.Set("_PC", nullptr);
        }
        item.Set("_mCM", WriteConfig(mission._config.Get()));
        return item;
    }

    Json WriteConfig(const MissionSingleConfigModel* config) {
        if (!config) {
            return nullptr;
        }
        // Configs are told apart by address, and one shared by several missions is written in full
        // once. If the first day's first two missions share a config, the week is 1, the day 2,
        // the first mission 3 and its config 4; the second mission is 5 and holds a reference to
        // 4.
        if (const auto written = _writtenConfigs.find(config); written != _writtenConfigs.end()) {
            return Json::MakeObject({{"$ref", written->second}});
        }
        const std::string id = NextId();
        _writtenConfigs.emplace(config, id);
        Json item = Json::MakeObject({{"$id", id}});
        const Json fields = config->ToJson();
        for (const auto& [key, value] : fields.Members()) {
            item.Set(key, value);
        }
        return item;
    }

    Ref<MissionsStateModel> ReadWeek(const Json& root, const MissionAssetReferenceModel& catalogue) {
        if (!root.IsObject()) {
            root.ThrowMismatch("a saved week");
        }
        auto week = MakeRef<MissionsStateModel>();
        week->_weekNumber = root["_wN"].AsInt();
        // A save may lack the year; the field then keeps its initial value.
        if (const Json* year = root.Find("_wY")) {
            week->_weekYear = year->AsInt();
        }
        for (const Json& item : root["_d"].Items()) {
            auto day = MakeRef<MissionDayModel>();
            day->_week = week;
            day->_index = item["_i"].AsInt();
            const int state = item["_s"].AsInt();
            // The range is tested on the integer before the cast, so a state outside the enum
            // stops the load instead of reaching the day.
            if (state < static_cast<int>(DayStates::Unset) || state > static_cast<int>(DayStates::Locked)) {
                throw JsonError("Unknown day state " + std::to_string(state));
            }
            day->_state = static_cast<DayStates>(state);
            for (const Json& missionJson : item["_m"].Items()) {
                day->AddMission(ReadMission(missionJson, catalogue));
            }
            day->LoadDayString();
            week->_days.push_back(std::move(day));
        }
        return week;
    }

    Ref<MissionInstanceModel> ReadMission(const Json& json, const MissionAssetReferenceModel& catalogue) {
        const std::string id = json["_mId"].AsString();
        auto definition = catalogue.GetAssetFromId(id);
        if (!definition) {
            throw JsonError("Unknown weekly mission '" + id + "'");
        }
        // The fixed-target constructor restores the saved target, where the config constructor
        // would draw a new one.
        auto mission = MakeRef<MissionInstanceModel>(std::move(definition), json["_t"].AsInt());
        mission->_current = json["_c"].AsInt();
        mission->_bufferedProgress = json["_bP"].AsInt();
        mission->_isClaimed = json["IC"].AsBool();
        if (const Json& prize = json["_PC"]; prize.IsObject()) {
            mission->_prizeCurrency =
                CurrencyAmount{static_cast<Currency>(prize["Currency"].AsInt()), prize["Quantity"].AsInt()};
        }
        // Missions must be read in the order they were written, because a reference can only point
        // to a config already read.
        mission->_config = ReadConfig(json["_mCM"]);
        // A mission completed before it was saved was handled then.
        mission->_completionHandled = json["_cH"].AsBool() || mission->IsCompleted();
        return mission;
    }

    Ref<MissionSingleConfigModel> ReadConfig(const Json& json) {
        if (json.IsNull()) {
            return nullptr;
        }
        if (const Json* ref = json.Find("$ref")) {
            const auto found = _readConfigs.find(ref->AsString());
            if (found == _readConfigs.end()) {
                throw JsonError("Unknown reference " + ref->AsString());
            }
            return found->second;
        }
        auto config = MissionSingleConfigModel::FromJson(json);
        if (const Json* id = json.Find("$id")) {
            _readConfigs.emplace(id->AsString(), config);
        }
        return config;
    }

    int _lastId = 0;
    std::map<const MissionSingleConfigModel*, std::string> _writtenConfigs;
    std::map<std::string, Ref<MissionSingleConfigModel>> _readConfigs;
};

namespace {

DateTime MondayOf(const DateTime& date) {
    // Stepping back by the weekday index gives one date for a whole week, so WeekNumber and
    // WeekYear agree for all its days.
    return date.Date().AddDays(-MissionsHelper::DayOfWeekToIndex(date.GetDayOfWeek()));
}

using MissionSet = std::set<const MissionModel*>;

void AddMissionsOf(const MissionDayModel& day, MissionSet& missions) {
    for (const auto& mission : day.Missions) {
        // The definition's address is the key, so two instances with different targets count as
        // the same mission.
        missions.insert(mission->MissionRef().Get());
    }
}

std::vector<Ref<MissionInstanceModel>> Without(const std::vector<Ref<MissionInstanceModel>>& missions,
                                               const MissionSet& used) {
    std::vector<Ref<MissionInstanceModel>> left;
    for (const auto& mission : missions) {
        if (!used.contains(mission->MissionRef().Get())) {
            left.push_back(mission);
        }
    }
    return left;
}

/// The missions of the latest day that has any.
MissionSet MissionsOfLastOfferedDay(const std::vector<Ref<MissionDayModel>>& days) {
    MissionSet missions;
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
        // A day being dealt counts as soon as it holds a mission, which also guards against
        // repeats within it.
        if (!(*day)->Missions.empty()) {
            AddMissionsOf(**day, missions);
            return missions;
        }
    }
    return missions;
}

} // namespace

// The week belongs to the year of its Monday. With Monday as index 0 and a year that starts on a
// Wednesday, the offset is 2; Monday 6 January is day 6, giving (6 - 1 + 2) / 7 + 1 = 2. The days
// from 1 to 5 January still count to the last week of the year before.
int MissionsStateModel::WeekNumber(const DateTime& date) {
    const DateTime monday = MondayOf(date);
    const DateTime firstOfYear = DateTime(monday.Year(), 1, 1);
    const int offset = MissionsHelper::DayOfWeekToIndex(firstOfYear.GetDayOfWeek());
    return (monday.DayOfYear() - 1 + offset) / 7 + 1;
}

int MissionsStateModel::WeekYear(const DateTime& date) {
    return MondayOf(date).Year();
}

bool MissionsStateModel::IsMatchingCurrentDateWeek() const {
    const DateTime now = ITimeController::LocalNowOrDevice();
    // A stored year of 0 means unknown and matches on the week number alone.
    return _weekNumber == WeekNumber(now) && (_weekYear == 0 || _weekYear == WeekYear(now));
}

void MissionsStateModel::KeepCurrentYear() {
    // Filling in a missing year while the week still matches stops the same week number from
    // matching again a year later.
    if (_weekYear == 0 && IsMatchingCurrentDateWeek()) {
        _weekYear = WeekYear(ITimeController::LocalNowOrDevice());
    }
}

int MissionsStateModel::GetAvailableDayIndex() {
    return MissionsHelper::DayOfWeekToIndex(ITimeController::LocalNowOrDevice().GetDayOfWeek());
}

void MissionsStateModel::Initialize() {
    const auto controller = Controller();
    const auto config = controller ? controller->ConfigModel() : nullptr;
    _days.clear();
    const int count = config ? static_cast<int>(config->MissionCountPerDay.size()) : 0;
    for (int index = 0; index < count; ++index) {
        _days.push_back(MakeRef<MissionDayModel>(index, Handle<MissionsStateModel>(this)));
    }
    const DateTime now = ITimeController::LocalNowOrDevice();
    _weekNumber = WeekNumber(now);
    _weekYear = WeekYear(now);
    TryGenerateMissions();
}

Handle<MissionDayModel> MissionsStateModel::GetCurrentDay() {
    // Dealing comes before the lookup, so a day that has just become current is handed out with
    // its missions.
    TryGenerateMissions();
    const int index = GetCurrentDayIndex();
    return index < static_cast<int>(_days.size()) ? Handle<MissionDayModel>(_days[static_cast<std::size_t>(index)])
                                                  : nullptr;
}

int MissionsStateModel::CurrentDayIndexFor(const std::vector<Ref<MissionDayModel>>& days, int todayIndex) {
    for (int position = static_cast<int>(days.size()) - 1; position >= 0; --position) {
        if (days[static_cast<std::size_t>(position)]->IsClaimed()) {
            // The day after the last claimed one is current, but not beyond today or the end of
            // the week. In a week of 7 days with positions 0 and 1 claimed, today's index 4 gives
            // min(4, 2, 6) = 2; with today's index 1 it stays at 1, the day already claimed.
            return std::min({todayIndex, position + 1, static_cast<int>(days.size()) - 1});
        }
    }
    // With nothing claimed the first day is current, however late in the week it is.
    return 0;
}

int MissionsStateModel::GetCurrentDayIndex() const {
    return CurrentDayIndexFor(_days, GetAvailableDayIndex());
}

void MissionsStateModel::UpdateDayStatesFor(const std::vector<Ref<MissionDayModel>>& days, int currentIndex,
                                            int todayIndex) {
    for (const auto& day : days) {
        if (day->IsClaimed()) {
            continue;
        }
        // With days 0 and 1 claimed, a current index of 2 and today's index 4, days 3 and 4 become
        // Available and 5 and 6 Locked.
        if (day->Index() == currentIndex) {
            day->SetState(DayStates::Current);
        } else if (day->Index() > todayIndex) {
            day->SetState(DayStates::Locked);
        } else {
            day->SetState(DayStates::Available);
        }
    }
}

void MissionsStateModel::UpdateDayStates() {
    UpdateDayStatesFor(_days, GetCurrentDayIndex(), GetAvailableDayIndex());
}

void MissionsStateModel::TryGenerateMissions() {
    if (!WeeklyMissionsController::IsEnabledAndFtaReached()) {
        return;
    }
    const int current = GetCurrentDayIndex();
    // The queue is shared by the days, so leftovers of one draw go to the next day before a new
    // draw is made.
    std::deque<Ref<MissionInstanceModel>> queue;
    for (int index = 0; index <= current && index < static_cast<int>(_days.size()); ++index) {
        MissionDayModel& day = *_days[static_cast<std::size_t>(index)];
        // Days past the current one are not dealt until the current index reaches them, and a day
        // with missions is not dealt again, even if it is short.
        if (day.Missions.empty()) {
            DealMissions(day, index, current, queue);
        } else {
            LookForObsoleteReward(day);
        }
    }
}

/// Deals the day its missions from the queue, drawing the queue anew whenever it runs out.
void MissionsStateModel::DealMissions(MissionDayModel& day, int dayIndex, int currentDay,
                                      std::deque<Ref<MissionInstanceModel>>& queue) {
    const auto controller = Controller();
    const auto chapters = ServiceController::TryGet<ChaptersController>();
    const int count = day.MissionCount();
    for (int slot = 0; slot < count; ++slot) {
        if (queue.empty()) {
            // Missions dealt so far are already on their day, so a new draw can leave them out.
            queue = GetRandomizedMissions();
        }
        if (queue.empty()) {
            // Nothing in the pool can be offered now: the day stays short rather than the feature stopping.
            return;
        }
        Ref<MissionInstanceModel> mission = std::move(queue.front());
        queue.pop_front();
        // A season prize for this day and slot takes the place of the prize drawn from the config.
        if (chapters && chapters->ShouldRewardChapterCurrency(dayIndex, slot)) {
            mission->SetPrizeCurrency(ChaptersController::MissionTap);
        }
        day.AddMission(mission);
        if (controller) {
            controller->MarkStateDirty();
        }
        TrackingHelper::TrackMissionOffered(currentDay, mission->Mission().Id, mission->TargetActual());
    }
}

std::deque<Ref<MissionInstanceModel>> MissionsStateModel::GetRandomizedMissions() const {
    const auto controller = Controller();
    const auto config = controller ? controller->ConfigModel() : nullptr;
    if (!config) {
        return {};
    }
    std::vector<Ref<MissionInstanceModel>> shuffled;
    for (auto& mission : config->GenerateMissions()) {
        if (mission->IsMeetRequirements()) {
            shuffled.push_back(std::move(mission));
        }
    }
    ListExtensions::OrderByRandomKey(shuffled);

    // Missions new this week first; else any but the last day's; else any at all.
    MissionSet usedThisWeek;
    for (const auto& day : _days) {
        AddMissionsOf(*day, usedThisWeek);
    }
    // For a pool of A, B and C with A dealt this week, B and C are left. Once all three are dealt
    // and the last day holds only C, the second pass leaves A and B.
    std::vector<Ref<MissionInstanceModel>> result = Without(shuffled, usedThisWeek);
    if (result.empty()) {
        result = Without(shuffled, MissionsOfLastOfferedDay(_days));
        if (result.empty()) {
            result = shuffled;
        }
    }
    return {result.begin(), result.end()};
}

Ref<MissionInstanceModel> MissionsStateModel::ReplaceMission(const Ref<MissionInstanceModel>& mission,
                                                             const Handle<MissionDayModel>& day) {
    if (!mission || !day) {
        return nullptr;
    }
    const int index = day->IndexOf(*mission);
    if (index < 0) {
        return nullptr;
    }
    // The old mission is still on its day during the draw, so its definition counts as used and
    // comes back only when the fallbacks allow it.
    auto queue = GetRandomizedMissions();
    if (queue.empty()) {
        return nullptr;
    }
    Ref<MissionInstanceModel> replacement = queue.front();
    return day->TryReplaceMissionAt(index, replacement) ? replacement : nullptr;
}

void MissionsStateModel::LookForObsoleteReward(MissionDayModel& day) const {
    if (ChaptersController::Enabled()) {
        return;
    }
    for (const auto& mission : day.Missions) {
        const auto& prize = mission->PrizeCurrency();
        if (!prize || prize->Currency != Currency::PNT_CHPT_1) {
            continue;
        }
        const auto& config = mission->GetMissionConfigModel();
        // A new prize is drawn from the config, or a fixed amount is given without one. The prize
        // reference points at the mission's own field, so it no longer shows the old value after
        // this call.
        mission->SetPrizeCurrency(
            config ? config->TryGenerateCurrencyPrize()
                   : std::optional<CurrencyAmount>(CurrencyAmount{Currency::CO, ObsoleteRewardCoins}));
        if (const auto controller = Controller()) {
            controller->MarkStateDirty();
        }
    }
}

void MissionsStateModel::ReplaceObsoleteMissions(const MissionConfigModel& config) {
    for (const auto& day : _days) {
        if (day->IsClaimed()) {
            continue;
        }
        for (int index = static_cast<int>(day->Missions.size()) - 1; index >= 0; --index) {
            const auto& mission = day->Missions[static_cast<std::size_t>(index)];
            if (!config.Exists(mission->GetMissionConfigModel().Get())) {
                // A failed replacement leaves the old mission in place. The draw uses the
                // controller's config and not the one passed in, so it fails when the controller
                // is not registered or has no config.
                ReplaceMission(mission, day);
            }
        }
    }
}

std::string MissionsStateModel::Serialize() const {
    return WeeklyStateSerializer::Write(*this);
}

Ref<MissionsStateModel> MissionsStateModel::Deserialize(const std::string& text,
                                                        const MissionAssetReferenceModel& catalogue,
                                                        const MissionConfigModel& config) {
    // Errors from parsing or reading pass through to the caller, so no half-read week is returned.
    Ref<MissionsStateModel> week = WeeklyStateSerializer::Read(text, catalogue);
    week->ReplaceObsoleteMissions(config);
    return week;
}

} // namespace Corvel
