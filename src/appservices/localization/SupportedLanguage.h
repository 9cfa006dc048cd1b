#pragma once

namespace Corvel {

/// The languages that the game knows, named as in assets/text/languages.json. The numbers are stored.
enum class SupportedLanguage {
    English,
    Chinese,
    Indonesian,
    Japanese,
    Portuguese,
    Russian,
    Vietnamese,
    Hindi,
    Spanish,
    Turkish,
    Arabic,
    German,
    French,
    Thai,
    Italian,
    Korean,
    Dutch,
    Polish,
    Bengali,
    BrazilianPortuguese,
    Bulgarian,
    Czech,
    Danish,
    Farsi,
    Finnish,
    Greek,
    Hebrew,
    Hungarian,
    Kazakh,
    Malay,
    Norwegian,
    Romanian,
    SpanishLatinAmerican,
    Swedish,
    TagalogFilipino,
    Ukrainian,
    Urdu,
    Uzbek,
};

} // namespace Corvel
