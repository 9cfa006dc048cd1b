#pragma once

#include "engine/object/Event.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvel {

/// Supplies values for the `{[NAME]}` placeholders of translations.
class ILocalizationParameters {
public:
    virtual std::optional<std::string> GetParameterValue(std::string_view name) const = 0;

protected:
    ~ILocalizationParameters() = default;
};

/// The string tables. A language's table is every `assets/text/<code>/*.json` merged, each an object from term to
/// text; what it lacks comes from English. Texts are in reading order in every language: labels apply the bidi rules.
/// A translation into a language that reads from the right begins with a right-to-left mark.
class Localization {
public:
    using Parameters = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    /// The text of `term`, its placeholders filled from `parameters` and then from the parameter sources; one that
    /// nobody knows stays as it is. An unknown term logs an error and stands for itself.
    static std::string Translate(std::string_view term, Parameters parameters = {});
    /// The text of `term` for `count` things. `term` holds the form of the plural category "other"; `term/zero`,
    /// `term/one`, `term/two`, `term/few` and `term/many` those of the others, chosen by the language's rules;
    /// `term/=1` words a single exact count, before any category.
    static std::string TranslateCount(std::string_view term, int count, Parameters parameters = {});
    /// The term that `TranslateCount` reads, for callers that hand a term on to be translated later.
    static std::string CountedTerm(std::string_view term, int count);
    /// For terms that are allowed to be missing.
    static std::optional<std::string> TryTranslate(std::string_view term, Parameters parameters = {});
    /// The same, whatever the current language.
    static std::optional<std::string> TryTranslateInEnglish(std::string_view term);
    /// `fallback` when the term is missing or blank.
    static std::string TranslateOr(std::string_view term, std::string_view fallback);
    /// Fills the placeholders of any text in the same way.
    static std::string Fill(std::string text, Parameters parameters = {});
    static bool HasTerm(std::string_view term);
    /// Whether `text` is what `term` reads in some language, the right-to-left mark that opens it aside: a text that
    /// was stored while another language was shown. Each language's text comes from the table that holds the term in
    /// English, as every language ships the same tables, and is kept for the next question.
    static bool IsTextOfTermInSomeLanguage(std::string_view term, std::string_view text);

    /// Languages go by the names in `assets/text/languages.json`. A region in brackets after the name is ignored.
    static bool HasLanguage(std::string_view language);
    static std::optional<std::string> LanguageFromCode(std::string_view code);
    static const std::string& CurrentLanguage();
    static const std::string& CurrentLanguageCode();
    /// Does nothing for an unknown language.
    static void SetCurrentLanguage(std::string_view language);
    static bool IsRightToLeft();
    /// Case as the current language writes it, for what a player reads: Turkish "Ev sahibi" gives "EV SAHİBİ". See
    /// `Strings::ToUpper`.
    static std::string ToUpper(std::string_view text);
    static std::string ToLower(std::string_view text);
    static std::string Capitalize(std::string_view text, bool eachWord = false);
    /// `text` as an exclamation, marked as the current language writes one: "Unlock!", "Débloquer !", "¡Soltar!",
    /// "解锁！".
    static std::string Exclaimed(std::string_view text);
    /// Two words that code sets side by side, parted as the current language parts its words: by a space, or by
    /// nothing in Chinese, Japanese and Thai ("Your party", "あなたのパーティー").
    static std::string JoinedWords(std::string_view first, std::string_view second);

    /// False when the source was there already. It must be removed before it is destroyed.
    static bool AddParameterSource(const ILocalizationParameters& source);
    static void RemoveParameterSource(const ILocalizationParameters& source);

    /// Raised when every text should be translated again.
    static Event<>& Changed();
};

} // namespace Corvel
