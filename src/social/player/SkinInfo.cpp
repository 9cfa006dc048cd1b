/*
 * Writes and reads the short JSON text that names a skin and an outfit. No outfit is written as
 * null and read back as an empty string.
 */
#include "social/player/SkinInfo.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/Json.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

std::string SkinInfo::ToJson(std::string_view skinId, std::string_view outfitId) {
    return Json::MakeObject({{"s", skinId}, {"o", outfitId.empty() ? Json() : Json(outfitId)}}).Dump();
}

std::optional<SkinInfo> SkinInfo::TryGet(std::string_view json) {
    if (json.empty()) {
        return std::nullopt;
    }
    try {
        const Json avatar = Json::Parse(json);
        // A number or an array leaves through the catch below, so the text 123 ends as the skin id
        // "123" with no outfit.
        if (!avatar.IsObject() && !avatar.IsNull()) {
            avatar.ThrowMismatch("an object");
        }
        if (!avatar["s"].IsString()) {
            return std::nullopt;
        }
        return SkinInfo{avatar["s"].AsString(), avatar["o"].IsString() ? avatar["o"].AsString() : ""};
    } catch (const JsonError& error) {
        VandorLogger::LogError(fmt::format("Failed to parse SkinInfo from JSON: {}. Exception: {}", json, error.what()),
                               LogCategory::Nakama);
        return SkinInfo{std::string(json), {}};
    }
}

} // namespace Corvel
