/*
 * Composes the text of a debug panel: the level, the attempt, and a line for each authored
 * mechanic that sets the pads now placed against the planned count. Describe looks its services up
 * on every call and treats each as optional, so a missing one shows as zeros or "none" instead of
 * failing.
 */
#include "gameplay/arena/mechanics/GameplayMechanicsHUD.h"

#include "engine/data/Numbers.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/match/spawning/Spawnable.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

/// The placed pads of one mechanic: each group's first, and all of them with the combo siblings.
struct PlacedPads {
    int seeds = 0;
    int total = 0;
};

PlacedPads CountPlaced(std::string_view spawneeId) {
    PlacedPads placed;
    // The panel may be open outside a match, where nothing has been placed.
    const auto spawning = ServiceController::TryGet<SpawnManager>();
    if (!spawning) {
        return placed;
    }
    for (const Handle<Spawnable>& item : spawning->SpawnedObjects()) {
        // A handle in the list may be empty, so it is tested before its type is read.
        if (item && item->type == spawneeId) {
            ++placed.total;
            // A sibling raises the total alone, so total minus seeds is the number of pads that
            // combos have added.
            placed.seeds += item->ComboSibling ? 0 : 1;
        }
    }
    return placed;
}

/// "Boost:   2(5) / 2.5" is two groups with five pads between them, of a planned 2.5.
std::string MechanicLine(std::string_view label, std::string_view spawneeId,
                         const GameplayMechanicsResolvedBlock& block) {
    // This test comes before the one for Enabled, so a mechanic that was never authored leaves no
    // line at all, while an authored one that is switched off reads "locked".
    if (!block.Authored) {
        return {};
    }
    if (!block.Enabled) {
        return fmt::format("\n{}:   locked", label);
    }
    const auto [seeds, total] = CountPlaced(spawneeId);
    // The brackets appear only when siblings exist: three groups of one pad each read "3 / 2.5",
    // not "3(3) / 2.5".
    const std::string withSiblings = seeds < total ? fmt::format("({})", total) : "";
    return fmt::format("\n{}:   {}{} / {}", label, seeds, withSiblings, Numbers::Format(block.Count, "0.##"));
}

std::string MechanicLines() {
    using Controller = GameplayMechanicsController;
    const auto mechanics = ServiceController::TryGet<Controller>();
    // Before a first plan is resolved the result is empty, which Describe turns into "none". A
    // plan with no authored block ends the same way.
    if (!mechanics || !mechanics->LastResolved()) {
        return {};
    }
    const GameplayMechanicsResolvedConfig& plan = *mechanics->LastResolved();
    return MechanicLine("Boost", Controller::SpeedBoostSpawneeId, plan.SpeedBoost) +
           MechanicLine("Ramp", Controller::JumpingRampSpawneeId, plan.JumpingRamp) +
           MechanicLine("Tunnel", Controller::TunnelSpawneeId, plan.Tunnel) +
           MechanicLine("Pump", SpawnManager::PumpTowerId, plan.Pump);
}

} // namespace

Ref<GameplayMechanicsHUD> GameplayMechanicsHUD::Build(Node& parent) {
    Draft root(parent, "GameplayMechanicsHUD");
    auto& hud = root->Add<GameplayMechanicsHUD>();
    hud.BuildPanel("GM", Corner::TopRight);
    return root.Wake(hud);
}

std::string GameplayMechanicsHUD::Describe() {
    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    const DtsProgressionContext* context = tuning ? tuning->ActiveOrWorld() : nullptr;
    const std::string lines = MechanicLines();
    return fmt::format("<b>GM</b>\nLevel:   {}\nAttempt: {}{}", tuning ? tuning->CurrentLevel() : 0,
                       context ? context->Attempts() : 0, lines.empty() ? "\nnone" : lines);
}

} // namespace Corvel
