#include "app/Refusals.h"
#include "engine/platform/Locale.h"
#include "engine/platform/SingleInstance.h"
#include "engine/text/Font.h"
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
    EXPECT_THAT(full.Text, testing::HasSubstr("/home/ana/.local/share/corvel (ENOSPC)\u00A0: libère de la place"));
    // A font from the system is no file of the game's: the player installs its package rather than the game.
    Locale::Override("de_DE");
    Localization::SetCurrentLanguage("English");
    const Refusal font = Refusals::DamagedInstall("Dosis", "fonts-dosis");
    EXPECT_EQ(font.Boxed, "Corvel kann nicht weiterlaufen, da die Schrift Dosis nicht installiert ist. Installiere das "
                          "Paket fonts-dosis und starte das Spiel erneut.");
}

// The game's own box draws the refusal with the fonts that the game gives the language, the way it reads; where no
// installed font has its letters, it says it in English rather than in empty squares.
TEST_F(RefusalsTest, TheBoxDrawsTheLanguageWithItsFontsAndTheWayItReads) {
    const std::string file = "assets/art/index.txt";
    Locale::Override("ar_EG");
    Localization::SetCurrentLanguage("English");
    const Refusal refusal = Refusals::DamagedInstall(file);
    const ErrorMessage arabic = Refusals::ForTheBox(refusal);
    EXPECT_THAT(arabic.text, testing::HasSubstr("أعد تثبيت اللعبة"));
    // The file's name keeps its own order among the words that read from the right.
    EXPECT_THAT(arabic.text, testing::HasSubstr("\u2066" + file + "\u2069"));
    EXPECT_TRUE(arabic.isRightToLeft);
    EXPECT_THAT(arabic.button, testing::HasSubstr("حسنًا"));
    EXPECT_EQ(arabic.font, Font::Find("Dosis"));
    EXPECT_THAT(arabic.fallbacks, testing::ElementsAre(Font::Find("Noto Sans Arabic")));
    EXPECT_EQ(arabic.plainText, refusal.English);

    Locale::Override("ja_JP");
    Localization::SetCurrentLanguage("English");
    const ErrorMessage japanese = Refusals::ForTheBox(Refusals::AlreadyRunning());
    EXPECT_FALSE(japanese.isRightToLeft);
    EXPECT_THAT(japanese.fallbacks, testing::ElementsAre(Font::Find("Noto Sans CJK JP")));

    // A language whose letters the main font lacks in part is set wholly in its own.
    Locale::Override("el_GR");
    Localization::SetCurrentLanguage("English");
    EXPECT_EQ(Refusals::ForTheBox(Refusals::AlreadyRunning()).font, Font::Find("Noto Sans"));

    const ErrorMessage undrawable = Refusals::ForTheBox({.Text = "\U000F0001",
                                                         .Boxed = "Corvel cannot go on.",
                                                         .English = "Corvel cannot go on.",
                                                         .Ok = "\U000F0002",
                                                         .Language = "Arabic",
                                                         .IsRightToLeft = true});
    EXPECT_EQ(undrawable.text, "Corvel cannot go on.");
    EXPECT_EQ(undrawable.button, "OK");
    EXPECT_FALSE(undrawable.isRightToLeft);
    EXPECT_EQ(undrawable.font, Font::Find("Dosis"));
}

} // namespace
} // namespace Corvel
