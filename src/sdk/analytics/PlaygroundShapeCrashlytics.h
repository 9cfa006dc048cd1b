/*
 * Builds the texts of crash log lines about arena shapes and difficulty track changes; the
 * functions return a string and send nothing themselves.
 */
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Corvel {

/// The crash log's lines about arena shapes and difficulty tracks.
struct PlaygroundShapeCrashlytics {
    static std::string FormatCountryShapeGenerated(std::string_view newShapeId, std::string_view previousShapeId) {
        // The raw string lets the quotes around both ids stand unescaped; an empty previous id
        // shows as an empty pair of quotes.
        return fmt::format(R"(Country shape generated: "{}" (previously: "{}"))", newShapeId, previousShapeId);
    }

    static std::string FormatOrganicShapeGenerated(int shapeIndex, std::string_view source, std::string_view dtsTrack,
                                                   std::string_view previousShapeId) {
        // The shape index, source and track are printed bare.
        return fmt::format(R"(Organic shape generated: {} source={} dts_track={} (previously: "{}"))", shapeIndex,
                           source, dtsTrack, previousShapeId);
    }

    static std::string FormatDtsTrackSwap(std::string_view previousTrack, std::string_view nextTrack) {
        return fmt::format("DTS track swap: {} -> {}", previousTrack, nextTrack);
    }
};

} // namespace Corvel
