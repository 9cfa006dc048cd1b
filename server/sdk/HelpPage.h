#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Server {

/// The players' help page: the controls, where the save lives and how to play with friends, in each language of the
/// game, made from the texts that ship with it.
class HelpPage {
public:
    /// `textFolder` holds the game's `languages.json` and a folder of texts for each language, read at the first
    /// request. A language whose texts are missing shows them in English.
    explicit HelpPage(std::filesystem::path textFolder) : _folder(std::move(textFolder)) {}

    /// The page in the language of `code` ("fr", "pt-BR", "in"); without one that the game speaks, in the first of an
    /// Accept-Language header's that it does; else in English.
    std::string Render(std::string_view code, std::string_view acceptLanguage) const;
    /// The folder name of the language chosen so; "en" when none is.
    std::string ChooseLanguage(std::string_view code, std::string_view acceptLanguage) const;

private:
    struct Language {
        /// Its folder's name first.
        std::vector<std::string> Codes;
        bool IsRightToLeft = false;
        std::map<std::string, std::string, std::less<>> Texts;
    };

    void Load() const;
    const Language* Find(std::string_view code) const;
    std::string Text(const Language& language, std::string_view term) const;
    /// Escaped, with the save's folder and the names of the game's buttons set in.
    std::string Paragraph(const Language& language, std::string_view term) const;

    std::filesystem::path _folder;
    mutable std::once_flag _loaded;
    mutable std::vector<Language> _languages;
};

} // namespace Corvel::Server
