#pragma once

namespace Corvel {

struct SkinCatalogue;

/// Enters each look's view configuration and icons into the asset catalogue. Nothing is made before it is loaded.
class SkinAssets {
public:
    static constexpr const char* BackgroundPatternKey = "SkinBackgroundPattern";

    static void Register(const SkinCatalogue& catalogue);
};

} // namespace Corvel
