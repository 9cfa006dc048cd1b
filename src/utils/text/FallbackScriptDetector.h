#pragma once

#include <string_view>

namespace Corvel {

/// The writing systems that need a font of their own, as flags.
enum class FallbackScript {
    None = 0,
    Chinese = 1,
    Japanese = 2,
    Korean = 4,
    Thai = 8,
    Arabic = 16,
    Hindi = 32,
    Hebrew = 64,
    Bengali = 128,
    All = 255,
};

constexpr FallbackScript operator|(FallbackScript a, FallbackScript b) {
    return static_cast<FallbackScript>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr FallbackScript operator&(FallbackScript a, FallbackScript b) {
    return static_cast<FallbackScript>(static_cast<int>(a) & static_cast<int>(b));
}

/// Finds which fallback fonts a text needs.
class FallbackScriptDetector {
public:
    /// Adds the text's writing systems to those `found` so far.
    static FallbackScript Detect(std::string_view text, FallbackScript found = FallbackScript::None);
    static FallbackScript DetectCodePoint(char32_t codePoint);
};

} // namespace Corvel
