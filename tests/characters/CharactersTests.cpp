/*
 * Runs the characters manager through its whole range: reading the shipped or a remote
 * configuration, carrying over older saves, levelling up and dealing looks to bots. A test puts
 * its saved values, rank count or configuration text in place and then calls Start, which builds
 * the manager from them. Calling Start again stands for the next launch and shows what was saved.
 */
#include "characters/BotCharacterPicker.h"
#include "characters/CharactersUtils.h"
#include "core/storage/VandorStorage.h"
#include "powers/core/CharacterPowersConfig.h"
#include "skins/SkinsTest.h"

namespace Corvel {

namespace {

const std::string Cubby = "cubby_char";

class Characters : public SkinsTest {
protected:
    // Takes effect at the next Start, so it has to come first.
    void Configure(std::string json) { Features().CharacterPowers.Config().CharactersConfigJson = std::move(json); }

    /// Takes free steps until it can go no further, and answers the level after each.
    std::vector<float> LevelsToMax() {
        _characters->SelectCharacter(Cubby);
        _characters->AddCharacterCardCount(Cubby, 10'000);
        std::vector<float> levels;
        // Ends when the upgrade is refused. The character is selected beforehand so that it is
        // unlocked, and 10,000 cards are more than the tested configurations need, so the refusal
        // means the top level and not a lack of cards.
        while (_characters->UpgradeCharacter(Cubby, /*spendCurrency=*/false)) {
            levels.push_back(_characters->GetCharacterById(Cubby)->InternalLevel());
        }
        return levels;
    }
};

TEST_F(Characters, TheShippedOnesAreValidAndPricedByRarity) {
    Start();
    EXPECT_TRUE(_characters->GetCharactersConfiguration().IsDataValid());
    EXPECT_EQ(_characters->Where([](const auto& each) { return each.Skin()->IsCharacterPowerSkin(); }).size(), 17u);
    const std::pair<const char*, int> cardsToMax[] = {
        {"cubby_char", 415}, {"spook_char", 925}, {"sandy_char", 1530}, {"paws_char", 2790}};
    for (const auto& [id, cards] : cardsToMax) {
        EXPECT_EQ(CharactersUtils::GetCardsRequiredToMax(*_characters->GetCharacterById(id)), cards) << id;
    }
}

TEST_F(Characters, MalformedRemoteTextLeavesTheShippedOnes) {
    // The second entry has text where a list belongs. The first entry is not kept either: one bad
    // value discards the remote text as a whole.
    Configure(R"({"CharacterConfigs": [{"id": "a"}, {"id": "b", "pt": "oops"}]})");
    Start();
    EXPECT_TRUE(TakeError("Error initializing CharactersManager from the QN config"));
    EXPECT_EQ(_characters->GetAllCharacters().size(), 17u);
}

TEST_F(Characters, SelectingOneUnlocksItAndLastsUntilASkinIsChosen) {
    Start();
    EXPECT_FALSE(_characters->CanShowPowers());
    _characters->SelectCharacter("paws_char");
    EXPECT_TRUE(_characters->CanShowPowers() && _characters->HasNewCharacter());

    // A second start reads the selection back from the save, along with the look that belongs to
    // it.
    Start();
    EXPECT_EQ(_characters->GetSelectedCharacter()->Id(), "paws_char");
    EXPECT_EQ(_skins->GetCurrentSkin()->Id(), "paws_view");
    EXPECT_EQ(_characters->GetNextUnlockedCharacterIndex(12), 11);
    _skins->SetCurrentSkin("CUBE");
    EXPECT_TRUE(_characters->IsLegacyCharacterSelected());
}

TEST_F(Characters, OlderSavesKeepTheirProgress) {
    VandorStorage::SetInt("CharactersDataModel.CharacterLevel_cubby_char", 4);
    // This save has cards but no level. Owning cards alone is enough to count as unlocked, at
    // level 1.
    VandorStorage::SetInt("CharactersDataModel.CharacterCardCount_dotti_char", 5);
    Start();
    EXPECT_EQ(_characters->GetCharacterById(Cubby)->InternalLevel(), 4.f);
    EXPECT_EQ(_characters->GetCharacterById("dotti_char")->InternalLevel(), 1.f);
    EXPECT_EQ(_characters->GetUnlockedCharactersCount(), 2);
}

TEST_F(Characters, FewRanksTakeFractionalStepsForTheSameCards) {
    _ranks = 5;
    Configure(R"({"CharacterConfigs": [{"id": "cubby_char", "vids": ["cubby_view"], "pt": [12]}],
                  "RarityConfigs": [{"ml": 10, "crb": 0, "cri": 20}]})");
    Start();
    // Five ranks leave four steps for the nine levels from 1 to 10, so each step is 9 / 4 = 2.25.
    EXPECT_EQ(LevelsToMax(), (std::vector{3.25f, 5.5f, 7.75f, 10.f}));
    // The single levels would cost 20, 40 and so on up to 180, which is 900 in all. The four
    // larger steps must add up to the same, and cards are used even when no currency is spent.
    EXPECT_EQ(_characters->GetCharacterCardCount(Cubby), 10'000 - 900);
    EXPECT_EQ(CharactersUtils::GetPowerRank(PowerType::PaintCircle, Cubby, 1.1f), 0);
    // A level is matched to the nearest step: 3.2 is just short of 3.25 and already gives rank 1,
    // while 1.1 is still close to the start.
    EXPECT_EQ(CharactersUtils::GetPowerRank(PowerType::PaintCircle, Cubby, 3.2f), 1);
}

TEST_F(Characters, PowersTakeTurnsBetweenEvolutions) {
    _ranks = 3;
    Configure(R"({"CharacterConfigs": [{"id": "cubby_char", "vids": ["cubby_view"], "pt": [12, 14, 7]}],
                  "RarityConfigs": [{"ml": 9, "el": [4, 7]}]})");
    Start();
    // Three powers with two steps each and the two evolution levels, 4 and 7, make eight steps,
    // which fill the levels from 2 to 9 without a fraction.
    EXPECT_EQ(LevelsToMax(), (std::vector{2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f}));
    EXPECT_EQ(_characters->GetCharacterById(Cubby)->VisibleLevel(), 9);
}

TEST_F(Characters, BotsNeverShareALookNorExceedTheLimits) {
    Start();
    _characters->SelectCharacter("paws_char");
    _characters->SelectCharacter("dotti_char");
    BotField field{{_skins->GetCurrentSkin()}, /*BotCount=*/11};
    int heroes = 0;
    for (int bot = 0; bot < 45; ++bot) {
        const Ref<DummyCharacterModel> picked = BotCharacterPicker(*_characters, field, {}).PickCharacter();
        EXPECT_EQ(std::ranges::count(field.Skins, picked->Skin()), 0);
        EXPECT_TRUE(picked->Id() != Cubby && picked->Id() != "paws_char");
        // A new picker is made for each bot, so it knows the earlier picks only from the field.
        // Without this line the looks could repeat.
        field.Skins.push_back(picked->Skin());
        heroes += picked->IsLegacy() ? 0 : 1;
    }
    // All 45 bots get a look, but the heroes among them stop at ten and the rest are classic
    // skins.
    EXPECT_EQ(heroes, 10);
}

// What the caller holds back counts as taken, whether it is a hero's look or a plain one, and a gap among it is no
// look.
TEST_F(Characters, BotsAreNeverDealtALookThatIsHeldBack) {
    Start();
    _characters->SelectCharacter("paws_char");
    BotField field{{_skins->GetCurrentSkin()}, /*BotCount=*/11};
    // Starts with a null entry, which stands for the gap. It also makes the counts below fail if a
    // picked look is itself null.
    std::vector<Handle<SkinModel>> held{nullptr};
    for (int bot = 0; bot < 30; ++bot) {
        const Ref<DummyCharacterModel> picked = BotCharacterPicker(*_characters, field, held).PickCharacter();
        ASSERT_TRUE(picked);
        EXPECT_EQ(std::ranges::count(held, picked->Skin()), 0) << picked->Skin()->Id();
        EXPECT_NE(picked->Skin(), field.Skins.front());
        // The field is left as it was, so only the held list keeps the later bots from getting
        // this look.
        held.push_back(picked->Skin());
    }
    // The direct way to a classic skin has to respect the held looks as well, by now 30 of them
    // besides the gap.
    const Handle<SkinModel> plain = BotCharacterPicker(*_characters, field, held).PickClassicSkin("none");
    EXPECT_EQ(std::ranges::count(held, plain), 0);
}

} // namespace

} // namespace Corvel
