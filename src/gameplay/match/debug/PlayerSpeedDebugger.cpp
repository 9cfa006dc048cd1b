/*
 * Shows the local player's speed values in the debug menu and lets a tester scale the speed
 * through a multiplier of its own on the speed model. The labels and the scaling look the model up
 * anew when they run, so they follow the player from match to match. Whether the HUD is shown
 * lives in storage alone, which is read both at start and when the menu is drawn.
 */
#include "gameplay/match/debug/PlayerSpeedDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/match/IGameModeController.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "qa/overlays/PlayerSpeedDebugUtils.h"
#include "qa/overlays/PlayerSpeedHud.h"

namespace Corvel {

namespace {

constexpr std::string_view ShowSpeedHudKey = "Corvel.PlayerDebugger.ShowSpeedHud";

// The describing function is a plain pointer, so lambdas passed here cannot capture anything.
void AddSpeedLabel(FieldGroup& group, std::string name, std::string (*describe)(const PlayerSpeedModel&)) {
    group.LabelField(std::move(name), [describe]() -> std::string {
        const auto model = PlayerSpeedDebugger::LocalSpeedModel();
        return model ? describe(*model) : "N/A";
    });
}

std::string DescribeCap(const PlayerSpeedModel& model) {
    // A ceiling of zero or less means no cap.
    return model.AdditionalSpeedCeiling > 0.f ? Numbers::Format(model.AdditionalSpeedCeiling, "F1") : "Uncapped";
}

void ShowSpeedHud(bool isShown) {
    VandorStorage::SetBool(ShowSpeedHudKey, isShown);
    isShown ? PlayerSpeedHud::Create() : PlayerSpeedHud::Destroy();
}

} // namespace

Handle<PlayerSpeedModel> PlayerSpeedDebugger::LocalSpeedModel() {
    return PlayerSpeedDebugUtils::TryGetLocalSpeedModel();
}

float PlayerSpeedDebugger::SafeReciprocal(float value) {
    return Math::Approximately(value, 0.f) ? 1.f : 1.f / value;
}

void PlayerSpeedDebugger::OnServiceInitialize() {
    // Without the debugger service the HUD stays away too, even if storage says to show it.
    if (!ServiceController::IsRegistered<VandorDebugger>()) {
        return;
    }
    VandorDebugger::TryAdd(this, "Player Speed");
    if (VandorStorage::GetBool(ShowSpeedHudKey)) {
        PlayerSpeedHud::Create();
    }
}

void PlayerSpeedDebugger::DrawDebuggerMenu(FieldGroup& group) {
    AddSpeedLabel(group, "Current Speed",
                  [](const auto& model) { return Numbers::Format(model.GetLinearSpeed(), "F1"); });
    AddSpeedLabel(group, "Speed Cap", &DescribeCap);
    AddSpeedLabel(group, "Speed Base", [](const auto& model) { return Numbers::Format(model.BaseLinearSpeed, "F1"); });
    AddSpeedLabel(group, "Speed Multiplier",
                  [](const auto& model) { return Numbers::Format(model.LinearMultiplier(), "F2"); });

    group.FloatField("x", _debugSpeedMultiplyAmount, [this](float amount) {
        _debugSpeedMultiplyAmount = amount;
        ApplySpeedMultiply(amount);
    });
    // Undoes one step of the field above by applying the reciprocal: after 2 it multiplies by 0.5.
    group.ButtonField("%", [this] { ApplySpeedMultiply(SafeReciprocal(_debugSpeedMultiplyAmount)); });
    group.ButtonField("Refresh Speed Values", [this] { VandorDebugger::TryRefresh(this); });
    group.ToggleField("Show Speed HUD", VandorStorage::GetBool(ShowSpeedHudKey), &ShowSpeedHud);
}

void PlayerSpeedDebugger::ApplySpeedMultiply(float factor) {
    const Handle<PlayerSpeedModel> model = LocalSpeedModel();
    if (!model) {
        return;
    }
    // The multiplier ID belongs to one model, so a new model first gets a neutral entry of 1 and
    // the scaling starts over.
    if (model != _debugTrackedSpeedModel) {
        _debugTrackedSpeedModel = model;
        _debugSpeedMultiplierId = model->AddMultiplier(1.f, 1.f);
    }
    // Factors build on each other: 1.5 and then 2 give 3, and the reciprocal of 2 brings that back
    // to 1.5.
    const float multiplier = model->GetLinearMultiplier(_debugSpeedMultiplierId) * factor;
    model->UpdateMultiplier(_debugSpeedMultiplierId, multiplier, multiplier);
    VandorDebugger::TryRefresh(this);
}

} // namespace Corvel
