#pragma once

#include <filesystem>
#include <functional>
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
    /// What the host is told, once a run, of texts that are missing or cannot be read.
    using Tell = std::function<void(std::string_view)>;

    /// `textFolder` holds the game's `languages.json` and a folder of texts for each language, read at the first
    /// request. A text that a language lacks comes in English; one that English lacks too is left out, with the
    /// paragraph that needs it. The host is told once of what is missing or damaged; by default on standard error.
    /// `saveFolder` is where the game that the page serves keeps its save; empty where the page serves the games of
    /// many computers, and names the folder that the game uses unless told otherwise.
    explicit HelpPage(std::filesystem::path textFolder, Tell tell = {}, std::string saveFolder = {});

    /// The page in the language of `code` ("fr", "pt-BR", "in"); without one that the game speaks, in the first of an
    /// Accept-Language header's that it does; else in English.
    std::string Render(std::string_view code, std::string_view acceptLanguage) const;
    /// The folder name of the language chosen so; "en" when none is.
    std::string ChooseLanguage(std::string_view code, std::string_view acceptLanguage) const;

private:
    struct Language {
        /// Its folder's name first.
        std::vector<std::string> Codes;
        /// As `languages.json` names it, for a language whose texts do not.
        std::string Name;
        bool IsRightToLeft = false;
        std::map<std::string, std::string, std::less<>> Texts;
    };

    void Load() const;
    /// What the page lacks in each language, and which files could not be read, as one line for the host.
    std::string Lacks(std::vector<std::string> damaged) const;
    const Language* Find(std::string_view code) const;
    /// The first language that has its page, for a request that no language matches when English has none.
    const Language* AnyWithPage() const;
    /// Empty where neither the language nor English has the term.
    std::string Text(const Language& language, std::string_view term) const;
    /// Escaped, with the save's folder and the names of the game's buttons set in; empty where a text is missing.
    std::string Paragraph(const Language& language, std::string_view term) const;

    std::filesystem::path _folder;
    Tell _tell;
    std::string _saveFolder;
    mutable std::once_flag _loaded;
    mutable std::vector<Language> _languages;
};

} // namespace Corvel::Server
