#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class Json;

/// One map of a mode's rotation: the arena's shape and size, its weight in the draw and the players of its match.
struct MapEntry {
    static constexpr const char* DefaultShape = "circle_128";
    static constexpr int DefaultSize = 30;
    static constexpr int MinSize = 12;
    static constexpr int MaxSize = 100;
    static constexpr int DefaultPlayers = 6;

    std::string Shape = DefaultShape;
    int Size = DefaultSize;
    /// 0 keeps the map out of the draw.
    int Weight = 0;
    /// Humans and bots together.
    int Players = DefaultPlayers;
};

/// Reads a rotation's JSON, dropping each map that breaks a rule with a message that says why.
class MapRotationParser {
public:
    /// The members whose values must be JSON integers.
    static constexpr const char* WholeNumberFields[] = {"size", "w", "p"};

    /// False, with an error logged, when nothing usable remains.
    static bool TryParse(const std::string& json, std::vector<MapEntry>& result);
    static bool TryParseEntry(const Json& token, int index, MapEntry& entry);
    static bool HasWholeNumbers(const Json& object, int index);
};

/// Draws the next map by weight, never the same one twice in a row while two or more can be drawn.
class MapRotation {
public:
    static std::optional<MapRotation> TryCreate(const std::string& mapsJson);

    const MapEntry& Pick();
    const std::vector<MapEntry>& Maps() const { return _maps; }

private:
    std::vector<MapEntry> _maps;
    std::vector<std::size_t> _pickable;
    std::vector<std::size_t> _candidates;
    int _lastPickedParsedIndex = -1;
};

} // namespace Corvel
