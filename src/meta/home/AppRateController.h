#pragma once

#include "core/async/AsyncService.h"

#include <string>
#include <string_view>

namespace Corvel {

enum class ChestType;

/// The moments at which a screen offers to show a pending prompt.
enum class AppRatePlacement { chest_opened = 0, game_finished = 1, country_complete = 2 };

/// Decides when the player is asked to rate the game: events count as ticks until a prompt is pending.
class AppRateController final : public AsyncService {
public:
    static constexpr std::string_view TickCountKey = "apc_ticks";
    static constexpr std::string_view PromptCountKey = "apc_trigg";
    static constexpr std::string_view PendingPromptKey = "apc_pending";

    void OnServiceInitialize() override;

    /// False for good once the last prompt has been shown.
    static bool IsEnabled();
    static int Ticks();
    static void SetTicks(int ticks);
    static int PromptsCount();
    static bool PendingPrompt();

    /// True when it prompted.
    static bool Prompt(AppRatePlacement placement);
    static void TriggerPrompt();

private:
    void OnDispose() override;
    void AccountForOpenedChest(ChestType chestType, const std::string& payload, bool isPaid);
};

} // namespace Corvel
