#pragma once

#include "core/services/IService.h"
#include "engine/data/Json.h"
#include "utils/saveddata/AbstractDataModel.h"
#include "utils/saveddata/SerializableDictionary.h"

#include <map>
#include <vector>

namespace Corvel {

/// The tiers of a new player. A table has a row for each tracked day and a threshold for each tier.
struct UserQualityParameters {
    using Tiers = std::vector<std::vector<float>>;

    std::vector<std::string> DayEventFormats{"d{0}okUser", "d{0}goodUser", "d{0}bestUser"};
    /// Attribution tokens by event name, in place of those that ship with the game.
    std::map<std::string, std::string> AdjustDayEventFormats;
    /// The number of whole days at which each row ends.
    std::vector<int> TrackDays{1, 2, 4};
    Tiers SessionCountDaysQualityTiers{{7, 10, 15}, {8, 12, 23}, {10, 15, 23}};
    Tiers PlaytimeDaysQualityTiers{{1400, 2000, 3100}, {2200, 3200, 4500}, {2500, 3400, 4800}};
    Tiers AdImpressionsDaysQualityTiers{{11, 17, 22}, {15, 24, 37}, {19, 33, 51}};
    Tiers PurchaseCountDaysQualityTiers{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};

    /// The keys are the letters "A" to "G", in the order of the fields. Throws `JsonError`.
    static UserQualityParameters Parse(std::string_view text);
};

/// What is kept of the tiers.
class UserQualityDataModel final : public AbstractDataModel<UserQualityDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "UserQuality";

    bool HasEnded() const { return GetBool("DisableAnalytics") || GetBool("IsAllAnalyticsSent"); }
    void End(bool isAllAnalyticsSent);
    /// These answer the new total.
    int CountPurchase() { return Increment("TotalPurchaseCount"); }
    int CountAdImpression() { return Increment("TotalAdImpressionCount"); }
    /// The highest tier that was reported, by tracked day.
    using DayTiers = DataDictionary<int, int>;

    /// Empty when the record is missing or damaged.
    DayTiers DayTierSent() const;
    void SetDayTierSent(const DayTiers& tiers);

private:
    int Increment(std::string_view key);
};

/// Sorts a new player into tiers by sessions, play time, ads seen and purchases, and reports each tier once.
class UserQualityController final : public Object, public IService {
public:
    void OnServiceInitialize() override;

    bool IsActive() const { return _isActive; }
    void IncreaseAdImpressions();
    void IncreasePurchaseCount();
    /// With the total, in seconds.
    void OnPlaytimeUpdated(std::int64_t playtime);

private:
    void TrySendEvents(float value, const UserQualityParameters::Tiers& tiers);
    void SendTier(int day, std::size_t tier) const;
    void ForceDisableTracking(bool isAllAnalyticsSent);

    UserQualityDataModel _data;
    UserQualityParameters _parameters;
    bool _isActive = false;
};

} // namespace Corvel
