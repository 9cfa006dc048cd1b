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
#include <set>
#include <string>
#include <string_view>

namespace Corvel {

class Font;

/// A font drawn larger or smaller than the others, so that its words stand as high as theirs, and with its lines
/// further apart, so that tall words do not touch those of the next line.
struct FontDrawing {
    float scale = 1.f;
    float leading = 1.f;
    CORVEL_FIELDS(scale, leading)
};

/// The fonts, by the names of their installed families.
struct LanguageFonts {
    std::string mainFont;
    bool loadAllFallbackFonts = true;
    /// The font of a language's script, and of the other players' names in that script.
    OrderedMap<SupportedLanguage, std::string> fallbackFonts;
    /// A language whose letters the main font has only in part is set wholly in a font of its own, so that no word
    /// mixes two designs.
    OrderedMap<SupportedLanguage, std::string> ownFonts;
    /// How a font that is not drawn as the others are is drawn, by its family.
    OrderedMap<std::string, FontDrawing> drawings;
    /// The system's package that installs a family, for whoever finds it missing.
    OrderedMap<std::string, std::string> packages;
    CORVEL_FIELDS(mainFont, loadAllFallbackFonts, fallbackFonts, ownFonts, drawings, packages)
};

/// Chooses the language of the game's texts and its font, and gives that font the fallbacks that this language and the
/// names of other players need: the language's own first, so that a script that two fonts draw, such as the ideographs
/// of Japanese and Chinese, takes the language's forms. Opening a font only maps its file, so the tasks here are
/// complete when they are returned.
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

    /// Throws `MissingFontError` where the family is not installed.
    Font& OpenFont(const std::string& family) const;
    /// Null, said in a warning, where the family is not installed: the text then takes what it lacks from others.
    Font* TryOpenFont(const std::string& family, std::string_view standsIn) const;
    void TrySetLocalizationLanguage(const std::string& language);
    void UpdateFonts(const std::string& language);
    /// Gives the language's font its fallbacks: the language's own, then those of the names, the latest first.
    void ApplyFallbacks();
    Task<> InitFallbackFonts(CancellationToken token);
    void EnsureFallbackFontLoaded(SupportedLanguage language);

    LanguageFonts _fonts;
    Font* _mainFont = nullptr;
    /// The main font, or the one that the language has of its own.
    Font* _languageFont = nullptr;
    Font* _currentFallback = nullptr;
    std::map<SupportedLanguage, Font*> _scriptFallbacks;
    std::vector<Font*> _scriptFallbacksLatestFirst;
    /// The families found missing, each told once.
    mutable std::set<std::string> _missingFamilies;
};

} // namespace Corvel
