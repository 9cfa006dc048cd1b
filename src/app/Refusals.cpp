#include "app/Refusals.h"

#include "engine/data/Utf.h"
#include "engine/platform/Locale.h"
#include "engine/platform/SingleInstance.h"
#include "engine/platform/window/GlSurface.h"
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

Refusal Say(std::string_view term, const std::string& english, Localization::Parameters parameters = {}) {
    try {
        ChooseLanguage();
        if (const std::optional<std::string> text = Localization::TryTranslate(term, parameters)) {
            return {.Text = *text, .Boxed = BoxCanDraw(*text) ? *text : english};
        }
    } catch (const std::exception&) {
        // The texts themselves are damaged.
    }
    return {.Text = english, .Boxed = english};
}

} // namespace

Refusal Refusals::AlreadyRunning() {
    return Say("Start/AlreadyRunning", "Corvel already runs on this save and does not answer: close that game, or end "
                                       "it if it hangs, and start it again.");
}

Refusal Refusals::SaveFolder(const SaveFolderError& error) {
    const Localization::Parameters parameters{{"FOLDER", error.Folder()}, {"REASON", error.Reason()}};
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
        return Say("Start/CannotOpenDisplay", error.what(), {{"REASON", error.Reason()}});
    case DisplayError::Kind::NoOpenGl:
        return Say("Start/NoOpenGl", error.what(), {{"REASON", error.Reason()}});
    }
    return {.Text = error.what(), .Boxed = error.what()};
}

Refusal Refusals::DamagedInstall(const std::string& file, const std::string& package) {
    if (!package.empty()) {
        return Say("Start/MissingFont",
                   fmt::format("Corvel cannot go on, as the font {} is not installed. Install the package {} and start "
                               "the game again.",
                               file, package),
                   {{"FONT", file}, {"PACKAGE", package}});
    }
    return Say("Start/DamagedInstall",
               fmt::format("Corvel cannot go on, as its file {} is missing or damaged. Reinstall the game.", file),
               {{"FILE", file}});
}

} // namespace Corvel
