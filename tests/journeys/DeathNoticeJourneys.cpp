/*
 * Runs the death card inside a live match and checks its wording in the languages that the game
 * supports. The first test drives the card on the screen: it switches the language, shows a
 * reason, lets the game run, then reads the laid-out label back. The second test starts a match
 * too, but reads the sentence straight from DeathNoticeView::Describe and parses its markup
 * without showing the card. Both switch the language through LanguageManager and let the game run
 * before they read anything, so the order of switch, wait and read matters.
 */
#include "appservices/localization/LanguageManager.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
#include "engine/math/Color.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/Markup.h"
#include "gameplay/hud/GameScreenView.h"
#include "gameplay/hud/notifications/DeathNoticeView.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/DeathReason.h"
#include "journeys/MatchJourney.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldV3PlayerModel.h"
#include "ui/framework/UIController.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace Corvel {
namespace {

class DeathNoticeJourney : public MatchJourney {
protected:
    // Looks the card up afresh on each call instead of keeping a pointer. Without a match screen
    // or its card it throws, which ends the running test with a message instead of dereferencing
    // null.
    static DeathNoticeView& Notice() {
        const auto screen = ServiceController::Get<UIController>()->TryGetCurrentScreen<GameScreenView>();
        if (!screen || !screen->DeathNotice()) {
            throw std::runtime_error("The match screen has no death notice");
        }
        return *screen->DeathNotice();
    }

    // The layout holds the size and text that the label ended up with, so it is worth reading only
    // after Show and a wait.
    static const TextLayout& Words() { return Notice().Owner().Find("Place/Card/Cause")->Get<Label>()->Layout(); }
};

/// A run's end is told in a card on the match, which stays for a couple of seconds: the rival's catch beside its face
/// and with the longest name that a player can take, or a hazard alone. Each language's words for every reason fit
/// the card and keep nearly the size of the English ones, so that they are read in that time.
TEST_F(DeathNoticeJourney, EveryReasonFitsTheCardInEveryLanguage) {
    // With an English size of 40, for example, another language may go down to 36 for the same
    // reason.
    constexpr float SmallestShare = 0.9f;
    constexpr Color RivalColor{0.55f, 0.36f, 0.96f};
    constexpr DeathReason Reasons[] = {
        DeathReason::hit_trail,       DeathReason::hit_own_trail, DeathReason::fire_tower, DeathReason::freeze_tower,
        DeathReason::colorpump_tower, DeathReason::jumping_ramp,  DeathReason::tunnel,     DeathReason::time_out,
        DeathReason::zone_cut,        DeathReason::none};
    StartEmptyMatch({0.f, 0.f});
    // The player stands still, so it does not run into an end of its own while the cards are
    // shown.
    Local().SetMovementEnabled(false, &Match());
    const Ref<WorldV3PlayerModel> rival = ServiceController::Get<ProfileController>()->GetBotProfileModel();
    rival->playerName = "Wolfgang_Amadeus";
    ASSERT_TRUE(rival->profilePicture);
    std::map<DeathReason, float> englishSizes;
    // English comes first, and sets the size that the others keep.
    ASSERT_EQ(Enum::Values<SupportedLanguage>().front(), SupportedLanguage::English);
    for (const SupportedLanguage language : Enum::Values<SupportedLanguage>()) {
        ServiceController::Get<LanguageManager>()->SetLanguage(language).Forget();
        const std::string code = Localization::CurrentLanguageCode();
        // A supported language may have no JSON texts in its folder; it is passed over before
        // anything is shown or measured.
        if (Files::List(Paths::Asset("text") / code, ".json").empty()) {
            continue;
        }
        _game->Wait(0.3f);
        for (const DeathReason reason : Reasons) {
            const bool byRival = reason == DeathReason::hit_trail;
            // Only hit_trail has a rival to name. The other reasons pass null, which is the card
            // of a hazard alone.
            Notice().Show(reason, byRival ? rival.Get() : nullptr, RivalColor);
            _game->Wait(0.4f);
            ASSERT_TRUE(Notice().IsShown());
            const float size = Words().FontSize();
            // try_emplace stores a size only when the reason has none yet. The first language
            // through therefore records its own size and is compared with itself, and later
            // languages get that stored size back.
            const float english = englishSizes.try_emplace(reason, size).first->second;
            EXPECT_GE(size, english * SmallestShare)
                << Enum::Name(language) << " shrinks " << Enum::Name(reason) << " to " << size << " from " << english
                << ": \"" << Words().PlainText() << "\"";
            // A label can keep its size and still spill over, so overflow is looked for
            // separately, across the texts that the canvas reports.
            for (const CanvasSighting& text : CanvasQuery::OverflowingTexts()) {
                ADD_FAILURE() << Enum::Name(language) << ", " << Enum::Name(reason) << ": \"" << text.text
                              << "\" does not fit " << text.path;
            }
            if (byRival) {
                const std::string words = Words().PlainText();
                // The name must have been put in, and no "{[" may be left in the words.
                EXPECT_TRUE(Strings::Contains(words, rival->playerName) && !Strings::Contains(words, "{["))
                    << Enum::Name(language) << " does not name the rival: \"" << words << "\"";
                Look(fmt::format("{}-caught", code));
            }
        }
    }
    Notice().Hide();
}

/// The rival's name stands inside each language's sentence, which puts the exclamation where that language writes it,
/// and reads as typed, whatever it holds.
TEST_F(DeathNoticeJourney, TheRivalsNameStandsInTheSentenceAsEachLanguageWritesIt) {
    struct Case {
        SupportedLanguage language;
        std::string name;
        std::string_view starts;
        std::string_view ends;
    };
    // The endings differ by language: French has a no-break space before the mark, Chinese and
    // Japanese a full-width mark, and Spanish also opens with one. The last name looks like markup
    // and must come out with its tags still visible.
    const Case cases[] = {
        {SupportedLanguage::English, "Priya", "Caught by", "Priya!"},
        {SupportedLanguage::French, "Priya", "Tu t'es fait avoir par", "Priya\u00A0!"},
        {SupportedLanguage::Spanish, "Priya", "¡", "Priya!"},
        {SupportedLanguage::Chinese, "Priya", "抓住你的是", "Priya！"},
        {SupportedLanguage::Japanese, "Priya", "", "Priya！"},
        {SupportedLanguage::English, "<b>Bo</b><br>", "Caught by", "<b>Bo</b><br>!"},
    };
    StartEmptyMatch({0.f, 0.f});
    for (const Case& each : cases) {
        ServiceController::Get<LanguageManager>()->SetLanguage(each.language).Forget();
        _game->Wait(0.1f);
        // Parsing applies the markup as a label would. Tags in a name that Describe let through
        // would be consumed here, and the words would no longer end in "<b>Bo</b><br>!".
        const Markup shown = Markup::Parse(DeathNoticeView::Describe(DeathReason::hit_trail, each.name, Color{}), {});
        // Line breaks become spaces, so that "Caught" and "by" on two lines still match "Caught
        // by".
        const std::string words = Strings::Replace(Utf::FromUtf16(shown.units), "\n", " ");
        EXPECT_TRUE(words.starts_with(each.starts) && words.ends_with(each.ends))
            << Enum::Name(each.language) << ": \"" << words << "\"";
    }
}

} // namespace
} // namespace Corvel
