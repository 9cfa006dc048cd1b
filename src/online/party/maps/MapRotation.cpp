/*
 * Parses a JSON list of maps and picks one at a time by weight. The parser checks each element on
 * its own, logs and drops the bad ones, and succeeds if at least one is left. TryCreate gives a
 * rotation only for such a list, which is why a pick can count on a first map. A weighted pick
 * remembers its index, so that the next one avoids it when there is another choice.
 */
#include "online/party/maps/MapRotation.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/Json.h"
#include "engine/data/Strings.h"
#include "engine/math/Random.h"
#include "online/party/settings/PartyHostOwnedSharedSettings.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

void Error(const std::string& message) {
    VandorLogger::LogError(message, LogCategory::Multiplayer);
}

void Warning(const std::string& message) {
    VandorLogger::LogWarning(message, LogCategory::Multiplayer);
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    // The last position is inclusive, hence the + 1 below: " ab " has first 1 and last 2, so 2
    // characters are kept.
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

int IntMember(const Json& object, const char* name, int fallback) {
    const Json* value = object.FindIgnoreCase(name);
    return value ? static_cast<int>(value->AsInt64()) : fallback;
}

/// Logs why, and answers false, when a map names no shape or leaves the bounds of weight, size or players.
bool IsPlayable(const MapEntry& entry, int index) {
    if (entry.Shape.empty()) {
        Warning(fmt::format("[MapRotation] Map {} has no shape, dropped.", index));
        return false;
    }
    // Weight 0 passes: such a map stays in the list, but TryCreate keeps it out of the pickable
    // ones.
    if (entry.Weight < 0) {
        Error(fmt::format("[MapRotation] Map {} has negative weight {}, dropped.", index, entry.Weight));
        return false;
    }
    if (entry.Size < MapEntry::MinSize || entry.Size > MapEntry::MaxSize) {
        Error(fmt::format("[MapRotation] Map {} size {} outside [{}..{}], dropped.", index, entry.Size,
                          MapEntry::MinSize, MapEntry::MaxSize));
        return false;
    }
    if (entry.Players < MapEntry::DefaultPlayers || entry.Players > MultiplayerLimits::MaxMatchPlayers) {
        Error(fmt::format("[MapRotation] Map {} players {} outside ", index, entry.Players) +
              fmt::format("[{}..{}], dropped.", MapEntry::DefaultPlayers, MultiplayerLimits::MaxMatchPlayers));
        return false;
    }
    return true;
}

} // namespace

bool MapRotationParser::HasWholeNumbers(const Json& object, int index) {
    for (const char* name : WholeNumberFields) {
        const Json* value = object.FindIgnoreCase(name);
        // An absent field passes here and gets its default later.
        if (value && !value->IsInteger()) {
            Error(fmt::format("[MapRotation] Map {} has non-integer {} {}, dropped.", index, name, value->Dump()));
            return false;
        }
    }
    return true;
}

bool MapRotationParser::TryParseEntry(const Json& token, int index, MapEntry& entry) {
    // Checked before any number is converted, so a fraction in a checked field drops the map
    // before IntMember reads it.
    if (token.IsObject() && !HasWholeNumbers(token, index)) {
        return false;
    }
    if (token.IsNull()) {
        Warning(fmt::format("[MapRotation] Map {} parsed to nothing, dropped.", index));
        return false;
    }
    if (!token.IsObject()) {
        Warning(fmt::format("[MapRotation] Map {} is malformed, dropped: it is no object", index));
        return false;
    }
    entry = MapEntry();
    if (const Json* shape = token.FindIgnoreCase("sh")) {
        if (!shape->IsString()) {
            Warning(fmt::format("[MapRotation] Map {} is malformed, dropped: its shape is no text", index));
            return false;
        }
        entry.Shape = shape->AsString();
    }
    entry.Size = IntMember(token, "size", MapEntry::DefaultSize);
    entry.Weight = IntMember(token, "w", 0);
    entry.Players = IntMember(token, "p", MapEntry::DefaultPlayers);
    // Trimmed before the check, so a shape of spaces alone becomes empty and IsPlayable drops it.
    entry.Shape = Trimmed(entry.Shape);
    return IsPlayable(entry, index);
}

// Whenever it answers false, the result is empty. One bad element costs only itself, not the list.
bool MapRotationParser::TryParse(const std::string& json, std::vector<MapEntry>& result) {
    result.clear();
    if (IsBlank(json)) {
        Error("[MapRotation] No maps configured.");
        return false;
    }
    std::optional<Json> parsed;
    try {
        parsed = Json::Parse(json);
    } catch (const std::exception& failure) {
        Error(std::string("[MapRotation] Map json is malformed: ") + failure.what());
        return false;
    }
    if (!parsed->IsArray()) {
        Error("[MapRotation] Map json is malformed: the maps are no array");
        return false;
    }
    for (std::size_t index = 0; index < parsed->Size(); ++index) {
        MapEntry entry;
        // The index in the logs is the position in the JSON, which differs from the position in
        // the result once a map has been dropped.
        if (TryParseEntry(parsed->At(index), static_cast<int>(index), entry)) {
            result.push_back(std::move(entry));
        }
    }
    if (result.empty()) {
        Error("[MapRotation] Every configured map was rejected.");
        return false;
    }
    return true;
}

std::optional<MapRotation> MapRotation::TryCreate(const std::string& mapsJson) {
    MapRotation rotation;
    if (!MapRotationParser::TryParse(mapsJson, rotation._maps)) {
        return std::nullopt;
    }
    // The indexes kept are positions in _maps, after the drops, not positions in the JSON.
    for (std::size_t index = 0; index < rotation._maps.size(); ++index) {
        if (rotation._maps[index].Weight > 0) {
            rotation._pickable.push_back(index);
        }
    }
    return rotation;
}

// The returned reference points into _maps, so it is good only as long as the rotation holds that
// list.
const MapEntry& MapRotation::Pick() {
    if (_pickable.empty()) {
        Warning("[MapRotation] Every configured map has weight 0, keeping the first map.");
        return _maps.front();
    }
    _candidates.clear();
    for (const std::size_t index : _pickable) {
        // The last map sits out only when at least two are pickable; with a single one, leaving it
        // out would leave no candidate.
        if (_pickable.size() < 2 || static_cast<int>(index) != _lastPickedParsedIndex) {
            _candidates.push_back(index);
        }
    }
    int total = 0;
    for (const std::size_t index : _candidates) {
        total += _maps[index].Weight;
    }
    std::size_t chosen = _pickable.front();
    if (total < 1) {
        Error(fmt::format("[MapRotation] Weighted pick failed over {} candidates, keeping the first pickable map.",
                          _candidates.size()));
    } else {
        const int roll = Random::Range(0, total);
        int running = 0;
        // Each map owns as many rolls as its weight. With weights 3, 5 and 2 and index 1 picked
        // last, the candidates are 0 and 2 with total 5. Rolls 0 to 2 give index 0; roll 3 is not
        // below the running sum 3, so the walk goes on to 5 and gives index 2.
        for (const std::size_t index : _candidates) {
            running += _maps[index].Weight;
            if (running > roll) {
                chosen = index;
                break;
            }
        }
    }
    _lastPickedParsedIndex = static_cast<int>(chosen);
    return _maps[chosen];
}

} // namespace Corvel
