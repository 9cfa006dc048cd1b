/*
 * Turns tuning documents into payloads and back. Reading walks the modules in a fixed order and
 * pours each of them into all four parts of one payload, so a key is found wherever it stands.
 * Writing builds the document twice, from the given payload and from a default one, and drops what
 * equals its default or is empty. Both directions rest on the defaults of the payload's fields, so
 * changing a default changes what documents without that key mean.
 */
#include "gameplay/bots/tuning/document/DifficultyTuningConfigParser.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Corvel::DifficultyTuningConfigParser {
namespace {

constexpr JsonOptions Settings{.IgnoreNulls = true};
// The reading order settles conflicts: with "bd" in both "shp" and "prg", the value from "prg"
// stays.
constexpr std::array ModuleOrder{"shp", "prg", "adp", "ovr"};
constexpr double DefaultTolerance = 1e-5;

void MergeInto(DifficultyTuningPayload& payload, const Json& module) {
    JsonSerializer::Populate<DtsShapeModule>(module, payload, Settings);
    JsonSerializer::Populate<DtsProgressionModule>(module, payload, Settings);
    JsonSerializer::Populate<DtsAdaptiveModule>(module, payload, Settings);
    JsonSerializer::Populate<DtsOverridesModule>(module, payload, Settings);
}

// False, empty strings and empty containers go without a look at the default, which holds because
// the payload's own bools start false and its strings and lists empty. A number goes only near a
// numeric default: a density of 0.010005 against 0.01 is dropped, 0.0101 stays.
bool SaysNothing(const Json& value, const Json& byDefault) {
    if (value.IsNumber()) {
        return byDefault.IsNumber() && std::abs(value.AsDouble() - byDefault.AsDouble()) <= DefaultTolerance;
    }
    return value == Json(false) || value == Json("") || ((value.IsArray() || value.IsObject()) && value.Size() == 0);
}

/// The items of an array have no defaults, so an override of 0 stays.
Json Minify(Json value, const Json& defaults) {
    if (value.IsArray()) {
        for (Json& item : value.MutableItems()) {
            item = Minify(item, {});
        }
    }
    if (!value.IsObject()) {
        return value;
    }
    std::vector<JsonMember> members = value.Members();
    std::ranges::sort(members, {}, &JsonMember::Key);
    Json minified = Json::MakeObject();
    for (const JsonMember& member : members) {
        // The value is minified before the test, so an object whose members all go is itself empty
        // and goes too.
        if (Json kept = Minify(member.Value, defaults[member.Key]); !SaysNothing(kept, defaults[member.Key])) {
            minified.Set(member.Key, std::move(kept));
        }
    }
    return minified;
}

Json BuildEnvelope(const DifficultyTuningPayload& payload) {
    return Json::MakeObject({{"shp", JsonSerializer::ToJson<DtsShapeModule>(payload, Settings)},
                             {"prg", JsonSerializer::ToJson<DtsProgressionModule>(payload, Settings)},
                             {"adp", JsonSerializer::ToJson<DtsAdaptiveModule>(payload, Settings)},
                             {"ovr", JsonSerializer::ToJson<DtsOverridesModule>(payload, Settings)}});
}

} // namespace

DifficultyTuningPayload Parse(std::string_view json) {
    if (json.empty()) {
        return {};
    }
    try {
        const Json envelope = Json::Parse(json);
        if (!envelope.IsObject()) {
            envelope.ThrowMismatch("an object");
        }
        DifficultyTuningPayload payload;
        for (const char* key : ModuleOrder) {
            if (!envelope[key].IsNull()) {
                MergeInto(payload, envelope[key]);
            }
        }
        return payload;
    } catch (const JsonError& error) {
        VandorLogger::LogError(fmt::format("[DifficultyTuningSystem] Failed to parse ConfigJson: {}", error.what()),
                               LogCategory::DifficultyTuning);
        // The payload being filled is local to the try block, so an error in the last module also
        // discards what the earlier ones gave.
        return {};
    }
}

std::string Export(const DifficultyTuningPayload& payload) {
    return Minify(BuildEnvelope(payload), BuildEnvelope({})).Dump();
}

} // namespace Corvel::DifficultyTuningConfigParser
