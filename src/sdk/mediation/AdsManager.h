#pragma once

#include <string>

namespace Corvel::Sdk {

/// Owns the SDK's ads and their mediation.
// TODO(sdk/mediation): everything. Initialize is called again whenever the consent changes; InitializeMediation once.
class AdsManager {
public:
    static void Initialize() {}
    static void InitializeMediation(bool /*adsConsent*/) {}
    static void IncrementGamesPlayed() {}
    static std::string MediationName() { return "local"; }
};

} // namespace Corvel::Sdk
