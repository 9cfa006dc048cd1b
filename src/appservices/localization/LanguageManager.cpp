/*
 * Keeps the language of the game's texts and the default font in step. A change of language goes
 * through TrySetLocalizationLanguage, which has UpdateFonts choose the fonts before the
 * localization switches. Fallbacks come from two sources, the current language and the scripts met
 * in texts or loaded in bulk, and ApplyFallbacks merges them into one list for the font in use.
 * OnWake has to run first: until it has set the main font, and again after OnDispose, language
 * changes and font loading do nothing.
 */
#include "appservices/localization/LanguageManager.h"

#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"
#include "engine/data/JsonSerializer.h"
#include "engine/platform/Locale.h"
#include "engine/runtime/Log.h"
#include "engine/text/Font.h"
#include "engine/text/Localization.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr std::string_view DebugLanguageKey = "LanguageManager.DebugLanguage";

// Ties each detectable script to the language whose entry in the fallback fonts covers it. A
// script without a row here is neither loaded for a text nor reported as missing.
constexpr std::pair<FallbackScript, SupportedLanguage> FallbackScriptLanguages[]{
    {FallbackScript::Chinese, SupportedLanguage::Chinese}, {FallbackScript::Japanese, SupportedLanguage::Japanese},
    {FallbackScript::Korean, SupportedLanguage::Korean},   {FallbackScript::Thai, SupportedLanguage::Thai},
    {FallbackScript::Arabic, SupportedLanguage::Arabic},   {FallbackScript::Hindi, SupportedLanguage::Hindi},
    {FallbackScript::Hebrew, SupportedLanguage::Hebrew},   {FallbackScript::Bengali, SupportedLanguage::Bengali},
};

bool Includes(FallbackScript scripts, FallbackScript script) {
    return (scripts & script) != FallbackScript::None;
}

} // namespace

LanguageManager::LanguageManager() : LanguageManager(JsonSerializer::LoadAsset<LanguageFonts>("config/fonts.json")) {}

LanguageManager::LanguageManager(LanguageFonts fonts) : _fonts(std::move(fonts)) {}

// Answers NoDebugLanguage when nothing is stored. That is -1, which no language has, since English
// starts the enumeration at 0.
int LanguageManager::DebugLanguage() {
    return VandorStorage::GetInt(DebugLanguageKey, NoDebugLanguage);
}

// The choice is stored before it is tried, so it stays for the next start even if the localization
// data lacks the language.
Task<> LanguageManager::SetDebugLanguage(SupportedLanguage supportedLanguage) {
    VandorStorage::SetInt(DebugLanguageKey, static_cast<int>(supportedLanguage));
    return SetLanguage(supportedLanguage);
}

Task<> LanguageManager::SetLanguage(SupportedLanguage supportedLanguage) {
    TrySetLocalizationLanguage(GetLanguageString(supportedLanguage));
    co_return;
}

SupportedLanguage LanguageManager::GetCurrentLanguage() const {
    return Enum::TryParse<SupportedLanguage>(Localization::CurrentLanguage()).value_or(SupportedLanguage::English);
}

std::string LanguageManager::GetLanguageString(SupportedLanguage supportedLanguage) {
    return Enum::Name(supportedLanguage);
}

std::optional<std::string> LanguageManager::GetSystemLanguage() {
    // A region may have a language of its own: Brazil's Portuguese, Latin America's Spanish.
    if (auto regional = Localization::LanguageFromCode(Locale::Tag())) {
        return regional;
    }
    return Localization::LanguageFromCode(Locale::Language());
}

void LanguageManager::PrewarmFallbackFonts() {
    if (_fonts.loadAllFallbackFonts) {
        InitFallbackFonts(LifetimeToken()).Forget();
    }
}

// The check must come before the loading, which fills the map that it reads. True therefore does
// not promise that a font is there now: if the family is not installed, each call for that script
// answers true.
Task<bool> LanguageManager::EnsureFontForText(std::string text) {
    const FallbackScript scripts = FallbackScriptDetector::Detect(text);
    const bool wasMissing = HasMissingFallbackFont(scripts);
    WarmUpFonts(scripts);
    co_return wasMissing;
}

void LanguageManager::WarmUpFonts(FallbackScript scripts) {
    for (const auto& [script, language] : FallbackScriptLanguages) {
        if (Includes(scripts, script)) {
            EnsureFallbackFontLoaded(language);
        }
    }
}

// Looks only at fonts loaded for scripts. The current language's own fallback does not count until
// EnsureFallbackFontLoaded has recorded it too.
bool LanguageManager::HasMissingFallbackFont(FallbackScript scripts) const {
    return std::ranges::any_of(FallbackScriptLanguages, [&](const auto& row) {
        return Includes(scripts, row.first) && !_scriptFallbacks.contains(row.second);
    });
}

void LanguageManager::OnWake() {
    _mainFont = &OpenFont(_fonts.mainFont);
    _languageFont = _mainFont;
    Font::SetDefault(*_mainFont);
    const int debugLanguage = DebugLanguage();
    TrySetLocalizationLanguage(debugLanguage == NoDebugLanguage
                                   ? GetSystemLanguage().value_or("")
                                   : GetLanguageString(static_cast<SupportedLanguage>(debugLanguage)));
}

void LanguageManager::OnDispose() {
    FallbackFontsChanged.Clear();
    _scriptFallbacks.clear();
    _scriptFallbacksLatestFirst.clear();
    _currentFallback = nullptr;
    // The fonts are found, not owned, and live on after this object, so the fallbacks given to one
    // are taken back. OnWake sets both font pointers together, so this one check covers both.
    if (_languageFont) {
        _languageFont->SetFallbacks({});
        Font::SetDefault(*_mainFont);
    }
    _mainFont = nullptr;
    _languageFont = nullptr;
}

Font& LanguageManager::OpenFont(const std::string& family) const {
    Font* font = Font::Find(family);
    if (!font) {
        const std::string* package = _fonts.packages.TryGet(family);
        throw MissingFontError(family, package ? *package : std::string());
    }
    if (const FontDrawing* drawing = _fonts.drawings.TryGet(family)) {
        font->SetScale(drawing->scale);
        font->SetLeading(drawing->leading);
    }
    return *font;
}

Font* LanguageManager::TryOpenFont(const std::string& family, std::string_view standsIn) const {
    try {
        return &OpenFont(family);
    } catch (const MissingFontError& missing) {
        if (_missingFamilies.insert(family).second) {
            Log::Warning(fmt::format("{}, so {} stands in", missing.what(), standsIn));
        }
        return nullptr;
    }
}

void LanguageManager::TrySetLocalizationLanguage(const std::string& language) {
    if (!Localization::HasLanguage(language)) {
        Log::Warning("Language '" + language + "' was not found in localization data");
    } else if (_mainFont) {
        // The fonts go first, so that whatever the switch of language sets off finds them in
        // place.
        UpdateFonts(language);
        Localization::SetCurrentLanguage(language);
    }
}

void LanguageManager::UpdateFonts(const std::string& language) {
    const auto parsed = Enum::TryParse<SupportedLanguage>(language);
    const std::string* fallback = parsed ? _fonts.fallbackFonts.TryGet(*parsed) : nullptr;
    const std::string* own = parsed ? _fonts.ownFonts.TryGet(*parsed) : nullptr;
    // Without a language's own fonts its letters come from whichever installed font has them.
    _currentFallback = fallback ? TryOpenFont(*fallback, "any font with the letters") : nullptr;
    Font* ownFont = own ? TryOpenFont(*own, _fonts.mainFont) : nullptr;
    Font& font = ownFont ? *ownFont : *_mainFont;
    // The font being left must lose its fallbacks, or it would keep the old list wherever it is
    // still used. Languages that share a font skip this and only get a new list below.
    if (&font != _languageFont) {
        _languageFont->SetFallbacks({});
        _languageFont = &font;
        Font::SetDefault(font);
    }
    ApplyFallbacks();
    if (_currentFallback) {
        FallbackFontsChanged.Raise();
    }
}

void LanguageManager::ApplyFallbacks() {
    std::vector<Font*> fallbacks;
    if (_currentFallback) {
        fallbacks.push_back(_currentFallback);
    }
    for (Font* font : _scriptFallbacksLatestFirst) {
        // Keeps a font from being listed twice or as its own fallback. With J as the current
        // fallback and T, J, K loaded for scripts, the result is J, T, K.
        if (font != _currentFallback && font != _languageFont) {
            fallbacks.push_back(font);
        }
    }
    _languageFont->SetFallbacks(std::move(fallbacks));
}

Task<> LanguageManager::InitFallbackFonts(CancellationToken token) {
    for (const auto& [language, family] : _fonts.fallbackFonts) {
        EnsureFallbackFontLoaded(language);
        // The wait follows every entry, even one that was already loaded. The loop holds its place
        // in the configured map meanwhile, so that map must not change.
        co_await Delay(BulkWarmUpStepDelay, token);
    }
}

void LanguageManager::EnsureFallbackFontLoaded(SupportedLanguage language) {
    const std::string* family = _fonts.fallbackFonts.TryGet(language);
    if (!_mainFont || !family || _scriptFallbacks.contains(language)) {
        return;
    }
    Font* font = TryOpenFont(*family, "any font with the letters");
    // A failure is not recorded, so a later call tries again.
    if (!font) {
        return;
    }
    _scriptFallbacks[language] = font;
    // Two languages may name the same font. Erasing it first keeps it in the list once and moves
    // it to the front: A, B becomes B, A when B is loaded for a second language.
    std::erase(_scriptFallbacksLatestFirst, font);
    _scriptFallbacksLatestFirst.insert(_scriptFallbacksLatestFirst.begin(), font);
    ApplyFallbacks();
    FallbackFontsChanged.Raise();
}

} // namespace Corvel
