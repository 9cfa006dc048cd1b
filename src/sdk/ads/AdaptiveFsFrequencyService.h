#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

/// Paces the interstitials.
// TODO(sdk/ads): everything but what the match calls
class AdaptiveFsFrequencyService final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool WouldShow(const std::string& /*interstitialType*/, bool /*checkFsAvailable*/,
                   bool /*ignoreConditions*/) const {
        return false;
    }
    void ShowInterstitial(const std::function<void(bool)>& onComplete, bool /*ignoreConditions*/,
                          const std::string& /*interstitialType*/, bool /*checkFsAvailable*/) {
        onComplete(false);
    }
};

} // namespace Corvel
