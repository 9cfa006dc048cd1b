#include "appservices/localization/LanguageManager.h"
#include "characters/CharactersManager.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasQuery.h"
#include "engine/canvas/ReadingDirection.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/PageSnap.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Enum.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/scene/Node.h"
#include "journeys/HomeJourney.h"
#include "meta/home/settings/SettingsDataModel.h"
#include "ui/kit/parts/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Corvel {
namespace {

/// The shop's rows of offers walked with the keys, in a language that reads from the left and in those that read from
/// the right: an arrow goes to the control that lies that way on the screen, and Tab reads each row from its own side.
class KeysFromTheRightJourney : public HomeJourney, public testing::WithParamInterface<SupportedLanguage> {
protected:
    struct Stop {
        std::string path;
        Rect rect;
    };

    Stop Ring() const {
        const Handle<Node> ring = Kit::KeyboardFocus::Focused();
        if (!ring) {
            return {};
        }
        const std::string path = CanvasQuery::PathOf(*ring);
        for (const CanvasSighting& button : CanvasQuery::Buttons()) {
            if (button.path == path) {
                return {path, button.rect};
            }
        }
        return {path, {}};
    }

    Stop Strike(Corvel::Key key) {
        _game->Press(key);
        _game->Wait(0.4f);
        return Ring();
    }

    /// Home in the test's language, and then what `button` opens.
    void OpenInTheLanguage(std::string_view button, float settleSeconds = 0.5f) {
        OpenHome();
        ServiceController::Get<LanguageManager>()->SetLanguage(GetParam()).Forget();
        _game->Wait(1.f);
        Tap(button);
        _game->Wait(settleSeconds);
    }

    /// Presses `key` until the ring is on a control whose path has `fragment`; false after `most` presses.
    bool StrikeUntil(Corvel::Key key, std::string_view fragment, int most = 12) {
        for (int press = 0; press < most; ++press) {
            if (Strike(key).path.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static bool IsInShop(const Stop& stop) { return stop.path.find("CharactersShop/Content") != std::string::npos; }
};

TEST_P(KeysFromTheRightJourney, ArrowsGoWhereTheyPointAndTabReadsEachRowFromItsOwnSide) {
    OpenInTheLanguage("Bar/Shop", 1.f);
    const bool fromTheRight = ReadingDirection::IsRightToLeft();
    ASSERT_EQ(fromTheRight, GetParam() != SupportedLanguage::English);

    // Tab: within a row, each step goes the way the language reads.
    std::vector<Stop> read;
    for (int press = 0; press < 12 && read.size() < 6; ++press) {
        if (const Stop stop = Strike(Key::Tab); IsInShop(stop)) {
            read.push_back(stop);
        }
    }
    ASSERT_GE(read.size(), 6u);
    int inRow = 0;
    for (std::size_t at = 1; at < read.size(); ++at) {
        const Rect& before = read[at - 1].rect;
        const Rect& after = read[at].rect;
        if (std::abs(before.Center().y - after.Center().y) < before.height * 0.5f) {
            ++inRow;
            EXPECT_EQ(after.Center().x < before.Center().x, fromTheRight)
                << read[at - 1].path << " then " << read[at].path;
        }
    }
    EXPECT_GE(inRow, 2) << "the rows hold several offers each";
    // The first offer read is the one on the reading side of its row.
    const Stop first = read.front();
    const Stop beside = read[1];
    ASSERT_LT(std::abs(first.rect.Center().y - beside.rect.Center().y), first.rect.height * 0.5f);

    // The arrows: Right goes to what lies to the right as the player sees it, and Left comes back.
    const Corvel::Key outward = fromTheRight ? Key::Left : Key::Right;
    const Corvel::Key inward = fromTheRight ? Key::Right : Key::Left;
    while (Ring().path != first.path && Ring().path != "") {
        _game->Press(Key::Shift, Key::Tab);
        _game->Wait(0.4f);
    }
    ASSERT_EQ(Ring().path, first.path);
    EXPECT_EQ(Strike(inward).path, first.path) << "nothing lies before the row's first offer";
    const Stop next = Strike(outward);
    EXPECT_EQ(next.path, beside.path);
    EXPECT_EQ(next.rect.Center().x > first.rect.Center().x, !fromTheRight);
    EXPECT_EQ(Strike(inward).path, first.path);
    Look(std::string(Enum::Name(GetParam())) + "-shop-ring");
}

/// The middle of a rectangle in world space, across.
float MiddleX(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    return (corners[0].x + corners[2].x) / 2.f;
}

TEST_P(KeysFromTheRightJourney, PagesRunFromTheReadingSideAndTurnTheWayTheArrowPoints) {
    OpenInTheLanguage("PartyButton");
    // The first arrow lands on the offer's button, under its pages.
    Strike(Key::Down);
    ASSERT_NE(Strike(Key::Up).path.find("Pages"), std::string::npos) << Ring().path;
    const Handle<PageSnap> pages = Kit::KeyboardFocus::Focused()->Get<PageSnap>();
    ASSERT_TRUE(pages);
    ASSERT_GE(pages->PageCount(), 3);
    const ScrollView& view = *pages->Owner().Get<ScrollView>();
    // The page that shows is the one that the snap names, so that the words under it are its own.
    const auto shown = [&view] {
        const Node& content = view.Content().Owner();
        int nearest = -1;
        float best = std::numeric_limits<float>::max();
        for (int page = 0; page < content.ChildCount(); ++page) {
            const float apart = std::abs(MiddleX(RectTransform::Of(content.Child(page))) - MiddleX(view.Viewport()));
            if (apart < best) {
                best = apart;
                nearest = page;
            }
        }
        return nearest;
    };
    const bool fromTheRight = ReadingDirection::IsRightToLeft();
    pages->GoToPage(0, /*animated=*/false);
    _game->Wait(0.1f);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(pages->RunsFromTheRight(), fromTheRight);
    // The next page lies on the side away from the reading side: Left goes to it from the right.
    const float firstX = MiddleX(RectTransform::Of(view.Content().Owner().Child(0)));
    const float secondX = MiddleX(RectTransform::Of(view.Content().Owner().Child(1)));
    EXPECT_EQ(secondX < firstX, fromTheRight);
    Strike(fromTheRight ? Key::Left : Key::Right);
    EXPECT_EQ(pages->CurrentPage(), 1);
    EXPECT_EQ(shown(), 1);
    Strike(fromTheRight ? Key::Right : Key::Left);
    EXPECT_EQ(pages->CurrentPage(), 0);
    EXPECT_EQ(shown(), 0);
    Look(std::string(Enum::Name(GetParam())) + "-pages");
}

TEST_P(KeysFromTheRightJourney, ASliderStepsTheWayTheArrowPoints) {
    OpenInTheLanguage("Settings");
    ASSERT_EQ(CurrentPopup(), "SettingsPopupViewV2");
    ASSERT_TRUE(StrikeUntil(Key::Up, "Sound")) << Ring().path;
    const Handle<Node> focused = Kit::KeyboardFocus::Focused();
    const Handle<Slider> slider = focused->Get<Slider>();
    ASSERT_TRUE(slider);
    const Handle<Node> knob = focused->Find("Track/Knob");
    ASSERT_TRUE(knob);
    const auto knobX = [&knob] { return MiddleX(RectTransform::Of(*knob)); };
    const bool fromTheRight = ReadingDirection::IsRightToLeft();
    EXPECT_EQ(slider->RisesLeftward(), fromTheRight);
    const Corvel::Key softer = fromTheRight ? Key::Right : Key::Left;
    const Corvel::Key louder = fromTheRight ? Key::Left : Key::Right;

    // Each press moves the knob a tenth of the way, the way the arrow points, and the volume with it.
    float volume = SettingsDataModel().SoundVolume();
    float x = knobX();
    const struct {
        Corvel::Key key;
        float change;
    } presses[] = {{softer, -0.1f}, {softer, -0.1f}, {softer, -0.1f}, {louder, 0.1f}, {softer, -0.1f}};
    for (const auto& press : presses) {
        Strike(press.key);
        const float now = SettingsDataModel().SoundVolume();
        EXPECT_NEAR(now, volume + press.change, 0.02f) << "from " << volume;
        const bool wentRight = knobX() > x;
        EXPECT_EQ(wentRight, press.key == Key::Right) << "the knob went the other way from " << x;
        EXPECT_EQ(Ring().path, CanvasQuery::PathOf(*focused)) << "the ring stays on the slider";
        volume = now;
        x = knobX();
    }
    Look(std::string(Enum::Name(GetParam())) + "-slider");
    // Held down to the end, it stays there.
    for (int press = 0; press < 12; ++press) {
        Strike(louder);
    }
    EXPECT_FLOAT_EQ(SettingsDataModel().SoundVolume(), 1.f);
}

TEST_P(KeysFromTheRightJourney, ARowOfCardsStepsTheWayTheArrowPoints) {
    OpenHome();
    ServiceController::Get<LanguageManager>()->SetLanguage(GetParam()).Forget();
    ServiceController::Get<CharactersManager>()->SelectCharacter("dotti_char");
    _game->Wait(1.f);
    Tap("Island/Character/Character");
    _game->Wait(1.f);
    Tap("Outfits/Button/Open");
    _game->Wait(0.6f);
    const auto isCard = [](const Stop& stop) { return stop.path.find("OutfitCard") != std::string::npos; };
    ASSERT_TRUE(StrikeUntil(Key::Down, "OutfitCard") || StrikeUntil(Key::Up, "OutfitCard")) << Ring().path;
    // To the row's end one way, then back across it the other: each press lands on the card that lies that way.
    for (const Corvel::Key key : {Key::Left, Key::Right}) {
        Stop from = Ring();
        int steps = 0;
        for (int press = 0; press < 4; ++press) {
            const Stop to = Strike(key);
            ASSERT_TRUE(isCard(to)) << to.path;
            if (to.path == from.path) {
                break;
            }
            ++steps;
            EXPECT_EQ(to.rect.Center().x > from.rect.Center().x, key == Key::Right) << from.path << " to " << to.path;
            from = to;
        }
        EXPECT_GE(steps, key == Key::Right ? 2 : 0) << "the row holds three cards";
    }
    Look(std::string(Enum::Name(GetParam())) + "-outfits-ring");
}

TEST_P(KeysFromTheRightJourney, ACaretStepsTheWayTheArrowPoints) {
    OpenInTheLanguage("Profile");
    ASSERT_TRUE(StrikeUntil(Key::Tab, "Name")) << Ring().path;
    ASSERT_TRUE(Input::IsTextEntryActive()) << "Tab into the field starts the typing";
    const Handle<TextInput> field = *TextInput::Focused();
    Handle<RectTransform> caret;
    for (const Handle<RectTransform>& rect : field->Owner().GetAllInChildren<RectTransform>(Search::IncludeInactive)) {
        caret = rect->Owner().Name() == "Caret" ? rect : caret;
    }
    ASSERT_TRUE(caret);
    const auto caretX = [&caret] { return caret->WorldCenter().x; };
    // A name in the player's own script, in which the arrow that points along the reading goes on to the next letter.
    const bool fromTheRight = ReadingDirection::IsRightToLeft();
    _game->Press(Key::Control, Key::A);
    _game->Type(fromTheRight ? "\u0644\u0648\u0646" : "Paint");
    _game->Wait(0.2f);
    for (const Corvel::Key key : {Key::Left, Key::Left, Key::Right, Key::Left, Key::Right, Key::Right, Key::Right}) {
        const float before = caretX();
        const std::string typed = field->Text();
        _game->Press(key);
        _game->Wait(0.2f);
        const float moved = caretX() - before;
        if (std::abs(moved) > 0.5f) {
            EXPECT_EQ(moved > 0.f, key == Key::Right) << "the caret went the other way";
        }
        EXPECT_EQ(field->Text(), typed);
    }
    // From the line's end the arrow that points past it leaves the caret where it is.
    const Corvel::Key onward = fromTheRight ? Key::Left : Key::Right;
    for (int press = 0; press < 6; ++press) {
        _game->Press(onward);
    }
    _game->Wait(0.2f);
    const float atTheEnd = caretX();
    _game->Press(onward);
    _game->Wait(0.2f);
    EXPECT_NEAR(caretX(), atTheEnd, 0.5f);
    _game->Press(fromTheRight ? Key::Right : Key::Left);
    _game->Wait(0.2f);
    EXPECT_EQ(caretX() > atTheEnd, fromTheRight) << "and the other arrow brings it back";
    Look(std::string(Enum::Name(GetParam())) + "-caret");
    _game->Press(Key::Escape);
}

INSTANTIATE_TEST_SUITE_P(Languages, KeysFromTheRightJourney,
                         testing::Values(SupportedLanguage::English, SupportedLanguage::Arabic,
                                         SupportedLanguage::Hebrew, SupportedLanguage::Farsi, SupportedLanguage::Urdu),
                         [](const testing::TestParamInfo<SupportedLanguage>& info) {
                             return std::string(Enum::Name(info.param));
                         });

} // namespace
} // namespace Corvel
