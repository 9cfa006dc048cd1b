#pragma once

#include "appservices/localization/SupportedLanguage.h"
#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/data/Fields.h"
#include "engine/data/OrderedMap.h"
#include "engine/object/Event.h"
#include "utils/text/FallbackScriptDetector.h"

#include <map>
#include <optional>
#include <string>

namespace Corvel {

class Font;

/// The fonts, by the names of their installed families.
struct LanguageFonts {
    std::string mainFont;
    bool loadAllFallbackFonts = true;
    OrderedMap<SupportedLanguage, std::string> fallbackFonts;
    CORVEL_FIELDS(mainFont, loadAllFallbackFonts, fallbackFonts)
};

/// Chooses the language of the game's texts, and gives the main font the fallbacks that this language and the names of
/// other players need. Opening a font only maps its file, so the tasks here are complete when they are returned.
class LanguageManager final : public AsyncBehaviour, public IService {
public:
    static constexpr int NoDebugLanguage = -1;
    static constexpr float BulkWarmUpStepDelay = 1.f;

    /// With the fonts of assets/config/fonts.json.
    LanguageManager();
    explicit LanguageManager(LanguageFonts fonts);

    /// Raised whenever the main font has gained a fallback.
    Event<> FallbackFontsChanged;

    void OnServiceInitialize() override {}

    /// The stored number of a language that wins over the system's at every start.
    static int DebugLanguage();
    Task<> SetDebugLanguage(SupportedLanguage supportedLanguage);
    Task<> SetLanguage(SupportedLanguage supportedLanguage);
    SupportedLanguage GetCurrentLanguage() const;
    static std::string GetLanguageString(SupportedLanguage supportedLanguage);
    /// The name of the desktop's language, if the game knows it.
    static std::optional<std::string> GetSystemLanguage();

    /// Loads every fallback font in the background, one a second, if that is configured.
    void PrewarmFallbackFonts();
    /// True when a script of the text had no font yet.
    Task<bool> EnsureFontForText(std::string text);
    void WarmUpFonts(FallbackScript scripts);
    bool HasMissingFallbackFont(FallbackScript scripts) const;

private:
    void OnWake() override;
    void OnDispose() override;

    void TrySetLocalizationLanguage(const std::string& language);
    void UpdateFallbackFont(const std::string& language);
    void CleanupCurrentFallback();
    Task<> InitFallbackFonts(CancellationToken token);
    void EnsureFallbackFontLoaded(SupportedLanguage language);
    void InsertFallback(Font& font);

    LanguageFonts _fonts;
    Font* _mainFont = nullptr;
    Font* _currentFallback = nullptr;
    std::map<SupportedLanguage, Font*> _scriptFallbacks;
};

} // namespace Corvel
