/*
 * Fills the debug menu with buttons for a small kill text, for one announcement tier each, and for
 * all tiers in turn. The tier buttons and the sequence take their kill counts from the same list
 * and play them through the counter view, so its own settings still apply.
 */
#include "gameplay/hud/counters/GameplayKillToastDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/services/ServiceController.h"
#include "gameplay/hud/counters/KillCountVariantView.h"
#include "gameplay/hud/texts/FlyingTextController.h"
#include "gameplay/hud/texts/FlyingTextData.h"
#include "gameplay/hud/texts/KillTextEffectModel.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float TierInterval = 1.5f;

} // namespace

GameplayKillToastDebugger::GameplayKillToastDebugger(KillCountVariantView& counter) : _counter(counter) {}

void GameplayKillToastDebugger::DrawDebuggerMenu(FieldGroup& group) {
    group.ButtonField("Spawn +kill small toast", [] {
        ServiceController::Get<FlyingTextController>()->ShowText({.Type = GameplayFlyingTextType::Kill, .Value = 1.f});
    });
    group.ButtonField("Play All Tiers", [this] { PlayAllTiers(InitMainTokenSource()).Forget(); });
    for (const TextPerKillModel& tier : KillTextEffectModel::KillToastTexts()) {
        // The kill count is captured by value because the button is pressed after the loop
        // variable is gone.
        group.ButtonField(fmt::format("Tier {}: {}", tier.KillCount, tier.DefaultText),
                          [this, kills = tier.KillCount] { _counter->DebugPlayTier(kills); });
    }
}

Task<> GameplayKillToastDebugger::PlayAllTiers(CancellationToken token) {
    for (const TextPerKillModel& tier : KillTextEffectModel::KillToastTexts()) {
        _counter->DebugPlayTier(tier.KillCount);
        // The pause also follows the last tier; the token can end the sequence here.
        co_await Delay(TierInterval, token);
    }
}

} // namespace Corvel
