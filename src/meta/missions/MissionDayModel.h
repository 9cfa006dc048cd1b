#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/object/Object.h"
#include "meta/missions/MissionInstanceModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class MissionsStateModel;

/// How a day of the week's missions stands.
enum class DayStates { Unset = 0, Claimed = 1, Current = 2, Available = 3, Locked = 4 };

/// One day of the week's missions, with its state and its reward.
class MissionDayModel final : public Object {
public:
    MissionDayModel() = default;
    MissionDayModel(int index, Handle<MissionsStateModel> week);

    /// In slot order. The progress controller walks it; only the day changes it.
    std::vector<Ref<MissionInstanceModel>> Missions;

    int Index() const { return _index; }
    DayStates State() const { return _state; }
    void SetState(DayStates state) { _state = state; }
    const std::string& DayShortString() const { return _dayShortString; }
    /// `term`'s text with this day's name where it says "{[DAY_OF_WEEK_PARAMETER]}". A sentence that puts the name in
    /// a case asks for that form, "{[DAY_OF_WEEK_PARAMETER/genitive]}", and "WeeklyMissions/thursday_full/genitive"
    /// gives it ("বৃহস্পতিবারের"); a language without it shows the name as it stands. A name that begins the sentence
    /// takes a capital, since many languages write the days in small letters.
    std::string Sentence(std::string_view term) const;
    Handle<MissionsStateModel> Week() const { return _week; }

    int MissionCount() const;
    /// Read once per use: each read asks the economy again.
    CurrencyAmount Reward() const;
    bool IsClaimed() const { return _state == DayStates::Claimed; }
    void SetClaimed() { _state = DayStates::Claimed; }
    /// Every mission claimed, and the day not yet.
    bool IsClaimable() const;
    int ClaimedMissionsCount() const;
    bool IsAnythingClaimable() const;

    void AddMission(Ref<MissionInstanceModel> mission);
    /// The new mission takes the old one's prize.
    bool TryReplaceMissionAt(int index, Ref<MissionInstanceModel> mission);
    /// Completed ones first; slot order within each group.
    std::vector<Ref<MissionInstanceModel>> GetOrderedUnclaimedMissions() const;
    int IndexOf(const MissionInstanceModel& mission) const;
    void OnClick();

    void LoadDayString();
    /// A chest the player cannot use becomes its fallback currency.
    static CurrencyAmount FilterPrizeIfNecessary(CurrencyAmount amount);

private:
    friend class WeeklyStateSerializer;

    Handle<MissionsStateModel> _week;
    int _index = 0;
    DayStates _state = DayStates::Unset;
    std::string _dayShortString;
};

} // namespace Corvel
