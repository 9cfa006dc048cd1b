/*
 * Decides which characters a name may hold. Whole strings are cleaned by ValidateAndSanitize,
 * while a text field asks OnValidateInputWithFont about each character as it is typed. Both rest
 * on IsAllowedCharacter, which is an allow list, so a new script has to be added there. Typing
 * adds a font check for ASCII; the whole-string path adds a second list for code points above
 * 0xFFFF.
 */
#include "utils/text/TextValidator.h"

#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Regex.h"
#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
#include "engine/text/Font.h"
#include "engine/text/Label.h"
#include "utils/text/UnicodeUtils.h"

#include <algorithm>
#include <array>

namespace Corvel {

std::optional<std::string> TextValidator::ValidateAndSanitize(std::string_view input) {
    // Trimming comes after the filter, because a dropped character can expose spaces: "#  Bob" is
    // first "  Bob" and then "Bob". Input such as "***" leaves an empty string, which becomes
    // nullopt.
    std::string name = Strings::Trim(StripRichTextTags(FilterToAllowedCharacters(input)));
    return name.empty() ? std::nullopt : std::optional(std::move(name));
}

std::string TextValidator::FilterToAllowedCharacters(std::string_view input) {
    constexpr char32_t LastSingleUnit = 0xFFFF;
    std::u32string characters = Utf::ToCodePoints(input);
    std::erase_if(characters, [](char32_t each) {
        // None of the ranges in IsAllowedCharacter reaches beyond 0xFFFF, so higher code points
        // have a test of their own: the ideograph U+20000 stays, the emoji U+1F600 goes.
        return each > LastSingleUnit ? !IsAllowedCJKCharacter(each) : !IsAllowedCharacter(each);
    });
    return Utf::FromCodePoints(characters);
}

std::string TextValidator::StripRichTextTags(std::string_view text) {
    // Built once, on the first call. Only the listed names match, with or without a value:
    // "<size=20>Hi</size>" becomes "Hi", while "<foo>" and "<3" stay.
    static const Regex richTextTag(
        "</?(?:align|alpha|color|#|cspace|font|indent|line-height|line-indent|link|lowercase|"
        "uppercase|smallcaps|margin|mark|mspace|noparse|nobr|page|pos|size|space|sprite|s|u|"
        R"(b|i|sub|sup|voffset|width|style)(?:\s*=\s*[^>]*)?/?>)",
        /*ignoreCase=*/true);
    return richTextTag.Replace(text, "");
}

bool TextValidator::IsAllowedCharacter(char32_t character) {
    // One match is enough, so the order of the tests does not change the result.
    static constexpr std::array Tests = {
        IsAllowedBasicAscii,    UnicodeUtils::IsLatinExtended, UnicodeUtils::IsGreek,         UnicodeUtils::IsCyrillic,
        UnicodeUtils::IsHindi,  UnicodeUtils::IsThai,          UnicodeUtils::IsArabic,        UnicodeUtils::IsHebrew,
        UnicodeUtils::IsKorean, UnicodeUtils::IsJapanese,      UnicodeUtils::IsCJKIdeographs,
    };
    return std::ranges::any_of(Tests, [&](const auto& allows) { return allows(character); });
}

bool TextValidator::IsAllowedBasicAscii(char32_t character) {
    constexpr std::u32string_view Punctuation = U" ._-!?";
    return IsBasicAsciiLetterOrDigit(character) || Punctuation.find(character) != std::u32string_view::npos;
}

bool TextValidator::IsBasicAsciiLetterOrDigit(char32_t character) {
    return (character >= U'0' && character <= U'9') || (character >= U'A' && character <= U'Z') ||
           (character >= U'a' && character <= U'z');
}

bool TextValidator::IsImeCompositionCharacter(char32_t character) {
    return UnicodeUtils::IsHangulJamo(character);
}

bool TextValidator::IsAllowedCJKCharacter(char32_t codePoint) {
    return UnicodeUtils::IsCJKExtensionA(codePoint) || UnicodeUtils::IsChineseSupplementary(codePoint);
}

void TextValidator::SetupFontAwareValidation(TextInput& inputField) {
    // The field owns the callback, so it outlives it.
    inputField.SetValidator([&inputField](const std::string&, int, char32_t added) {
        return OnValidateInputWithFont(&inputField.GetLabel().GetFont(), added);
    });
}

char32_t TextValidator::OnValidateInputWithFont(const Font* font, char32_t addedCharacter) {
    // Hangul jamo pass this test, as IsKorean includes them, and so reach the composition case
    // below.
    if (!IsAllowedCharacter(addedCharacter)) {
        return 0;
    }
    // Taken at once, so that an input method can compose with it.
    if (IsImeCompositionCharacter(addedCharacter)) {
        return addedCharacter;
    }
    // The fonts of other scripts are loaded once a text needs them, so only ASCII can be checked now.
    const bool isMissing = IsAllowedBasicAscii(addedCharacter) && !HasCharacterInFontOrFallbacks(font, addedCharacter);
    return isMissing ? 0 : addedCharacter;
}

bool TextValidator::HasCharacterInFontOrFallbacks(const Font* font, char32_t character) {
    return !font || font->HasCharacter(character);
}

} // namespace Corvel
