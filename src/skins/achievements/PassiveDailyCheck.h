#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/data/DateTime.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string_view>

namespace Corvel {

class ITimeController;

/// Notices that the player comes back on the next day, for the consecutive-days missions, or missed one.
class PassiveDailyCheck final : public Component, public IService {
public:
    static constexpr std::string_view PLAYER_PREFS_LAST_CONNECTION = "LastConnection";
    static constexpr std::string_view PLAYER_PREFS_LAST_CONNECTIONV2 = "LastConnectionV2";

    void OnServiceInitialize() override;

    void CheckDailyReward();
    /// Nothing when the stored time cannot be read.
    std::optional<DateTime> GetLastTime() const;
    void SetLastTimeAsNow();

private:
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    static std::optional<DateTime> ReadLastTimeV2();

    CachedService<ITimeController> _time;
    bool _isInitialized = false;
};

} // namespace Corvel
