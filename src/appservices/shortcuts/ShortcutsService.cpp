/*
 * Builds the set of launcher shortcuts from the remote configuration, the stored claim flag and
 * the current language, and pushes it to the platform when it differs from the last one pushed.
 * Initialization subscribes to pause and language events, then waits for the feature configuration
 * before the first push. The events and the claim all lead to PushActiveSet, which rebuilds the
 * whole set each time, so no trigger has to say what changed. The callers check that the
 * configuration is ready, because the set built before then is empty.
 */
#include "appservices/shortcuts/ShortcutsService.h"

#include "appservices/shortcuts/ShortcutsConfig.h"
#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/home/settings/SupportLink.h"
#include "sdk/QuorvinTallixBehaviour.h"
#include "utils/BuildInfo.h"

#include <fmt/format.h>

#include <exception>

namespace Corvel {

namespace {

// Three pairs of a localization term and the English text used when the term gives nothing. The
// fields are views and are filled by position, so their order matters to the callers below.
struct Labels {
    std::string_view Title;
    std::string_view TitleFallback;
    std::string_view Subtitle;
    std::string_view SubtitleFallback;
    std::string_view ShortLabel;
    std::string_view ShortLabelFallback;
};

// Empty text counts as blank too, since the search then finds nothing.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

// A translation made of white space is treated as missing, so the launcher does not show an empty
// label.
std::string Label(std::string_view term, std::string_view fallback) {
    const std::optional<std::string> translated = Localization::TryTranslate(term);
    return translated && !IsBlank(*translated) ? *translated : std::string(fallback);
}

// The application id serves as the scheme: the host "stay" gives the id followed by "://stay".
std::string GameUri(std::string_view host) {
    return fmt::format("{}://{}", BuildInfo::ApplicationId, host);
}

void AddShortcut(std::vector<ShortcutDefinition>& set, ShortcutId id, const Labels& labels, std::string uri,
                 std::string_view actionKind, std::string_view iconKey) {
    ShortcutDefinition shortcut{.id = Enum::Name(id),
                                .title = Label(labels.Title, labels.TitleFallback),
                                .subtitle = Label(labels.Subtitle, labels.SubtitleFallback),
                                .shortLabel = Label(labels.ShortLabel, labels.ShortLabelFallback),
                                .uri = std::move(uri),
                                .actionKind = std::string(actionKind),
                                .iconKey = std::string(iconKey)};
    // A shortcut without a title is left out, while a missing short label is replaced by the
    // title.
    if (shortcut.title.empty()) {
        return;
    }
    if (shortcut.shortLabel.empty()) {
        shortcut.shortLabel = shortcut.title;
    }
    set.push_back(std::move(shortcut));
}

} // namespace

void ShortcutsService::OnServiceInitialize() {
    Sdk::QuorvinTallixBehaviour::OnApplicationPauseEvent().Subscribe(this, &ShortcutsService::OnApplicationPause);
    Localization::Changed().Subscribe(this, &ShortcutsService::OnRelocalize);
    // The desktop's menu starts this copy of the game from now on, whether or not the start gets as far as a push.
    if (_platform) {
        _platform->FollowThisInstall();
    }
    // The wait runs on its own, so initialization does not stand still until the configuration
    // arrives.
    PushWhenConfigured().Forget();
}

void ShortcutsService::OnDispose() {
    Sdk::QuorvinTallixBehaviour::OnApplicationPauseEvent().Unsubscribe(this, &ShortcutsService::OnApplicationPause);
    Localization::Changed().Unsubscribe(this, &ShortcutsService::OnRelocalize);
}

Task<> ShortcutsService::PushWhenConfigured() {
    // The lifetime token ties the wait to this service, so that the push does not run on a service
    // that has ended.
    co_await WaitUntil(&FeatureManager::IsInitialized, LifetimeToken());
    PushActiveSet();
}

bool ShortcutsService::IsFreeChestClaimed() {
    return VandorStorage::GetBool(FreeChestClaimedKey);
}

void ShortcutsService::MarkFreeChestClaimed() {
    // The flag is stored before the push because BuildActiveSet reads it from storage. Before the
    // configuration is ready no push is made here; the one in PushWhenConfigured will see the
    // flag.
    VandorStorage::SetBool(FreeChestClaimedKey, true);
    if (FeatureManager::IsInitialized()) {
        PushActiveSet();
    }
}

std::vector<ShortcutDefinition> ShortcutsService::BuildActiveSet() {
    std::vector<ShortcutDefinition> set;
    if (!FeatureManager::IsInitialized()) {
        return set;
    }
    const ShortcutsConfig& config = FeatureManager::Configuration().ShortcutsConfig.Config();
    // An empty set is still pushed, which takes away the shortcuts of an earlier push.
    if (!config.IsEnabled) {
        return set;
    }
    // With all switches on, a support address present and the chest claimed, the set is ReportBug
    // then Stay.
    if (config.FreeChestEnabled && !IsFreeChestClaimed()) {
        AddShortcut(set, ShortcutId::FreeChest,
                    {FreeChestTitleKey, "Get a free chest!", FreeChestSubtitleKey, "Claim your free reward",
                     FreeChestShortLabelKey, "Free chest"},
                    GameUri("freechest"), "deeplink", "gift");
    }
    if (config.BugReportEnabled && !SupportLink::Address().empty()) {
        // A page of the game's own server is reached through the game, which starts the server: its address changes
        // with each start.
        const bool isOwn = SupportLink::IsOnOwnServer();
        AddShortcut(set, ShortcutId::ReportBug,
                    {SupportTitleKey, "Share feedback", SupportSubtitleKey, "Get help & support", SupportShortLabelKey,
                     "Support"},
                    isOwn ? GameUri("help") : SupportLink::Address(), isOwn ? "deeplink" : "external", "pen");
    }
    if (config.StayEnabled) {
        AddShortcut(
            set, ShortcutId::Stay,
            {StayTitleKey, "Stay with us!", StaySubtitleKey, "You matter to us", StayShortLabelKey, "Don't go!"},
            GameUri("stay"), "deeplink", "ruzuv");
    }
    return set;
}

void ShortcutsService::PushActiveSet() {
    const std::vector<ShortcutDefinition> set = BuildActiveSet();
    std::string json = ShortcutsPayload::ToJson(set);
    // _lastPushedHash holds the whole JSON, not a digest. It is empty at the start of a run, so
    // the first push goes through even for an empty set.
    if (json == _lastPushedHash || !_platform) {
        return;
    }
    try {
        _platform->SetShortcuts(set);
        // Stored after SetShortcuts returns: if that throws, the old value stays and the next
        // trigger tries the same set again.
        _lastPushedHash = std::move(json);
    } catch (const std::exception& exception) {
        VandorLogger::LogWarning(
            fmt::format("[Shortcuts] ShortcutsService.PushActiveSet failed: {}", exception.what()));
    }
}

void ShortcutsService::OnApplicationPause(bool paused) {
    // Acts on the way into the pause, not on the return; an unchanged set costs no platform call.
    if (paused && FeatureManager::IsInitialized()) {
        PushActiveSet();
    }
}

void ShortcutsService::OnRelocalize() {
    if (FeatureManager::IsInitialized()) {
        PushActiveSet();
    }
}

} // namespace Corvel
