#pragma once

#include "engine/data/Fields.h"

#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// When audio ads play. Times are in seconds.
struct AudioAdConfig {
    static constexpr std::string_view ClassName = "Quorvin.Tallix.Ads.AudioAdConfig";

    /// A network's name, or a main one and a fallback joined by "/".
    std::string adNetwork;
    /// 0 switches audio ads off.
    int gameStartTriggerFrequency = 0;
    int coolDownBetweenAudioAds = 0;
    bool killWhenFsOrRvStarts = false;
    bool killWhenGameFinishes = false;
    int closePopupCappingPerSession = 0;
    int closePopupFrequencyPerImpression = 0;
    int firstAudioAdGracePeriod = 0;
    int nextAudioAdGracePeriod = 0;

    CORVEL_FIELDS(adNetwork, gameStartTriggerFrequency, coolDownBetweenAudioAds, killWhenFsOrRvStarts,
                  killWhenGameFinishes, closePopupCappingPerSession, closePopupFrequencyPerImpression,
                  firstAudioAdGracePeriod, nextAudioAdGracePeriod)
};

} // namespace Corvel::Sdk
