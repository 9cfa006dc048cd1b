/*
 * Collects the writing systems of a text as flags, one code point at a time. Each code point runs
 * through an ordered table of tests, and the first that accepts it decides.
 */
#include "utils/text/FallbackScriptDetector.h"

#include "engine/data/Utf.h"
#include "utils/text/UnicodeUtils.h"

#include <utility>

namespace Corvel {

FallbackScript FallbackScriptDetector::Detect(std::string_view text, FallbackScript found) {
    // Utf::Next moves `position` on. Once all flags are set, the rest of the text can add nothing,
    // so the scan stops.
    for (std::size_t position = 0; position < text.size() && found != FallbackScript::All;) {
        found = found | DetectCodePoint(Utf::Next(text, position));
    }
    return found;
}

FallbackScript FallbackScriptDetector::DetectCodePoint(char32_t codePoint) {
    // Order matters where tests overlap: a code point that both the Japanese and the Chinese test
    // accept counts as Japanese.
    static constexpr std::pair<bool (*)(char32_t), FallbackScript> Scripts[] = {
        {UnicodeUtils::IsJapanese, FallbackScript::Japanese},
        {UnicodeUtils::IsKorean, FallbackScript::Korean},
        {UnicodeUtils::IsChinese, FallbackScript::Chinese},
        {UnicodeUtils::IsChineseSupplementary, FallbackScript::Chinese},
        {UnicodeUtils::IsThai, FallbackScript::Thai},
        {UnicodeUtils::IsArabic, FallbackScript::Arabic},
        {UnicodeUtils::IsHindi, FallbackScript::Hindi},
        {UnicodeUtils::IsHebrew, FallbackScript::Hebrew},
        {UnicodeUtils::IsBengali, FallbackScript::Bengali},
    };
    for (const auto& [contains, script] : Scripts) {
        if (contains(codePoint)) {
            return script;
        }
    }
    return FallbackScript::None;
}

} // namespace Corvel
