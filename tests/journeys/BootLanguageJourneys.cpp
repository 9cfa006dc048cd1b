#include "engine/canvas/CanvasQuery.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "journeys/BackendJourney.h"
#include "journeys/EnglishLeftovers.h"
#include "server/support/TestPages.h"
#include "ui/widgets/ModalDialog.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>

namespace Corvel {
namespace {

/// A desktop's locale, and the language and reading side that the game is to meet its player in.
struct DesktopLanguage {
    const char* locale;
    const char* language;
    const char* code;
    bool readsFromTheRight;
};

/// A player whose desktop speaks another language, and whose game's own server asks about privacy and about the
/// version: the loading card, the privacy page and the dialogs about an update speak that language from the first
/// frame, on a first start, on a start that comes back to an unanswered privacy page, and under a forced update.
class BootLanguageJourney : public BackendJourney, public testing::WithParamInterface<DesktopLanguage> {
protected:
    BootLanguageJourney()
        : _save(std::filesystem::temp_directory_path() / fmt::format("corvel-boot-language-{}", getpid())),
          _english(GetParam().code) {
        std::filesystem::remove_all(_save);
        SetSaveFolder(_save);
        Locale::Override(GetParam().locale);
        setenv("CORVEL_SDK_HOST", _pages.Url().c_str(), /*replace=*/1);
    }

    ~BootLanguageJourney() override {
        Stop();
        unsetenv("CORVEL_SDK_HOST");
        Locale::Override("");
        std::filesystem::remove_all(_save);
        std::filesystem::remove_all(_save.string() + "-identity");
    }

    /// A line of the server's server.conf, from its next start on.
    void SetOnTheServer(std::string_view setting) {
        _server.Stop();
        std::ofstream(_server.DataFolder() / "server.conf", std::ios::app) << setting << "\n";
        _server.Start();
    }

    /// Every text on the screen speaks the player's language, and reads from the player's side.
    void ExpectThePlayersLanguage(std::string_view moment) {
        EXPECT_EQ(Localization::CurrentLanguage(), GetParam().language) << moment;
        EXPECT_EQ(Localization::IsRightToLeft(), GetParam().readsFromTheRight) << moment;
        const std::vector<CanvasSighting> texts = CanvasQuery::Texts();
        EXPECT_GE(texts.size(), 3u) << moment << " shows next to nothing";
        for (const CanvasSighting& text : texts) {
            EXPECT_FALSE(_english.Contains(text.text))
                << moment << " in " << GetParam().language << " reads \"" << text.text << "\" at " << text.path;
        }
        Look(fmt::format("{}-{}", GetParam().code, moment));
    }

    /// Whether `start` stands on the side where reading starts, seen from `end`.
    bool StandsBefore(const Rect& start, const Rect& end) const {
        const bool isLeft = start.Center().x < end.Center().x;
        return isLeft != GetParam().readsFromTheRight;
    }

    static std::optional<CanvasSighting> Find(std::string_view path) {
        for (CanvasSighting& sighting : CanvasQuery::Texts()) {
            if (sighting.path.ends_with(path)) {
                return std::move(sighting);
            }
        }
        return CanvasQuery::FindButton(path);
    }

    /// The card that the game shows while it loads, in its first frame.
    void ExpectTheFirstFrame(std::string_view moment) {
        ExpectThePlayersLanguage(moment);
        // The version stands in the corner at the end of a line, where it is out of the way of reading.
        const auto version = Find("Boot/LoadingScreen/Text");
        ASSERT_TRUE(version) << _game->Ui().Dump();
        const Rect screen{0.f, 0.f, static_cast<float>(_screenSize.x), static_cast<float>(_screenSize.y)};
        EXPECT_FALSE(StandsBefore(version->rect, screen)) << moment << ": the version stands where reading starts";
        // The game's name is spelt from the left in any language.
        const auto first = Find("Logo/C/Title");
        const auto last = Find("Logo/L/Title");
        ASSERT_TRUE(first && last) << _game->Ui().Dump();
        EXPECT_LT(first->rect.Center().x, last->rect.Center().x) << moment << ": the name is spelt backwards";
    }

    /// The privacy page has come up, and reads as its player does: each switch at the end of its line.
    void ExpectThePrivacyPage(std::string_view moment) {
        ASSERT_TRUE(_game->WaitUntil([this] { return Shows("Privacy/Page/Panel/Play"); }, 30.f)) << moment;
        _game->Wait(0.5f);
        ExpectThePlayersLanguage(moment);
        const auto ads = Find("Privacy/Page/Panel/Tray/Row/Ads");
        const auto label = Find("Privacy/Page/Panel/Tray/Row/Text");
        ASSERT_TRUE(ads && label) << _game->Ui().Dump();
        EXPECT_TRUE(StandsBefore(label->rect, ads->rect)) << moment << ": the switch stands before its words";
    }

    /// A dialog's title of two lines or more leaves no letter alone on one: "アップデートがありま" over "す".
    static void ExpectTheTitlesLinesEven(std::string_view moment) {
        const Handle<ModalDialog> dialog = Scenes::FindFirst<ModalDialog>();
        ASSERT_TRUE(dialog) << moment;
        const Handle<Node> title = dialog->Owner().Find("Canvas/Panel/Title");
        ASSERT_TRUE(title) << moment;
        std::map<float, int> glyphsOnLine;
        for (const PlacedGlyph& glyph : title->Get<Label>()->Layout().Glyphs()) {
            ++glyphsOnLine[std::round(glyph.cell.Max().y)];
        }
        for (const auto& [baseline, count] : glyphsOnLine) {
            EXPECT_TRUE(glyphsOnLine.size() == 1 || count > 1)
                << moment << ": a line of \"" << title->Get<Label>()->Text() << "\" holds one letter";
        }
    }

    std::filesystem::path _save;
    Server::TestPages _pages;
    EnglishLeftovers _english;
};

TEST_P(BootLanguageJourney, TheStartSpeaksThePlayersLanguageFromItsFirstFrame) {
    SetOnTheServer("recommended_version=9.0.0");
    Launch(1);
    ExpectTheFirstFrame("first-frame");
    ExpectThePrivacyPage("privacy");

    // The player leaves without answering: the next start asks again, in the same language.
    Launch(2);
    ExpectTheFirstFrame("restart-first-frame");
    ExpectThePrivacyPage("restart-privacy");
    Tap("Privacy/Page/Panel/Play");
    ASSERT_TRUE(Reaches("Dialog/Canvas/Panel/Row/Later", 30.f)) << _game->Ui().Dump();
    ExpectThePlayersLanguage("recommended-update");
    ExpectTheTitlesLinesEven("recommended-update");

    // A new player meets a server that refuses this version: the wall stands behind the privacy page, and stays.
    Stop();
    std::filesystem::remove_all(_save);
    SetOnTheServer("min_version=9.0.0");
    Launch(3);
    ExpectTheFirstFrame("wall-first-frame");
    ExpectThePrivacyPage("wall-privacy");
    Tap("Privacy/Page/Panel/Play");
    ASSERT_TRUE(Reaches("UpdateWall/Canvas/Panel/Title", 30.f)) << _game->Ui().Dump();
    _game->Wait(0.5f);
    ExpectThePlayersLanguage("forced-update");
    ExpectTheTitlesLinesEven("forced-update");
}

INSTANTIATE_TEST_SUITE_P(BootLanguage, BootLanguageJourney,
                         testing::Values(DesktopLanguage{"ar_EG.UTF-8", "Arabic", "ar", true},
                                         DesktopLanguage{"de_DE.UTF-8", "German", "de", false},
                                         DesktopLanguage{"he_IL.UTF-8", "Hebrew", "he", true},
                                         DesktopLanguage{"ur_PK.UTF-8", "Urdu", "ur", true},
                                         DesktopLanguage{"hi_IN.UTF-8", "Hindi", "hi", false},
                                         DesktopLanguage{"ja_JP.UTF-8", "Japanese", "ja", false},
                                         DesktopLanguage{"th_TH.UTF-8", "Thai", "th", false}),
                         [](const testing::TestParamInfo<DesktopLanguage>& info) { return info.param.code; });

} // namespace
} // namespace Corvel
