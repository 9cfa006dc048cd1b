/*
 * Turns the live tuning state into the text of a debug panel. Describe looks up the controller and
 * its active context on each call and keeps nothing in between, so the text follows the current
 * level. It hands the context to DescribeLevel, which adds a block of lines for a feature only
 * while that feature's flag is set. A missing line therefore means that the feature is off, not
 * that its value is zero.
 */
#include "gameplay/bots/debug/DifficultyTuningHUD.h"

#include "core/services/ServiceController.h"
#include "engine/data/Enum.h"
#include "engine/scene/Template.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"
#include "gameplay/bots/tuning/arena/DifficultyTuningSpawnPositionHelper.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

// A value that is neither the far nor the near constant reads as "Rnd", even if it is no known
// bias.
const char* BiasName(int bias) {
    if (bias == DifficultyTuningSpawnPositionHelper::BiasFar) {
        return "Far";
    }
    return bias == DifficultyTuningSpawnPositionHelper::BiasNear ? "Near" : "Rnd";
}

std::string DescribeLevel(DtsProgressionContext& context) {
    const DtsResolvedLevel& level = context.Resolved();
    std::string text;
    if (level.IsLevelShapeActive) {
        // The stored index counts from zero and the panel from one, so index 0 is shown as 1.
        text += fmt::format("\nShape:   {}", level.ShapeIndex + 1);
    }
    if (level.IsLevelSizeActive) {
        text += fmt::format("\nSize:    {:.2f}x\nSurface: {:.0f}m²", context.EffectiveLevelSize(), context.Surface());
    }
    if (level.IsPerAttemptLevelSizeWorkflowActive) {
        text += fmt::format("\nAttempt: {}", context.Attempts());
    }
    if (level.IsSpawnPosActive) {
        text += fmt::format("\nSpawn:   {}\nBias:    {}", level.SpawnPos, BiasName(level.BotSpawnBias));
    }
    if (level.IsBotDensityActive) {
        text += fmt::format("\nBots:    {}\nDensity: {:.4f}", level.BotCount, level.BotDensity);
    }
    if (level.IsBotSumSizeActive) {
        text += fmt::format("\nBotSum:  {:.1f}%", level.BotSumSizePercent);
    }
    // This block depends on the payload and not on a flag of the resolved level, so it can appear
    // when all the blocks above are absent.
    if (context.Payload().IsAdaptiveDifficultyEnabled()) {
        text += fmt::format("\nMap:     {}\nDiffAdd: {:.1f}\nScore:   {:.1f}\nTrend:   {:.2f}",
                            level.MappingId.empty() ? "—" : level.MappingId, level.DiffScoreAdd,
                            context.AdaptiveHandler().DifficultyScore(), context.AdaptiveHandler().Trend());
    }
    return text;
}

} // namespace

Ref<DifficultyTuningHUD> DifficultyTuningHUD::Build(Node& parent) {
    Draft root(parent, "DifficultyTuningHUD");
    auto& hud = root->Add<DifficultyTuningHUD>();
    hud.BuildPanel("DTS", Corner::TopLeft);
    return root.Wake(hud);
}

std::string DifficultyTuningHUD::Describe() {
    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    if (!tuning) {
        return "DTS: not registered";
    }
    // The level number comes from the controller, so it is shown without a context too. The title
    // is then a bare "DTS" and no level details follow.
    DtsProgressionContext* context = DifficultyTuningSystemController::ActiveContext();
    const std::string title = context ? fmt::format("DTS {}", Enum::Name(context->Definition().Track)) : "DTS";
    return fmt::format("<b>{}</b>\nLevel:   {}{}", title, tuning->CurrentLevel(),
                       context ? DescribeLevel(*context) : "");
}

} // namespace Corvel
