/*
 * Shows the state of difficulty tuning in the debug menu, lets it be changed, and switches two
 * panels over the game. The set of fields depends on the active track and on the modules its
 * resolved level uses, so a change of either rebuilds the section, while game start and end just
 * refresh it. Most labels read their value through a lambda, from references and pointers taken
 * while drawing. Overrides are written into the tuning controller, and the buttons below them
 * resolve the level again.
 */
#include "gameplay/bots/debug/DifficultyTuningDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/mechanics/GameplayMechanicsHUD.h"
#include "gameplay/bots/debug/DifficultyTuningHUD.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemConfig.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

using Tuning = DifficultyTuningSystemController;

// Gives the name for 0 to 2 and the bare number for other values, so 2 reads "Near" and 3 reads
// "3".
std::string BiasName(int bias) {
    constexpr std::array Names{"Random", "Far", "Near"};
    return bias >= 0 && bias < std::ssize(Names) ? Names[bias] : std::to_string(bias);
}

} // namespace

// Root tells whether the panel exists, so asking twice for the same state neither builds a second
// panel nor destroys one twice.
void DifficultyTuningDebugger::Overlay::Show(bool isShown) {
    if (isShown && !Root) {
        Root = Build(Scenes::Persistent().Root());
    } else if (!isShown && Root) {
        // Root is emptied before the node is destroyed, so a later Show(true) builds a new panel.
        Destroy(*std::exchange(Root, nullptr));
    }
}

void DifficultyTuningDebugger::OnServiceInitialize() {
    // Build hands back the panel's owner node, because that is what Overlay keeps and later
    // destroys.
    _hud = {"DTS_HudEnabled", [](Node& parent) -> Node& { return DifficultyTuningHUD::Build(parent)->Owner(); }};
    _gmHud = {"DTS_GmHudEnabled", [](Node& parent) -> Node& { return GameplayMechanicsHUD::Build(parent)->Owner(); }};
    for (Overlay* overlay : {&_hud, &_gmHud}) {
        // Brings back the panels that were left on, as saved under their keys.
        overlay->Show(VandorStorage::GetBool(overlay->Key));
    }

    const auto refresh = [this](const auto&...) { VandorDebugger::TryRefresh(this); };
    // Another track or level may have other modules, and so other fields.
    const auto rebuild = [this](const auto&) { RebuildSection(); };
    EventBus::GameStarted.Subscribe(this, refresh);
    EventBus::GameEnded.Subscribe(this, refresh);
    EventBus::CountryComplete.Subscribe(this, rebuild);
    // Without the tuning service there is no track to follow, and DrawDebuggerMenu shows a single
    // label.
    if (const auto tuning = ServiceController::TryGet<Tuning>()) {
        tuning->ActiveTrackChanged.Subscribe(this, rebuild);
    }
    RebuildSection();
}

// The panels hang under the persistent scene's root, so they are taken down here. Show does not
// touch the storage, so the saved switches stay as they are.
void DifficultyTuningDebugger::Dispose() {
    _hud.Show(false);
    _gmHud.Show(false);
}

void DifficultyTuningDebugger::RebuildSection() {
    // The old section goes first, so that the new one does not stand beside it.
    VandorDebugger::TryRemove(this);
    VandorDebugger::TryAdd(this, "Difficulty Tuning");
}

void DifficultyTuningDebugger::DrawDebuggerMenu(FieldGroup& group) {
    const auto tuning = ServiceController::TryGet<Tuning>();
    if (!tuning) {
        group.LabelField("DTS not registered");
        return;
    }
    group.LabelField("Track", [tuning] { return tuning->ActiveTrack() ? Enum::Name(*tuning->ActiveTrack()) : "None"; });
    group.LabelField("Active", [tuning] { return tuning->IsActive(); });
    group.LabelField("Current Level", [tuning] { return tuning->CurrentLevel(); });
    for (const auto& [name, overlay] : {std::pair("In-Game HUD", &_hud), std::pair("GM HUD", &_gmHud)}) {
        // Captures the pointer to the member overlay and not the pair, which lasts only as long as
        // the loop.
        group.ToggleField(name, static_cast<bool>(overlay->Root), [overlay](bool isShown) {
            // Saving is done here and not in Show, which also runs at startup and on disposal.
            VandorStorage::SetBool(overlay->Key, isShown);
            overlay->Show(isShown);
        });
    }
    DrawNewUserGate(group, *tuning);
    // Without an active context the section ends after the new-user fields.
    if (DtsProgressionContext* context = Tuning::ActiveContext()) {
        DrawResolvedValues(group, *context);
        DrawAdaptiveSection(group, *context);
        DrawOverrides(group, *tuning, *context);
    }
}

void DifficultyTuningDebugger::DrawNewUserGate(FieldGroup& group, const Tuning& tuning) {
    // May be null, so the uses below check it. The lambdas keep this pointer, and a later change
    // of track reaches them through the rebuild.
    DtsProgressionContext* context = tuning.ActiveOrWorld();
    const DifficultyTuningSystemConfig& config = FeatureManager::Configuration().DifficultyTuningSystem.Config();
    group.LabelField("New-User Only",
                     [isOn = context ? context->Definition().IsNewUserOnly : config.NewUserOnly] { return isOn; });
    group.LabelField("GM Only New Users", [isOn = config.GameplayMechanicsOnlyNewUsers] { return isOn; });
    group.LabelField("Latched Eligible", [context] { return context && context->IsNewUserEligible(); });
    group.ButtonField("Reset New-User Latch", [this, context] {
        if (context) {
            context->NewUserLatch().DebugReset();
        }
        VandorDebugger::TryRefresh(this);
    });
}

void DifficultyTuningDebugger::DrawResolvedValues(FieldGroup& group, DtsProgressionContext& context) {
    // The lambdas read through references taken here, so the context has to outlive these fields.
    // The conditions, in contrast, are checked once per drawing.
    const DtsResolvedLevel& level = context.Resolved();
    if (level.IsLevelShapeActive) {
        // The index counts from zero and the menu from one, so index 2 is shown as 3.
        group.LabelField("Shape", [&level] { return level.ShapeIndex + 1; });
    }
    if (level.IsLevelSizeActive) {
        group.LabelField("Level Size", [&context] { return fmt::format("{:.2f}x", context.EffectiveLevelSize()); });
    }
    if (level.IsSpawnPosActive) {
        group.LabelField("Spawn Pos", [&level] { return level.SpawnPos; });
        group.LabelField("Bot Spawn Bias", [&level] { return BiasName(level.BotSpawnBias); });
    }
    if (level.IsBotDensityActive) {
        group.LabelField("Bot Count", [&level] { return level.BotCount; });
        group.LabelField("Bot Density", [&level] { return fmt::format("{:.4f} /m²", level.BotDensity); });
    }
    if (level.IsBotSumSizeActive) {
        group.LabelField("Bot Sum Size", [&level] { return fmt::format("{:.1f}%", level.BotSumSizePercent); });
    }
    if (context.Payload().IsAdaptiveDifficultyEnabled()) {
        group.LabelField("Mapping", [&level] { return level.MappingId; });
        group.LabelField("DiffScore Add", [&level] { return fmt::format("{:.1f}", level.DiffScoreAdd); });
    }
}

void DifficultyTuningDebugger::DrawAdaptiveSection(FieldGroup& group, DtsProgressionContext& context) {
    if (!context.Payload().IsAdaptiveDifficultyEnabled()) {
        return;
    }
    DifficultyTuningAdaptiveHandler& handler = context.AdaptiveHandler();
    group.LabelField("Difficulty Score", [&handler] { return fmt::format("{:.1f}", handler.DifficultyScore()); });
    group.LabelField("Trend", [&handler] { return fmt::format("{:.2f}", handler.Trend()); });
    // The modifier is listed only if the level also uses the bot sum size.
    if (context.Resolved().IsBotSumSizeActive) {
        group.LabelField("BSS Modifier", [&handler] { return fmt::format("{:.1f}%", handler.BotSumSizeModifier()); });
    }
    // The spinner works in whole numbers: a score of 47.8 stands in it as 47, while the label
    // above still shows 47.8.
    const auto score = [&handler] { return static_cast<int>(handler.DifficultyScore()); };
    const auto setScore = [this, &handler](int value) {
        handler.DebugSetScore(static_cast<float>(value));
        VandorDebugger::TryRefresh(this);
    };
    group.SpinnerField("Set Score", score(), setScore, score);
    group.ButtonField("Reset Adaptive", [this, &handler] {
        handler.Reset();
        VandorDebugger::TryRefresh(this);
    });
}

void DifficultyTuningDebugger::DrawOverrides(FieldGroup& group, Tuning& tuning, DtsProgressionContext& context) {
    const DtsResolvedLevel& level = context.Resolved();
    DtsDebugOverrides& overrides = tuning.DebugOverrides;
    // Compared with the count after the fields were offered, to learn whether the level allows any
    // override at all.
    const std::size_t fieldsBefore = group.Fields().size();
    // Adds a field for an active module. The last argument is just the number shown while no
    // override is set; the optional stays empty until a value is entered. The lambda writes
    // straight into the controller's overrides, which must outlive the field.
    const auto offer = [&group](bool isActive, const char* name, std::optional<float>& field, float shown) {
        if (isActive) {
            group.FloatField(name, field.value_or(shown), [&field](float value) { field = value; });
        }
    };
    if (level.IsLevelShapeActive) {
        // Counts from one, like the label: no override shows 0, and entering 3 stores index 2.
        group.NumberField("Shape Override", overrides.ShapeIndex.value_or(-1) + 1,
                          [&overrides](int number) { overrides.ShapeIndex = number - 1; });
    }
    offer(level.IsLevelSizeActive, "Size Override", overrides.LevelSize, 1.f);
    if (level.IsSpawnPosActive) {
        group.NumberField("SpawnPos Override", overrides.SpawnPos.value_or(0),
                          [&overrides](int cell) { overrides.SpawnPos = cell; });
    }
    offer(level.IsBotDensityActive, "Density Override", overrides.BotDensity, 0.f);
    offer(level.IsBotSumSizeActive, "BotSumSize Override", overrides.BotSumSize, 0.f);
    offer(context.Payload().IsAdaptiveDifficultyEnabled(), "DiffScoreAdd Override", overrides.DiffScoreAdd, 0.f);
    // With no override to edit, the two buttons would have nothing to act on.
    if (group.Fields().size() == fieldsBefore) {
        return;
    }

    // Entering a value only stores it. The level is resolved again here, and the refresh then
    // shows the result.
    const auto resolve = [this, &context] {
        context.ResolveCurrentLevel();
        VandorDebugger::TryRefresh(this);
    };
    group.ButtonField("Apply & Re-resolve", resolve);
    group.ButtonField("Clear Overrides", [&overrides, resolve] {
        // Empties every override, including those of modules that are not active and so have no
        // field here.
        overrides = {};
        resolve();
    });
}

} // namespace Corvel
