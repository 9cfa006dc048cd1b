/*
 * Checks the parts behind the character screens: the sorters that lay characters out in headers
 * and rows, the gauge widths, the coloured names, the layout formulas and the swipe detector. The
 * sorter tests pick characters by id, set levels or an upgrade rule, call Sort and read the result
 * as cells or as a flat list. The geometry and text tests call static functions with known
 * numbers, and the swipe tests drive a simulated finger over running frames. Settings such as the
 * rank count must be in place before Start.
 */
#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/SwipeDetector.h"
#include "characters/discovery/CharacterDiscoveryScreenView.h"
#include "characters/model/CharacterPowerModel.h"
#include "characters/screens/CharacterInfoCycleEntry.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "characters/screens/sorting/CharacterSelectionSorters.h"
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"
#include "characters/widgets/CharacterCardsGauge.h"
#include "characters/widgets/CharacterHeaderBackground.h"
#include "characters/widgets/CharacterPowerGauge.h"
#include "characters/widgets/CharacterSkewedGround.h"
#include "skins/SkinsTest.h"
#include "skins/model/SkinModel.h"
#include "support/CanvasFixture.h"
#include "support/Finger.h"

#include <climits>
#include <optional>

namespace Corvel {

namespace {

class CharacterScreens : public SkinsTest {
protected:
    // Keeps the given order and any duplicates, which the sorters' tests rely on.
    CharacterList Pick(std::initializer_list<std::string_view> ids) const {
        CharacterList picked;
        for (const std::string_view id : ids) {
            picked.push_back(_characters->GetCharacterById(id));
        }
        return picked;
    }

    static std::vector<std::string> Ids(const CharacterList& characters) {
        std::vector<std::string> ids;
        for (const Handle<CharacterModel>& character : characters) {
            ids.push_back(character->Id());
        }
        return ids;
    }

    /// The row sizes and the headers of a sort, as one line: "H3 3 1".
    static std::string Shape(const AbstractCharacterSelectionSorter& sorter) {
        std::string shape;
        for (const CharacterSelectionCellModel& cell : sorter.OutputCells()) {
            shape += cell.IsHeader ? " H" : " " + std::to_string(cell.Characters.size());
        }
        // Each cell adds a leading space, and the first is cut off here. A sort without cells
        // would make substr throw, but even a sort of no characters yields a header.
        return shape.substr(1);
    }
};

// Sections appear in the order in which their rarity is first met, not by rank: Epic from the
// first character, then Common, then Rare. The third character joins the Epic section that is
// already there.
TEST_F(CharacterScreens, RaritySectionsFollowTheInputAndPutUpgradeableFirst) {
    Start();
    // Epic, Common, Epic, Rare.
    CharacterSelectionRaritySorter sorter;
    sorter.SetCharacters(Pick({"sandy_char", "cubby_char", "bunbun_char", "spook_char"}));
    sorter.SetCanUpgrade([](const std::string& id) { return id == "bunbun_char"; });
    // Giving a level also unlocks the character, which is why the Epic header counts two unlocked.
    _characters->GetCharacterById("sandy_char")->SetInternalLevel(5.f);
    _characters->GetCharacterById("bunbun_char")->SetInternalLevel(1.f);
    sorter.Sort();
    ASSERT_EQ(Shape(sorter), "H 2 H 1 H 1");
    EXPECT_EQ(sorter.OutputCells()[0].HeaderRarity, CharacterRarityType::Epic);
    EXPECT_EQ(sorter.OutputCells()[0].HeaderUnlockedCount, 2);
    EXPECT_EQ(sorter.OutputCells()[2].HeaderRarity, CharacterRarityType::Common);
    EXPECT_EQ(sorter.OutputCells()[4].HeaderRarity, CharacterRarityType::Rare);
    // The upgradeable level 1 before the level 5 that is not.
    EXPECT_EQ(Ids(sorter.OutputCharacters()),
              (std::vector<std::string>{"bunbun_char", "sandy_char", "cubby_char", "spook_char"}));

    // Sorting again refills the same cells, and a long section makes rows of three.
    std::vector<CharacterSelectionCellModel>& kept = sorter.OutputCells();
    sorter.SetCharacters(
        Pick({"cubby_char", "dotti_char", "pengu_char", "eko_char", "kraby_char", "chimp_char", "cubby_char"}));
    sorter.Sort();
    EXPECT_EQ(&kept, &sorter.OutputCells());
    EXPECT_EQ(Shape(sorter), "H 3 3 1");
}

TEST_F(CharacterScreens, LevelAndUpgradeabilityOrders) {
    Start();
    const CharacterList four = Pick({"cubby_char", "dotti_char", "pengu_char", "eko_char"});
    // The two without a level stay locked. They come last and keep their input order, cubby before
    // pengu, after level 5 and level 3.
    _characters->GetCharacterById("dotti_char")->SetInternalLevel(3.f);
    _characters->GetCharacterById("eko_char")->SetInternalLevel(5.f);

    CharacterSelectionLevelSorter levels;
    levels.SetCharacters(four);
    levels.Sort();
    EXPECT_EQ(Shape(levels), "H 3 1");
    EXPECT_EQ(levels.OutputCells()[0].HeaderTotalCount, 4);
    EXPECT_EQ(levels.OutputCells()[0].HeaderUnlockedCount, 2);
    EXPECT_EQ(Ids(levels.OutputCharacters()),
              (std::vector<std::string>{"eko_char", "dotti_char", "cubby_char", "pengu_char"}));

    // Sorting without any characters is allowed and gives a lone header with no rows.
    CharacterSelectionLevelSorter empty;
    empty.Sort();
    EXPECT_EQ(Shape(empty), "H");

    CharacterSelectionUpgradeabilitySorter upgrades;
    upgrades.SetCharacters(four);
    // When nobody can be upgraded, the section for those who can is left out entirely, so the
    // first header is already that of the others.
    upgrades.SetCanUpgrade([](const std::string&) { return false; });
    upgrades.Sort();
    ASSERT_EQ(Shape(upgrades), "H 3 1");
    EXPECT_FALSE(upgrades.OutputCells()[0].HeaderIsUpgradeable);
}

TEST_F(CharacterScreens, ClassicSkinsComeUnlockedFirstAndWithoutHeroes) {
    Start();
    CharacterSelectionLegacySorter sorter;
    // This sorter is given no characters and gathers the skins itself.
    sorter.Sort();
    ASSERT_FALSE(sorter.OutputCells().empty());
    const CharacterSelectionCellModel& header = sorter.OutputCells().front();
    EXPECT_TRUE(header.IsHeader && header.SortingType == CharacterSelectionSortingTypes::Legacy);
    const CharacterList skins = sorter.OutputCharacters();
    EXPECT_EQ(header.HeaderTotalCount, static_cast<int>(skins.size()));
    // Turns true at the first locked skin. Any unlocked skin after that breaks the order.
    bool seenLocked = false;
    for (const Handle<CharacterModel>& model : skins) {
        const SkinModel& skin = *model->ViewConfig().Skin;
        EXPECT_TRUE(model->IsLegacy());
        EXPECT_FALSE(skin.IsCharacterPowerSkin());
        EXPECT_NE(skin.Id(), SkinController::ExcludedCube());
        EXPECT_FALSE(seenLocked && !skin.IsLocked()) << skin.Id() << " comes after a locked skin";
        seenLocked = seenLocked || skin.IsLocked();
        // With ascending keys, 0 puts the unlocked skins ahead and INT_MAX sends the locked ones
        // to the end.
        EXPECT_EQ(CharacterSelectionLegacySorter::SortKey(skin), skin.IsLocked() ? INT_MAX : 0);
    }
}

// An entry carries either a character or a classic skin, and one that carries neither is invalid.
// Kinds do not mix: the look of cubby wrapped as a classic skin does not match the cube's entry.
TEST_F(CharacterScreens, CycleEntriesMatchByIdAndKind) {
    Start();
    const Handle<CharacterModel> cubby = _characters->GetCharacterById("cubby_char");
    const Handle<SkinModel> cube = _skins->GetSkinById("CUBE");
    const CharacterInfoCycleEntry hero{.Character = cubby};
    const CharacterInfoCycleEntry classic{.LegacySkin = cube};
    EXPECT_TRUE(hero.Matches(CharacterInfoCycleEntry{.Character = cubby}));
    EXPECT_FALSE(hero.Matches(classic));
    EXPECT_TRUE(classic.Matches(CharacterInfoCycleEntry{.LegacySkin = cube}));
    EXPECT_FALSE(classic.Matches(CharacterInfoCycleEntry{.LegacySkin = cubby->ViewConfig().Skin}));
    EXPECT_FALSE(CharacterInfoCycleEntry{}.IsValid());
    EXPECT_EQ(hero.Skin(), cubby->ViewConfig().Skin);
}

class PowerGauges : public CanvasFixture<SkinsTest> {};

TEST_F(PowerGauges, FiveRanksMakeFourSegmentsOfTheGauge) {
    // Must be set before Start. Five ranks leave four steps between them, hence four segments.
    _ranks = 5;
    Start();
    _characters->SelectCharacter("cubby_char");
    const Handle<CharacterModel> cubby = _characters->GetCharacterById("cubby_char");
    const auto powers = cubby->GetPowerModels();
    ASSERT_FALSE(powers.empty());
    const Ref<CharacterPowerGauge> gauge = CharacterPowerGauge::Build(_root);
    gauge->Setup(cubby, powers.front(), 0, true, {});
    EXPECT_EQ(gauge->RanksAmount(), 4);
    // At the default width of 288: segments of 72, fills of 144 and 216, the bubble at 186.
    for (const float full : {288.f, gauge->_gaugeFillMax}) {
        gauge->_gaugeFillMax = full;
        const float segment = full / 4.f;
        EXPECT_FLOAT_EQ(gauge->SegmentWidth(), segment);
        EXPECT_FLOAT_EQ(gauge->ReachedFillWidth(2), 2.f * segment);
        EXPECT_FLOAT_EQ(gauge->NextRankFillWidth(2), 3.f * segment);
        // The bubble sits in the middle of the segment being worked on: 2.5 * 72 = 180, plus the
        // margin.
        EXPECT_FLOAT_EQ(gauge->SegmentCenter(2), 2.5f * segment + gauge->_highlightLeftMargin);
        // The last segment fills the whole gauge.
        EXPECT_FLOAT_EQ(gauge->NextRankFillWidth(3), full);
    }
    EXPECT_EQ(gauge->State(), CharacterPowerGauge::GaugeState::Upgradable);

    // A second power whose first is not maxed stays as it is after a level up.
    const Ref<CharacterPowerGauge> second = CharacterPowerGauge::Build(_root);
    // The last argument is the power that has to be maxed first. It is not, so the gauge is
    // locked, and a level up with the same condition must not open it.
    second->Setup(cubby, powers.front(), 5, false, powers.front());
    EXPECT_EQ(second->State(), CharacterPowerGauge::GaugeState::Locked);
    second->HandlePlayerLevelUp(cubby, false, powers.front());
    EXPECT_EQ(second->State(), CharacterPowerGauge::GaugeState::Locked);
}

TEST(CharacterScreenTexts, LegendaryColoursGoByLetter) {
    EXPECT_EQ(CharacterInfosScreenView::FormatLegendaryName("Paws!"),
              "<color=#FFFFFF>P</color><color=#FFF09F>a</color><color=#FCDE3A>w</color><color=#FFF09F>s</color>"
              "<color=#FFFFFF>!</color>");
    EXPECT_EQ(CharacterInfosScreenView::FormatLegendaryName(""), "");
    EXPECT_EQ(CharacterInfosScreenView::FormatLegendaryLabel("Level"),
              "<color=#FFFC52>L</color><color=#FFFFFF>e</color><color=#A5FCFF>v</color><color=#43FFFF>e</color>"
              "<color=#FFD0FF>l</color>");
    // A letter outside the 16-bit range stays whole.
    EXPECT_EQ(CharacterInfosScreenView::FormatLegendaryName("\xF0\x9F\x8E\xA8"),
              "<color=#FFFFFF>\xF0\x9F\x8E\xA8</color>");
    // Up to 9999 the count is written in full; 12500 is shortened to thousands with two decimals.
    EXPECT_EQ(CharacterCardsGauge::FormatCount(9999), "9999");
    EXPECT_EQ(CharacterCardsGauge::FormatCount(12500), "12.50K");
}

TEST(CharacterScreenGeometry, GroundBoltsAndSkews) {
    struct Ground {
        float ratio;
        float tilt;
        float height;
    };
    // The expected values lie on straight lines that meet at 16:9. The ratio 1.5 is 0.375 of the
    // way from 4:3 to 16:9, so the tilt is 70 - 0.375 * 7.5 = 67.1875 and the height 282 * (1 -
    // 0.375) = 176.25. Beyond 16:9 the height grows again.
    for (const Ground ground : {Ground{4.f / 3.f, 70.f, 282.f}, Ground{1.5f, 67.1875f, 176.25f},
                                Ground{2.f, 59.5f, 12.f}, Ground{19.5f / 9.f, 57.25f, 21.f}}) {
        const auto placement = CharacterInfosCarousel::GroundFor(ground.ratio);
        EXPECT_NEAR(placement.tilt, ground.tilt, 1e-3f) << ground.ratio;
        EXPECT_NEAR(placement.height, ground.height, 1e-3f) << ground.ratio;
        EXPECT_FALSE(placement.isDefault);
    }
    // At 16:9 itself the ground needs no adjustment and is reported as the default.
    EXPECT_TRUE(CharacterInfosCarousel::GroundFor(16.f / 9.f).isDefault);

    struct Skewed {
        float angle;
        float vertical;
        float horizontal;
    };
    // 450 is one turn past 90 and skews the same way. The borders at 45 and 135 belong to the
    // vertical sides, so 45 gives the result of 0 and not that of 90.
    for (const Skewed skew : {Skewed{0.f, -12.5f, 0.f}, Skewed{450.f, 0.f, 12.5f}, Skewed{-90.f, 0.f, -12.5f},
                              Skewed{45.f, -12.5f, 0.f}, Skewed{135.f, 12.5f, 0.f}}) {
        const auto found = CharacterSkewedGround::SkewFor(skew.angle);
        ASSERT_TRUE(found) << skew.angle;
        EXPECT_EQ(found->vertical, skew.vertical) << skew.angle;
        EXPECT_EQ(found->horizontal, skew.horizontal) << skew.angle;
    }
    // 900 is 180 after two full turns, yet it finds no skew: not every number of turns is brought
    // back into range.
    EXPECT_FALSE(CharacterSkewedGround::SkewFor(900.f));

    EXPECT_EQ(CharacterPowersTutorialScreenView::BoltsPosition(4.f / 3.f).x, 160.f);
    EXPECT_EQ(CharacterPowersTutorialScreenView::BoltsPosition(16.f / 9.f).x, 0.f);
    // Wider than 16:9 the offset stays at 0 and does not turn negative.
    EXPECT_EQ(CharacterPowersTutorialScreenView::BoltsPosition(2.f).x, 0.f);
    EXPECT_FLOAT_EQ(CharacterDiscoveryScreenView::EndPhaseStart(1), 1.55f);
    EXPECT_FLOAT_EQ(CharacterDiscoveryScreenView::EndPhaseStart(4), 1.95f);
}

TEST(CharacterHeaderGradients, ALoopNeedsTwoColoursAndARamp) {
    std::vector<GradientColorKey> keys;
    // One colour has nothing to blend with, so no loop is made.
    EXPECT_FALSE(CharacterHeaderBackground::TryMakeLoopKeys(Gradient{{0.f, Colors::Red}}, keys));
    // Both keys lie at 0.6. Left there, they would give a hard edge, so the second is moved on by
    // the shortest ramp.
    ASSERT_TRUE(CharacterHeaderBackground::TryMakeLoopKeys(Gradient{{0.6f, Colors::Red}, {0.6f, Colors::Blue}}, keys));
    ASSERT_EQ(keys.size(), 6u);
    // Two keys at one place make a ramp of the shortest length after the first.
    EXPECT_NEAR(keys[2].time, (0.6f + CharacterHeaderBackground::MinRampLength) / 2.f, 1e-6f);
    EXPECT_EQ(keys[1].color, Colors::Red);
    EXPECT_EQ(keys[3].color, Colors::Blue);
}

class Swipes : public EngineTest {
protected:
    Swipes() {
        _node = Node::Create("Swipes");
        auto& detector = _node->Add<Gestures::SwipeDetector>();
        detector.OnSwipe.Subscribe([this](LayoutAxis axis, bool direction) { _swipe = {axis, direction}; });
        _detector = detector;
    }

    /// The whole travel lands in the last of that many frames after the touch.
    std::optional<std::pair<LayoutAxis, bool>> SwipeBy(Vector2 travel, int frames) {
        // Forgets the previous stroke, so that a stroke without a swipe reads as nullopt and not
        // as the last result.
        _swipe.reset();
        const Vector2 start{500.f, 500.f};
        Finger::Press(start);
        RunFrames(frames - 1);
        // The single frame of this move completes the given count: with 12 frames the finger rests
        // for 11 and jumps in the 12th.
        Finger::MoveTo(start + travel, 1);
        Finger::Release();
        // Gives the detector time to report and keeps one stroke clear of the next.
        RunFrames(15);
        return _swipe;
    }

    Handle<Node> _node;
    Handle<Gestures::SwipeDetector> _detector;
    std::optional<std::pair<LayoutAxis, bool>> _swipe;
};

TEST_F(Swipes, AQuickStrokeAlongOneAxisIsOneSwipe) {
    using Result = std::optional<std::pair<LayoutAxis, bool>>;
    struct Case {
        Vector2 travel;
        int frames;
        Result expected;
    };
    // The cases sit on both sides of each limit. Twelve frames still count and thirteen are too
    // slow; a travel of 250 is enough and 200 is not. Equal travel on both axes is undecided,
    // while 260 against 250 goes to the vertical axis. Moving left gives true, and moving right or
    // up gives false.
    const Case cases[] = {
        {{-250.f, 0.f}, 12, std::pair{HorizontalAxis, true}},
        {{250.f, 0.f}, 6, std::pair{HorizontalAxis, false}},
        {{-250.f, 0.f}, 13, std::nullopt},
        {{250.f, 250.f}, 5, std::nullopt},
        {{250.f, 260.f}, 5, std::pair{VerticalAxis, false}},
        {{0.f, 200.f}, 5, std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(SwipeBy(each.travel, each.frames), each.expected) << each.travel.x << ", " << each.travel.y;
    }
    // A cancelled stroke gives nothing.
    _swipe.reset();
    Finger::Press({500.f, 500.f});
    // Cancelled while the finger is down: the 400 to the left that follow would otherwise be long
    // enough for a swipe.
    _detector->CancelOngoingSwipe();
    Finger::MoveTo({100.f, 500.f}, 3);
    Finger::Release();
    EXPECT_FALSE(_swipe);
}

} // namespace

} // namespace Corvel
