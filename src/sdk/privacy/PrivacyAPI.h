#pragma once

#include "engine/async/Task.h"
#include "engine/data/Fields.h"
#include "engine/data/Json.h"
#include "sdk/privacy/PrivacyCache.h"

#include <optional>
#include <string>

namespace Corvel::Sdk {

/// The privacy service's word on where the player is and what must be asked.
struct NeedConsent {
    bool embargoed_country = false;
    std::string country_code;
    /// Texts for the privacy screens, by name.
    Json texts;
    bool is_gdpr = false;
    std::string privacy_version;
    bool is_ccpa = false;
    bool ads_enforcement = false;
    bool adjust_enforcement = false;

    CORVEL_FIELDS(embargoed_country, country_code, texts, is_gdpr, privacy_version, is_ccpa, ads_enforcement,
                  adjust_enforcement)
};

enum class DataRequest { Delete, Access };

/// The three exchanges with the privacy service. Each gives up after three seconds, and none is repeated here.
class PrivacyAPI {
public:
    /// False offline, and when no service is set.
    static bool IsReachable();

    static Task<std::optional<NeedConsent>> AskNeedConsent();
    static Task<bool> ConsentInsights(PrivacyConsent consent);
    static Task<bool> SendDataRequest(DataRequest action, std::string email);
};

} // namespace Corvel::Sdk
