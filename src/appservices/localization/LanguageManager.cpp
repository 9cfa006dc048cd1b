#include "appservices/localization/LanguageManager.h"

#include "core/storage/VandorStorage.h"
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

constexpr std::pair<FallbackScript, SupportedLanguage> FallbackScriptLanguages[]{
    {FallbackScript::Chinese, SupportedLanguage::Chinese}, {FallbackScript::Japanese, SupportedLanguage::Japanese},
    {FallbackScript::Korean, SupportedLanguage::Korean},   {FallbackScript::Thai, SupportedLanguage::Thai},
    {FallbackScript::Arabic, SupportedLanguage::Arabic},   {FallbackScript::Hindi, SupportedLanguage::Hindi},
    {FallbackScript::Hebrew, SupportedLanguage::Hebrew},   {FallbackScript::Bengali, SupportedLanguage::Bengali},
};

bool Includes(FallbackScript scripts, FallbackScript script) {
    return (scripts & script) != FallbackScript::None;
}

Font& OpenFont(const std::string& family) {
    Font* font = Font::Find(family);
    if (!font) {
        throw std::runtime_error("The font " + family + " is not installed");
    }
    return *font;
}

} // namespace

LanguageManager::LanguageManager() : LanguageManager(JsonSerializer::LoadAsset<LanguageFonts>("config/fonts.json")) {}

LanguageManager::LanguageManager(LanguageFonts fonts) : _fonts(std::move(fonts)) {}

int LanguageManager::DebugLanguage() {
    return VandorStorage::GetInt(DebugLanguageKey, NoDebugLanguage);
}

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

bool LanguageManager::HasMissingFallbackFont(FallbackScript scripts) const {
    return std::ranges::any_of(FallbackScriptLanguages, [&](const auto& row) {
        return Includes(scripts, row.first) && !_scriptFallbacks.contains(row.second);
    });
}

void LanguageManager::OnWake() {
    _mainFont = &OpenFont(_fonts.mainFont);
    Font::SetDefault(*_mainFont);
    const int debugLanguage = DebugLanguage();
    TrySetLocalizationLanguage(debugLanguage == NoDebugLanguage
                                   ? GetSystemLanguage().value_or("")
                                   : GetLanguageString(static_cast<SupportedLanguage>(debugLanguage)));
}

void LanguageManager::OnDispose() {
    FallbackFontsChanged.Clear();
    for (const auto& [language, font] : std::exchange(_scriptFallbacks, {})) {
        _mainFont->RemoveFallback(*font);
    }
    CleanupCurrentFallback();
    _mainFont = nullptr;
}

void LanguageManager::TrySetLocalizationLanguage(const std::string& language) {
    if (!Localization::HasLanguage(language)) {
        Log::Warning("Language '" + language + "' was not found in localization data");
    } else if (_mainFont) {
        UpdateFallbackFont(language);
        Localization::SetCurrentLanguage(language);
    }
}

void LanguageManager::UpdateFallbackFont(const std::string& language) {
    CleanupCurrentFallback();
    for (const auto& [listed, family] : _fonts.fallbackFonts) {
        if (GetLanguageString(listed) == language) {
            _currentFallback = &OpenFont(family);
            InsertFallback(*_currentFallback);
        }
    }
}

void LanguageManager::CleanupCurrentFallback() {
    const Font* font = std::exchange(_currentFallback, nullptr);
    // A font that also serves a script stays: names in that script still count on it.
    if (font && std::ranges::none_of(_scriptFallbacks, [&](const auto& entry) { return entry.second == font; })) {
        _mainFont->RemoveFallback(*font);
    }
}

Task<> LanguageManager::InitFallbackFonts(CancellationToken token) {
    for (const auto& [language, family] : _fonts.fallbackFonts) {
        EnsureFallbackFontLoaded(language);
        co_await Delay(BulkWarmUpStepDelay, token);
    }
}

void LanguageManager::EnsureFallbackFontLoaded(SupportedLanguage language) {
    const std::string* family = _fonts.fallbackFonts.TryGet(language);
    if (!_mainFont || !family || _scriptFallbacks.contains(language)) {
        return;
    }
    try {
        Font& font = OpenFont(*family);
        _scriptFallbacks[language] = &font;
        InsertFallback(font);
    } catch (const std::runtime_error& failure) {
        Log::Warning(
            fmt::format("Exception loading fallback font -> {}: {}", GetLanguageString(language), failure.what()));
    }
}

void LanguageManager::InsertFallback(Font& font) {
    _mainFont->InsertFallback(font);
    FallbackFontsChanged.Raise();
}

} // namespace Corvel
