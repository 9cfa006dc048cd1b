#pragma once

#include "core/async/AsyncService.h"
#include "economy/CurrencyAmount.h"
#include "meta/missions/daily/V2Mission.h"

#include <array>
#include <map>
#include <string>

namespace Corvel {

class Sprite;

/// The pictures of the mission icons and of the chests that missions give, and the icons loaded ahead for the banners.
class MissionsV2IconsHolder final : public AsyncService {
public:
    static constexpr int IconCount = 12;

    void OnServiceInitialize() override {}

    /// The art of an icon; any other value is out of range.
    std::string GetMissionIcon(MissionIconId id) const;
    /// Null until the preload has loaded it, and after disposal.
    Ref<Sprite> GetLoadedIcon(MissionIconId id) const;
    /// The art of a chest amount's chest type; any other type is out of range.
    std::string GetChestIcon(CurrencyAmount chest) const;
    Ref<Sprite> GetChestSprite(CurrencyAmount chest) const;

    /// Loads every icon once; a second call while loading, or once loaded, does nothing.
    Task<> Preload();

    /// The art of each icon, by `MissionIconId`.
    std::array<std::string, IconCount> Icons{"skull", "flag",      "gamepad", "chest",      "crown", "target",
                                             "paint", "stopwatch", "dice",    "characters", "heart", "bolt"};
    std::string CommonChestIcon = "chests/common";
    std::string RareChestIcon = "chests/rare";
    std::string EpicChestIcon = "chests/epic";
    std::string LegendaryChestIcon = "chests/legendary";
    std::string ClassicChestIcon = "chests/common";

private:
    void OnDispose() override;

    std::map<MissionIconId, Ref<Sprite>> _loadedIcons;
    bool _preloading = false;
};

} // namespace Corvel
