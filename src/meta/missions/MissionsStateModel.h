#pragma once

#include "engine/data/DateTime.h"
#include "engine/object/Object.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionEventBus.h"

#include <deque>
#include <string>
#include <vector>

namespace Corvel {

class MissionAssetReferenceModel;
class MissionConfigModel;

/// The saved week of missions: one day per configured entry, Monday first, and the week it was made in. A day becomes
/// current once the day before it is claimed and its weekday has come. Each week has its own bus, which is not saved.
class MissionsStateModel final : public Object {
public:
    MissionsStateModel() : _bus(MakeRef<MissionEventBus>()) {}

    /// The week of the year of the date's Monday: weeks begin on Monday, and one that holds 1 January belongs to the
    /// year of its Monday, so that the new year never splits a week.
    static int WeekNumber(const DateTime& date);
    /// The year of the date's Monday, which tells a week from the one of the same number in another year.
    static int WeekYear(const DateTime& date);
    /// Monday 0 ... Sunday 6, of the trusted local now.
    static int GetAvailableDayIndex();

    /// One day per configured entry, this week's number, and the current day's missions.
    void Initialize();

    const std::vector<Ref<MissionDayModel>>& Days() const { return _days; }
    Handle<MissionEventBus> EventBus() const { return _bus; }

    /// A week saved without its year matches on its number alone.
    bool IsMatchingCurrentDateWeek() const;
    /// Gives a week saved without its year the current one, once it has matched, so that the same number a year
    /// later is another week.
    void KeepCurrentYear();
    /// Fills the days up to the current one first.
    Handle<MissionDayModel> GetCurrentDay();
    int GetCurrentDayIndex() const;
    void UpdateDayStates();
    bool IsDayLastAvailableDay(const MissionDayModel& day) const { return day.Index() == GetAvailableDayIndex(); }
    /// A fresh random mission in the old one's slot, with the old prize; null when none could be drawn.
    Ref<MissionInstanceModel> ReplaceMission(const Ref<MissionInstanceModel>& mission,
                                             const Handle<MissionDayModel>& day);

    /// The saved form, with references kept as "$id" and "$ref".
    std::string Serialize() const;
    /// Throws on malformed text or a mission kind missing from the catalogue.
    static Ref<MissionsStateModel> Deserialize(const std::string& text, const MissionAssetReferenceModel& catalogue,
                                               const MissionConfigModel& config);

    /// With explicit day indices, so that the rules can be run for any date.
    static int CurrentDayIndexFor(const std::vector<Ref<MissionDayModel>>& days, int todayIndex);
    static void UpdateDayStatesFor(const std::vector<Ref<MissionDayModel>>& days, int currentIndex, int todayIndex);

private:
    friend class WeeklyStateSerializer;

    void TryGenerateMissions();
    void DealMissions(MissionDayModel& day, int dayIndex, int currentDay, std::deque<Ref<MissionInstanceModel>>& queue);
    std::deque<Ref<MissionInstanceModel>> GetRandomizedMissions() const;
    void LookForObsoleteReward(MissionDayModel& day) const;
    void ReplaceObsoleteMissions(const MissionConfigModel& config);
    void Adopt(const Ref<MissionDayModel>& day);

    std::vector<Ref<MissionDayModel>> _days;
    int _weekNumber = 0;
    int _weekYear = 0;
    Ref<MissionEventBus> _bus;
};

} // namespace Corvel
