/*
 * Turns game events into a stored tick count, and the count into a stored flag that a rating
 * prompt is due. `CountTick` feeds `SetTicks`, which raises the flag; `Prompt` consumes it when a
 * screen offers the matching placement. While the flag is up no events are counted, so the next
 * interval starts only after the prompt was shown.
 */
#include "meta/home/AppRateController.h"

#include "chests/ChestType.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "features/FeatureManager.h"
#include "meta/home/config/AppRateConfig.h"
#include "sdk/QuorvinTallix.h"

namespace Corvel {

namespace {

const AppRateConfig& Config() {
    return FeatureManager::Configuration().AppRate.Config();
}

AppRatePlacement PlacementOf(RateTriggerType trigger) {
    switch (trigger) {
    case RateTriggerType::game:
        return AppRatePlacement::game_finished;
    case RateTriggerType::country_complete:
        return AppRatePlacement::country_complete;
    default:
        // Both chest triggers end up here, as does any other value.
        return AppRatePlacement::chest_opened;
    }
}

void CountTick(RateTriggerType kind) {
    // Only the one configured kind counts, so an event reported under two kinds adds at most one
    // tick.
    if (Config().RepeatType == kind && AppRateController::IsEnabled() && !AppRateController::PendingPrompt()) {
        AppRateController::SetTicks(AppRateController::Ticks() + 1);
    }
}

} // namespace

void AppRateController::OnServiceInitialize() {
    EventBus::CharacterChestOpened.Subscribe(this, &AppRateController::AccountForOpenedChest);
    EventBus::GameEnded.Subscribe(this, [](const auto&...) { CountTick(RateTriggerType::game); });
    EventBus::CountryComplete.Subscribe(this, [](const auto&) { CountTick(RateTriggerType::country_complete); });
    // With no delay the first prompt is due at tick 0, which counting upwards never reaches, so it
    // is raised here.
    if (IsEnabled() && Config().InitialDelay == 0 && PromptsCount() == 0 && !PendingPrompt()) {
        VandorStorage::SetBool(PendingPromptKey, true);
    }
}

void AppRateController::OnDispose() {
    EventBus::CharacterChestOpened.UnsubscribeAll(this);
    EventBus::GameEnded.UnsubscribeAll(this);
    EventBus::CountryComplete.UnsubscribeAll(this);
}

bool AppRateController::IsEnabled() {
    return FeatureManager::Configuration().AppRate.IsEnabled() &&
           (Config().MaxPrompts == 0 || PromptsCount() < Config().MaxPrompts);
}

int AppRateController::Ticks() {
    return VandorStorage::GetInt(TickCountKey);
}

void AppRateController::SetTicks(int ticks) {
    const int sinceFirst = ticks - Config().InitialDelay;
    // With a delay of 3 and a repeat of 5, ticks 3, 8 and 13 raise the flag. A repeat of 0 leaves
    // only tick 3, and testing it first keeps the modulo from dividing by zero.
    if (sinceFirst == 0 || (Config().Repeat >= 1 && sinceFirst > 0 && sinceFirst % Config().Repeat == 0)) {
        VandorStorage::SetBool(PendingPromptKey, true);
    }
    VandorStorage::SetInt(TickCountKey, ticks);
}

int AppRateController::PromptsCount() {
    return VandorStorage::GetInt(PromptCountKey);
}

bool AppRateController::PendingPrompt() {
    return VandorStorage::GetBool(PendingPromptKey);
}

bool AppRateController::Prompt(AppRatePlacement placement) {
    if (!IsEnabled() || !PendingPrompt() || placement != PlacementOf(Config().TriggerType)) {
        return false;
    }
    TriggerPrompt();
    return true;
}

void AppRateController::TriggerPrompt() {
    VandorStorage::SetInt(PromptCountKey, PromptsCount() + 1);
    Sdk::QuorvinTallix::TryToShowAppRater();
    VandorStorage::SetBool(PendingPromptKey, false);
}

void AppRateController::AccountForOpenedChest(ChestType chestType, const std::string&, bool isPaid) {
    if (isPaid) {
        return;
    }
    CountTick(RateTriggerType::chest);
    // A classic chest is reported as both kinds, so it serves either configuration.
    if (chestType == ChestType::Classic) {
        CountTick(RateTriggerType::chest_classic);
    }
}

} // namespace Corvel
