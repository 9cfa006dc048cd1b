#include "app/Refusals.h"
#include "engine/platform/Locale.h"
#include "engine/platform/SingleInstance.h"
#include "engine/text/Localization.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>

namespace Corvel {
namespace {

class RefusalsTest : public EngineTest {
protected:
    ~RefusalsTest() override { Locale::Override(""); }
};

struct Speaker {
    const char* locale;
    const char* said;
    /// What the desktop's box shows: the same, or English where it cannot draw the letters.
    const char* boxed;
};

TEST_F(RefusalsTest, SpeakTheDesktopsLanguageBeforeTheGameHasChosenOne) {
    for (const Speaker& speaker : {Speaker{"de_DE", "Installiere das Spiel neu", "Installiere das Spiel neu"},
                                   Speaker{"pl_PL", "Zainstaluj grę ponownie", "Zainstaluj grę ponownie"},
                                   Speaker{"ar_EG", "أعد تثبيت اللعبة", "Reinstall the game"},
                                   Speaker{"ja_JP", "再インストール", "Reinstall the game"}}) {
        Locale::Override(speaker.locale);
        Localization::SetCurrentLanguage("English");
        const Refusal refusal = Refusals::DamagedInstall("assets/config/fonts.json");
        EXPECT_THAT(refusal.Text, testing::HasSubstr(speaker.said)) << speaker.locale;
        EXPECT_THAT(refusal.Text, testing::HasSubstr("assets/config/fonts.json")) << speaker.locale;
        EXPECT_THAT(refusal.Boxed, testing::HasSubstr(speaker.boxed)) << speaker.locale;
        EXPECT_THAT(refusal.Boxed, testing::HasSubstr("assets/config/fonts.json")) << speaker.locale;
    }
    // The system's reason and the folder are filled in wherever the language puts them.
    Locale::Override("fr_FR");
    Localization::SetCurrentLanguage("English");
    const Refusal full =
        Refusals::SaveFolder(SaveFolderError(SaveFolderError::Kind::Full, "/home/ana/.local/share/corvel", "ENOSPC"));
    EXPECT_THAT(full.Text, testing::HasSubstr("/home/ana/.local/share/corvel (ENOSPC) : libère de la place"));
    // A font from the system is no file of the game's: the player installs its package rather than the game.
    Locale::Override("de_DE");
    Localization::SetCurrentLanguage("English");
    const Refusal font = Refusals::DamagedInstall("Dosis", "fonts-dosis");
    EXPECT_EQ(font.Boxed, "Corvel kann nicht weiterlaufen, da die Schrift Dosis nicht installiert ist. Installiere das "
                          "Paket fonts-dosis und starte das Spiel erneut.");
}

} // namespace
} // namespace Corvel
