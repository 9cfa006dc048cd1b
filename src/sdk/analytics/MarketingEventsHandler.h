#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/scene/Component.h"
#include "utils/saveddata/AbstractDataModel.h"

namespace Corvel {

class ITimeController;

/// What is kept of a player's first two days.
class MarketingDataModel final : public AbstractDataModel<MarketingDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "Marketing";

    /// A date that is missing or damaged becomes `now`.
    DateTime FirstLaunchDate(DateTime now);
    void AddPlayTime(int seconds);
    int PlayTimeInMinutes() const { return GetInt("LastPlayTime"); }
    bool D0EventSent() const { return GetBool("D0EventSent"); }
    void SetD0EventSent() { SetBool("D0EventSent", true); }
    bool D1EventSent() const { return GetBool("D1EventSent"); }
    void SetD1EventSent() { SetBool("D1EventSent", true); }
};

/// Counts a new player's time, and reports it with the sessions when the first and the second day have passed.
class MarketingEventsHandler final : public Component, public IService {
public:
    void OnServiceInitialize() override;

private:
    void OnUpdate() override;
    void CheckConditions();

    MarketingDataModel _dataModel;
    CachedService<ITimeController> _time;
    bool _isCounting = false;
    float _lastUpdate = 0.f;
};

} // namespace Corvel
