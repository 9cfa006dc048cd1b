#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "utils/saveddata/AbstractDataModel.h"

#include <cstdint>
#include <string_view>

namespace Corvel {

/// How long the game has ever run, as it is stored.
class PlaytimeDataModel final : public AbstractDataModel<PlaytimeDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "Playtime";

    std::int64_t TotalPlaytimeInSeconds() const { return GetLong("TotalPlaytimeInSeconds"); }
    void SetTotalPlaytimeInSeconds(std::int64_t seconds) { SetLong("TotalPlaytimeInSeconds", seconds); }
};

/// Adds to the total play time, in steps of game time.
class PlaytimeController final : public Component, public IService {
public:
    static constexpr int PlaytimeRefreshRate = 30;

    /// With the new total, in seconds.
    Event<std::int64_t> PlaytimeUpdated;

    void OnServiceInitialize() override;

private:
    void OnUpdate() override;

    float _lastPlaytimeUpdate = 0.f;
    bool _isInitialized = false;
};

} // namespace Corvel
