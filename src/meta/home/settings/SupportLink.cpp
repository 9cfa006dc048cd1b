/*
 * Works out the address of the help page and adds what the page may be told. A configured path is
 * put behind the game's own host, while a full link is kept as it is. The language goes along only
 * to the game's own server, and the ids, build and cohorts only with analytics consent. An empty
 * address stays empty throughout, which callers can take as there being no page.
 */
#include "meta/home/settings/SupportLink.h"

#include "cloudsave/DataSavingController.h"
#include "core/services/ServiceController.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Application.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/home/config/SocialLinksConfig.h"
#include "sdk/QuorvinTallixCore.h"
#include "sdk/privacy/PrivacyManager.h"
#include "sdk/remoteconfig/DravelManager.h"
#include "sdk/tracking/AnalyticsUserIdHelper.h"
#include "social/session/NakamaService.h"
#include "utils/BuildInfo.h"
#include "utils/LaunchEnvironment.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

// Empty unless data saving is enabled, the player is logged in there and the backend service
// exists.
std::string BackendUserId() {
    const auto cloudSave = ServiceController::TryGet<DataSavingController>();
    const auto backend = ServiceController::TryGet<NakamaService>();
    const bool isSignedIn =
        FeatureManager::Configuration().DataSaving.IsEnabled() && cloudSave && cloudSave->IsLoggedIn();
    return isSignedIn && backend ? backend->UserId() : "";
}

// Blank names are dropped and the others trimmed, so " a", "" and "b" give "a;b".
std::string CohortNames() {
    std::vector<std::string> names;
    for (const std::string& name : Sdk::DravelManager::GetAbTestCohortNamesAsList()) {
        if (!Strings::IsBlank(name)) {
            names.push_back(Strings::Trim(name));
        }
    }
    return Strings::Join(names, ";");
}

std::string Configured() {
    return Strings::Trim(FeatureManager::Configuration().SocialLinksConfig.Config().SupportLink);
}

} // namespace

bool SupportLink::IsOnOwnServer() {
    const std::string link = Configured();
    // One leading slash marks a path, as in "/help". Two begin a link that names another host, as
    // in "//desk/help", and that must not be put behind the game's own.
    return link.starts_with('/') && !link.starts_with("//");
}

std::string SupportLink::Address() {
    std::string link = Configured();
    if (!IsOnOwnServer()) {
        return link;
    }
    // The game's own server serves its pages where it serves the privacy and configuration services.
    std::string host = LaunchEnvironment::SdkHost();
    // The path brings its own leading slash, so those at the end of the host go, or the address
    // would have two in a row.
    while (host.ends_with('/')) {
        host.pop_back();
    }
    // Without a host the path leads nowhere, so the result is empty and not a bare path.
    return host.empty() ? std::string() : host + link;
}

std::string SupportLink::Build() {
    std::string link = Address();
    const auto add = [&link](std::string_view key, const std::string& value) {
        // The link is searched anew for each parameter: the first gets '?' and the next '&', and a
        // configured link that already has a query gets '&' from the start. Values are escaped,
        // keys are not.
        link += fmt::format("{}{}={}", link.find('?') == std::string::npos ? '?' : '&', key, Strings::EscapeUrl(value));
    };
    // Stands before the consent check, so the page has its language even when nothing about the
    // player may be sent.
    if (!link.empty() && IsOnOwnServer()) {
        add("lang", Localization::CurrentLanguageCode());
    }
    if (link.empty() || !Sdk::QuorvinTallixCore::GetPrivacy().HasAnalyticsConsent()) {
        return link;
    }
    add("user_quorvin_id", Sdk::AnalyticsUserIdHelper::GetUserId());
    add("build_version", fmt::format("v{}_{}", Application::Version, BuildInfo::Number));
    // Added even when empty, unlike the cohorts below.
    add("user_nakama_id", BackendUserId());
    if (const std::string cohorts = CohortNames(); !cohorts.empty()) {
        add("user_cohort_names", cohorts);
    }
    return link;
}

} // namespace Corvel
