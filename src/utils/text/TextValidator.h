#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

class Font;
class TextInput;

/// Keeps player names, which other players see, to known characters and free of markup.
class TextValidator {
public:
    /// The name filtered and trimmed; nothing when none of it is left.
    static std::optional<std::string> ValidateAndSanitize(std::string_view input);
    static std::string FilterToAllowedCharacters(std::string_view input);
    static std::string StripRichTextTags(std::string_view text);

    static bool IsAllowedCharacter(char32_t character);
    static bool IsAllowedBasicAscii(char32_t character);
    static bool IsBasicAsciiLetterOrDigit(char32_t character);
    static bool IsImeCompositionCharacter(char32_t character);
    static bool IsAllowedCJKCharacter(char32_t codePoint);

    /// Makes the field refuse, as they are typed, the characters that a name may not have.
    static void SetupFontAwareValidation(TextInput& inputField);
    /// The character to insert, or 0 to refuse it.
    static char32_t OnValidateInputWithFont(const Font* font, char32_t addedCharacter);
    /// Without a font, every character counts as present.
    static bool HasCharacterInFontOrFallbacks(const Font* font, char32_t character);
};

} // namespace Corvel
