#include "app/Refusals.h"

#include "appservices/localization/LanguageManager.h"
#include "engine/data/Enum.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Utf.h"
#include "engine/platform/Locale.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/window/GlSurface.h"
#include "engine/text/Font.h"
#include "engine/text/Localization.h"

#include <fmt/format.h>

#include <exception>
#include <optional>

namespace Corvel {

namespace {

/// The desktop's message box draws the Latin alphabets alone: other letters come out as other letters, and a text
/// that reads from the right would read from the left.
bool BoxCanDraw(std::string_view text) {
    constexpr char32_t BeyondLatin = 0x250;
    for (std::size_t position = 0; position < text.size();) {
        if (Utf::Next(text, position) >= BeyondLatin) {
            return false;
        }
    }
    return true;
}

/// The player's language, unless the game chose one already.
void ChooseLanguage() {
    if (Localization::CurrentLanguageCode() != "en") {
        return;
    }
    if (const auto language = Localization::LanguageFromCode(Locale::Tag())) {
        Localization::SetCurrentLanguage(*language);
    } else if (const auto plain = Localization::LanguageFromCode(Locale::Language())) {
        Localization::SetCurrentLanguage(*plain);
    }
}

/// A folder, a file or the system's words keep their own order inside a text that reads from the right, where
/// their slashes and brackets would otherwise be laid out as its own.
std::string Isolated(const std::string& value) {
    try {
        ChooseLanguage();
        if (Localization::IsRightToLeft()) {
            return "\u2066" + value + "\u2069";
        }
    } catch (const std::exception&) {
        // The texts themselves are damaged, and English stands in.
    }
    return value;
}

Refusal Say(std::string_view term, const std::string& english, Localization::Parameters parameters = {}) {
    try {
        ChooseLanguage();
        if (const std::optional<std::string> text = Localization::TryTranslate(term, parameters)) {
            return {.Text = *text,
                    .Boxed = BoxCanDraw(*text) ? *text : english,
                    .English = english,
                    .Ok = Localization::TryTranslate("Start/Ok").value_or("OK"),
                    .Language = Localization::CurrentLanguage(),
                    .IsRightToLeft = Localization::IsRightToLeft()};
        }
    } catch (const std::exception&) {
        // The texts themselves are damaged.
    }
    return {.Text = english, .Boxed = english, .English = english};
}

/// Marks that set the direction of a text or join its letters, and draw nothing.
bool IsInvisible(char32_t character) {
    return character < U' ' || character == U'\u00AD' || (character >= U'\u200B' && character <= U'\u200F') ||
           (character >= U'\u202A' && character <= U'\u202E') || (character >= U'\u2060' && character <= U'\u2069') ||
           character == U'\uFEFF';
}

/// Whether some installed font has each of the text's letters.
bool HasEveryLetter(Font& font, std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        const char32_t character = Utf::Next(text, position);
        if (!IsInvisible(character) && !font.FontFor(character).HasOwnCharacter(character)) {
            return false;
        }
    }
    return true;
}

} // namespace

ErrorMessage Refusals::ForTheBox(const Refusal& refusal) {
    ErrorMessage message{
        .text = refusal.Text, .button = refusal.Ok, .isRightToLeft = refusal.IsRightToLeft, .plainText = refusal.Boxed};
    try {
        // The fonts that the game gives the language, as it would open them.
        const auto fonts = JsonSerializer::LoadAsset<LanguageFonts>("config/fonts.json");
        const auto open = [&](const std::string* family) -> Font* {
            Font* font = family ? Font::Find(*family) : nullptr;
            if (const FontDrawing* drawing = font ? fonts.drawings.TryGet(*family) : nullptr) {
                font->SetScale(drawing->scale);
                font->SetLeading(drawing->leading);
            }
            return font;
        };
        Font* main = open(&fonts.mainFont);
        if (!main) {
            return message;
        }
        const auto language = Enum::TryParse<SupportedLanguage>(refusal.Language);
        Font* own = language ? open(fonts.ownFonts.TryGet(*language)) : nullptr;
        Font* fallback = language ? open(fonts.fallbackFonts.TryGet(*language)) : nullptr;
        message.font = own ? own : main;
        if (fallback) {
            message.fallbacks.push_back(fallback);
        }
        if (!HasEveryLetter(*message.font, refusal.Text) || !HasEveryLetter(*message.font, refusal.Ok)) {
            message = {.text = refusal.English, .font = main, .plainText = refusal.English};
        }
    } catch (const std::exception&) {
        // The fonts' own table is damaged: the desktop's box needs none.
        message.font = nullptr;
        message.fallbacks.clear();
    }
    return message;
}

Refusal Refusals::AlreadyRunning() {
    return Say("Start/AlreadyRunning", "Corvel already runs on this save and does not answer: close that game, or end "
                                       "it if it hangs, and start it again.");
}

Refusal Refusals::SaveFolder(const SaveFolderError& error) {
    const std::string folder = Isolated(error.Folder());
    const std::string reason = Isolated(error.Reason());
    const Localization::Parameters parameters{{"FOLDER", folder}, {"REASON", reason}};
    if (error.What() == SaveFolderError::Kind::Full) {
        return Say("Start/SaveFolderFull", error.what(), parameters);
    }
    if (error.What() == SaveFolderError::Kind::IsAFile) {
        return Say("Start/SaveFolderIsAFile", error.what(), parameters);
    }
    if (error.What() == SaveFolderError::Kind::Newer) {
        return Say("Start/NewerSave", error.what(), parameters);
    }
    return Say("Start/SaveFolderUnwritable", error.what(), parameters);
}

Refusal Refusals::Display(const DisplayError& error) {
    switch (error.What()) {
    case DisplayError::Kind::None:
        return Say("Start/NoDisplay", error.what());
    case DisplayError::Kind::CannotOpen:
        return Say("Start/CannotOpenDisplay", error.what(), {{"REASON", Isolated(error.Reason())}});
    case DisplayError::Kind::NoOpenGl:
        return Say("Start/NoOpenGl", error.what(), {{"REASON", Isolated(error.Reason())}});
    }
    return {.Text = error.what(), .Boxed = error.what(), .English = error.what()};
}

Refusal Refusals::DamagedInstall(const std::string& file, const std::string& package) {
    if (!package.empty()) {
        return Say("Start/MissingFont",
                   fmt::format("Corvel cannot go on, as the font {} is not installed. Install the package {} and start "
                               "the game again.",
                               file, package),
                   {{"FONT", Isolated(file)}, {"PACKAGE", Isolated(package)}});
    }
    return Say("Start/DamagedInstall",
               fmt::format("Corvel cannot go on, as its file {} is missing or damaged. Reinstall the game.", file),
               {{"FILE", Isolated(file)}});
}

} // namespace Corvel
