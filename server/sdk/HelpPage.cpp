#include "server/sdk/HelpPage.h"

#include "server/core/Files.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Corvel::Server {
namespace {

using Json = nlohmann::json;
namespace Fs = std::filesystem;

constexpr std::string_view English = "en";
constexpr std::string_view FolderMark = "{[FOLDER]}";
/// Where the game keeps its save when XDG_DATA_HOME is not set, for a page that is not told where it is.
constexpr std::string_view UsualSaveFolder = "~/.local/share/corvel";

/// The paragraphs of each part of the page, under its heading.
struct Part {
    std::string_view Heading;
    std::vector<std::string_view> Paragraphs;
};

const std::vector<Part>& Parts() {
    static const std::vector<Part> parts{
        {"HelpPage/Controls", {"HelpPage/Steer", "HelpPage/Loop", "HelpPage/Keys"}},
        {"HelpPage/Save", {"HelpPage/SaveWhere", "HelpPage/SaveAccount"}},
        {"HelpPage/Friends", {"HelpPage/FriendsServer", "HelpPage/FriendsInvite"}},
    };
    return parts;
}

/// The file's JSON; null where it is missing, and discarded where it cannot be read or parsed.
Json ReadJson(const Fs::path& file) {
    std::error_code error;
    if (!Fs::exists(file, error)) {
        return nullptr;
    }
    try {
        return Json::parse(ReadWholeFile(file), nullptr, /*allow_exceptions=*/false);
    } catch (const std::exception&) {
        return Json(Json::value_t::discarded);
    }
}

constexpr std::string_view PageTerms[] = {"HelpPage/Title", "HelpPage/Languages", "HelpPage/LanguageName"};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::ranges::replace(lower, '_', '-');
    return lower;
}

std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

/// The game's own names of the buttons that the page leads through, as the player sees them.
constexpr std::pair<std::string_view, std::string_view> ButtonMarks[]{{"{[SETTINGS]}", "Settings/Title"},
                                                                      {"{[ACCOUNT]}", "Settings/Account"},
                                                                      {"{[SERVER]}", "Settings/Server"},
                                                                      {"{[FRIENDS]}", "Settings/Friends"}};

bool IsKept(std::string_view term) {
    return term.starts_with("HelpPage/") ||
           std::ranges::any_of(ButtonMarks, [term](const auto& mark) { return mark.second == term; });
}

void ReplaceAll(std::string& text, std::string_view mark, std::string_view with) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size())) {
        text.replace(at, mark.size(), with);
    }
}

constexpr std::string_view Style = R"(
body { margin: 0; background: linear-gradient(#5CC8F2, #2C86DE) fixed; color: #232A4D;
       font: 18px/1.5 "Dosis", "Noto Sans", sans-serif; }
main { max-width: 44em; margin: 2em auto; padding: 1.5em 2em; background: #FFFFFF; border-radius: 28px;
       box-shadow: 0 6px 0 #B9C3E0; }
h1 { color: #9B6BFF; margin-top: 0; }
h2 { color: #2268C9; border-bottom: 3px solid #E9EEFA; }
hr { border: 0; border-top: 3px solid #E9EEFA; margin: 1.5em 0; }
code { background: #E9EEFA; padding: 0 .3em; border-radius: 6px; }
nav ul { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: .4em .9em; }
a { color: #2268C9; }
)";

/// Every term that the page shows.
std::vector<std::string_view> AllTerms() {
    std::vector<std::string_view> terms(std::begin(PageTerms), std::end(PageTerms));
    for (const Part& part : Parts()) {
        terms.push_back(part.Heading);
        terms.insert(terms.end(), part.Paragraphs.begin(), part.Paragraphs.end());
    }
    for (const auto& mark : ButtonMarks) {
        terms.push_back(mark.second);
    }
    return terms;
}

} // namespace

HelpPage::HelpPage(std::filesystem::path textFolder, Tell tell, std::string saveFolder)
    : _folder(std::move(textFolder)),
      _tell(std::move(tell)),
      _saveFolder(saveFolder.empty() ? std::string(UsualSaveFolder) : std::move(saveFolder)) {
    if (!_tell) {
        _tell = [](std::string_view line) { fmt::print(stderr, "corvel-server: {}\n", line); };
    }
}

void HelpPage::Load() const {
    const Json languages = ReadJson(_folder / "languages.json");
    if (!languages.is_array()) {
        _tell(fmt::format("the help page has no texts: {} is {}", (_folder / "languages.json").string(),
                          languages.is_null() ? "missing" : "damaged"));
        return;
    }
    std::vector<std::string> damaged;
    for (const Json& entry : languages) {
        if (!entry.is_object() || !entry.contains("Codes") || !entry["Codes"].is_array()) {
            continue;
        }
        Language language;
        for (const Json& code : entry["Codes"]) {
            if (code.is_string()) {
                language.Codes.push_back(code.get<std::string>());
            }
        }
        if (language.Codes.empty()) {
            continue;
        }
        language.IsRightToLeft = entry.contains("IsRightToLeft") && entry["IsRightToLeft"].is_boolean() &&
                                 entry["IsRightToLeft"].get<bool>();
        if (entry.contains("Name") && entry["Name"].is_string()) {
            language.Name = entry["Name"].get<std::string>();
        }
        std::error_code error;
        for (const auto& file : Fs::directory_iterator(_folder / language.Codes.front(), error)) {
            if (file.path().extension() != ".json") {
                continue;
            }
            const Json texts = ReadJson(file.path());
            if (!texts.is_object()) {
                damaged.push_back(Fs::relative(file.path(), _folder, error).string());
                continue;
            }
            for (const auto& [term, text] : texts.items()) {
                if (text.is_string() && IsKept(term)) {
                    language.Texts.emplace(term, text.get<std::string>());
                }
            }
        }
        _languages.push_back(std::move(language));
    }
    if (const std::string lacks = Lacks(damaged); !lacks.empty()) {
        _tell(fmt::format("the help page {}; it shows the rest", lacks));
    }
}

std::string HelpPage::Lacks(std::vector<std::string> damaged) const {
    std::vector<std::string> said;
    if (!damaged.empty()) {
        std::ranges::sort(damaged);
        said.push_back(fmt::format("cannot read {}", fmt::join(damaged, ", ")));
    }
    const auto terms = AllTerms();
    std::vector<std::string> missing;
    for (const Language& language : _languages) {
        const auto lacking =
            std::ranges::count_if(terms, [&](std::string_view term) { return !language.Texts.contains(term); });
        if (lacking == std::ssize(terms)) {
            missing.push_back(fmt::format("{} (all)", language.Codes.front()));
        } else if (lacking > 0) {
            missing.push_back(fmt::format("{} ({} of {})", language.Codes.front(), lacking, terms.size()));
        }
    }
    if (!missing.empty()) {
        said.push_back(fmt::format("lacks texts in {}", fmt::join(missing, ", ")));
    }
    return fmt::format("{}", fmt::join(said, " and "));
}

const HelpPage::Language* HelpPage::Find(std::string_view code) const {
    const std::string wanted = Lower(code);
    if (wanted.empty()) {
        return nullptr;
    }
    // "pt-PT" is the language of "pt" before that of "pt-BR"; "es-MX" is Spanish where no variant of its own is.
    const std::string primary = wanted.substr(0, wanted.find('-'));
    const auto own = [](const std::string& code, bool isPrimaryOnly) {
        const std::string lower = Lower(code);
        return isPrimaryOnly ? lower.substr(0, lower.find('-')) : lower;
    };
    const struct {
        std::string Key;
        bool IsPrimaryOnly;
    } tries[] = {{wanted, false}, {primary, false}, {primary, true}};
    for (const auto& attempt : tries) {
        for (const Language& language : _languages) {
            const bool matches = std::ranges::any_of(language.Codes, [&](const std::string& code) {
                return own(code, attempt.IsPrimaryOnly) == attempt.Key;
            });
            if (matches && language.Texts.contains("HelpPage/Title")) {
                return &language;
            }
        }
    }
    return nullptr;
}

std::string HelpPage::ChooseLanguage(std::string_view code, std::string_view acceptLanguage) const {
    std::call_once(_loaded, [this] { Load(); });
    if (const Language* language = Find(code)) {
        return language->Codes.front();
    }
    // "fr-CH, fr;q=0.9, en;q=0.8": the browser lists them by preference.
    while (!acceptLanguage.empty()) {
        const auto comma = acceptLanguage.find(',');
        std::string_view range = acceptLanguage.substr(0, comma);
        range = range.substr(0, range.find(';'));
        while (!range.empty() && range.front() == ' ') {
            range.remove_prefix(1);
        }
        while (!range.empty() && range.back() == ' ') {
            range.remove_suffix(1);
        }
        if (const Language* language = Find(range)) {
            return language->Codes.front();
        }
        acceptLanguage = comma == std::string_view::npos ? std::string_view() : acceptLanguage.substr(comma + 1);
    }
    return std::string(English);
}

const HelpPage::Language* HelpPage::AnyWithPage() const {
    const auto found = std::ranges::find_if(
        _languages, [](const Language& language) { return language.Texts.contains("HelpPage/Title"); });
    return found == _languages.end() ? nullptr : &*found;
}

std::string HelpPage::Text(const Language& language, std::string_view term) const {
    if (const auto found = language.Texts.find(term); found != language.Texts.end()) {
        return found->second;
    }
    for (const Language& english : _languages) {
        if (english.Codes.front() == English) {
            if (const auto found = english.Texts.find(term); found != english.Texts.end()) {
                return found->second;
            }
        }
    }
    return {};
}

std::string HelpPage::Paragraph(const Language& language, std::string_view term) const {
    std::string html = Escape(Text(language, term));
    ReplaceAll(html, FolderMark, fmt::format("<code dir=\"ltr\">{}</code>", Escape(_saveFolder)));
    for (const auto& [mark, button] : ButtonMarks) {
        if (html.find(mark) == std::string::npos) {
            continue;
        }
        const std::string name = Text(language, button);
        if (name.empty()) {
            return {};
        }
        ReplaceAll(html, mark, fmt::format("<b>{}</b>", Escape(name)));
    }
    return html;
}

std::string HelpPage::Render(std::string_view code, std::string_view acceptLanguage) const {
    const Language* language = Find(ChooseLanguage(code, acceptLanguage));
    if (language == nullptr) {
        language = AnyWithPage();
    }
    if (language == nullptr) {
        return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Help</title></head>"
               "<body><p>The help page's texts are missing from this installation.</p></body></html>";
    }
    std::string body;
    for (const Part& part : Parts()) {
        std::string paragraphs;
        for (const std::string_view term : part.Paragraphs) {
            if (const std::string paragraph = Paragraph(*language, term); !paragraph.empty()) {
                paragraphs += fmt::format("<p>{}</p>\n", paragraph);
            }
        }
        if (paragraphs.empty()) {
            continue;
        }
        // Without its heading, a part still stands apart from the one before.
        const std::string heading = Text(*language, part.Heading);
        body += heading.empty() ? std::string("<hr>\n") : fmt::format("<h2>{}</h2>\n", Escape(heading));
        body += paragraphs;
    }
    std::string others;
    for (const Language& other : _languages) {
        if (&other == language || !other.Texts.contains("HelpPage/Title")) {
            continue;
        }
        const std::string& own = other.Codes.front();
        // A language is named in its own words, else as the game's list names it, else by its code.
        const auto name = other.Texts.find("HelpPage/LanguageName");
        const std::string& shown = name != other.Texts.end() ? name->second : (other.Name.empty() ? own : other.Name);
        others += fmt::format("<li><a href=\"?lang={0}\" lang=\"{0}\" hreflang=\"{0}\">{1}</a></li>", Escape(own),
                              Escape(shown));
    }
    const std::string languagesHeading = Text(*language, "HelpPage/Languages");
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=\"{}\" dir=\"{}\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>{}</title>\n"
        "<style>{}</style>\n</head>\n<body>\n<main>\n<h1>{}</h1>\n{}<nav>\n{}<ul>{}</ul>\n</nav>\n"
        "</main>\n</body>\n</html>\n",
        Escape(language->Codes.front()), language->IsRightToLeft ? "rtl" : "ltr",
        Escape(Text(*language, "HelpPage/Title")), Style, Escape(Text(*language, "HelpPage/Title")), body,
        languagesHeading.empty() ? std::string() : fmt::format("<h2>{}</h2>\n", Escape(languagesHeading)), others);
}

} // namespace Corvel::Server
