/*
 * Replaces a config with one read from JSON text, whole or not at all. The text is parsed into a
 * local object and checked first, and each failure is logged and returns false before the
 * assignment, leaving the current settings as they were.
 */
#include "gameplay/bots/adaptive/AdaptiveDifficultyConfig.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

bool Reject(const std::string& message) {
    VandorLogger::LogError(message, LogCategory::Bots);
    return false;
}

} // namespace

bool AdaptiveDifficultyConfig::ImportJson(std::string_view json, std::string_view modeName) {
    if (json.empty()) {
        return Reject("Clipboard is empty.");
    }
    std::optional<AdaptiveDifficultyConfig> parsed;
    try {
        parsed = JsonSerializer::Deserialize<std::optional<AdaptiveDifficultyConfig>>(json);
    } catch (const JsonError& error) {
        return Reject(fmt::format("JSON import failed: {}", error.what()));
    }
    if (!parsed) {
        return Reject("JSON is not a valid AdaptiveDifficultyConfig.");
    }
    // AdaptiveDifficultyState throws when either list is empty, so both are checked before the
    // config is taken over.
    if (parsed->performanceThresholds.empty()) {
        return Reject("JSON is missing performance thresholds.");
    }
    if (parsed->profileMappingThresholds.empty()) {
        return Reject("JSON is missing profile mapping thresholds.");
    }
    *this = std::move(*parsed);
    VandorLogger::Log(fmt::format("AdaptiveDifficultyConfig for {} imported successfully.", modeName),
                      LogCategory::Bots);
    return true;
}

} // namespace Corvel
