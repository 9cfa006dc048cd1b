/*
 * Describes the tuning of the current level as a small JSON object for analytics. The context is
 * the active track's or else the world's, and the level's values are added only while a track is
 * active, each only if its part of the tuning applies.
 */
#include "gameplay/bots/tuning/DifficultyTuningTrackingHelper.h"

#include "core/services/ServiceController.h"
#include "core/utils/JsonPayloadWriter.h"
#include "gameplay/bots/tuning/DifficultyTuningSystemController.h"

#include <fmt/format.h>

namespace Corvel::DifficultyTuningTrackingHelper {
namespace {

constexpr std::size_t PayloadCapacity = 128;

const char* UserSegment(const DtsProgressionContext& context) {
    // A track open to everyone is not split into segments, whatever the latch says.
    if (!context.Definition().IsNewUserOnly) {
        return "all";
    }
    return context.IsNewUserEligible() ? "new" : "existing";
}

void WriteLevel(const DtsProgressionContext& context, JsonPayloadWriter& writer) {
    const DtsResolvedLevel& level = context.Resolved();
    if (level.IsLevelSizeActive) {
        writer.Field("surface", fmt::format("{:.2f}", context.Surface()));
    }
    if (context.Payload().IsAdaptiveDifficultyEnabled() && !level.MappingId.empty()) {
        writer.Field("mapping", level.MappingId);
    }
    if (level.IsBotDensityActive) {
        writer.Field("bot_count", level.BotCount);
    }
    if (level.IsBotSumSizeActive) {
        writer.Field("bot_sum", fmt::format("{:.2f}", level.BotSumSizePercent));
    }
}

} // namespace

void AppendTo(Sdk::EventProperties& data) {
    const auto tuning = ServiceController::TryGet<DifficultyTuningSystemController>();
    const DtsProgressionContext* context = tuning ? tuning->ActiveOrWorld() : nullptr;
    if (!context || !context->Definition().IsFeatureFlagEnabled) {
        return;
    }
    static JsonPayloadWriter writer(PayloadCapacity);
    // The writer is shared between calls, so the text of the previous event has to go first.
    writer.Clear();
    writer.BeginObject();
    writer.Field("user_segment", UserSegment(*context));
    // Without an active track the world's context gives only the segment.
    if (tuning->IsActive()) {
        WriteLevel(*context, writer);
    }
    writer.EndObject();
    data["dts"] = writer.ToString();
}

} // namespace Corvel::DifficultyTuningTrackingHelper
