#pragma once

#include "appservices/shortcuts/IShortcutsPlatform.h"
#include "core/async/AsyncService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// Decides which launcher shortcuts exist, names them in the player's language and hands the set to the launcher
/// whenever it may have changed: once the configuration is ready, at every pause, on a change of language and after
/// the free chest is claimed.
class ShortcutsService final : public AsyncService {
public:
    static constexpr std::string_view FreeChestTitleKey = "shortcuts_free_chest_title";
    static constexpr std::string_view FreeChestSubtitleKey = "shortcuts_free_chest_subtitle";
    static constexpr std::string_view FreeChestShortLabelKey = "shortcuts_free_chest_short_label";
    static constexpr std::string_view SupportTitleKey = "shortcuts_support_title";
    static constexpr std::string_view SupportSubtitleKey = "shortcuts_support_subtitle";
    static constexpr std::string_view SupportShortLabelKey = "shortcuts_support_short_label";
    static constexpr std::string_view StayTitleKey = "shortcuts_stay_title";
    static constexpr std::string_view StaySubtitleKey = "shortcuts_stay_subtitle";
    static constexpr std::string_view StayShortLabelKey = "shortcuts_stay_short_label";
    static constexpr std::string_view FreeChestClaimedKey = "Shortcuts.FreeChestClaimed";

    void Construct(std::shared_ptr<IShortcutsPlatform> platform) { _platform = std::move(platform); }
    void OnServiceInitialize() override;

    static bool IsFreeChestClaimed();
    void MarkFreeChestClaimed();

    static std::vector<ShortcutDefinition> BuildActiveSet();
    void PushActiveSet();

private:
    void OnDispose() override;
    Task<> PushWhenConfigured();
    void OnApplicationPause(bool paused);
    void OnRelocalize();

    std::shared_ptr<IShortcutsPlatform> _platform;
    std::optional<std::string> _lastPushedHash;
};

} // namespace Corvel
