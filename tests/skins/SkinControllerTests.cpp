/*
 * Builds the skin services over a save and checks who owns and wears what, both in memory and in
 * the stored keys. Stored values and feature configuration are set first, then Start builds the
 * controllers that read them. A second Start within a test acts as a restart, because it replaces
 * the controllers and leaves the storage alone. The outfit tests also go through static outfit
 * functions, whose state is the stored text "co_Outfits".
 */
#include "core/storage/VandorStorage.h"
#include "meta/missions/config/RareSkinsUnlockConfig.h"
#include "skins/SkinsTest.h"
#include "skins/outfits/CharacterOutfitsConfig.h"
#include "skins/outfits/CharacterOutfitsServerData.h"

namespace Corvel {

namespace {

using Skins = SkinsTest;
using Outfits = CharacterOutfitPersistentData;

TEST_F(Skins, ANewPlayerOwnsTheDefaultsAndOnlyOneOfTheTwoCubes) {
    Start();
    EXPECT_EQ(_skins->GetCurrentSkin()->Id(), "WATERMELON");
    EXPECT_EQ(_skins->Where(std::not_fn(&SkinModel::IsLocked)).size(), 2u);
    // GetSkinById answers with the cube for an id it cannot serve, the empty one included.
    // "CUBE_alt" is among them only while the flag set below is off.
    for (const char* id : {"CUBE_alt", "", "DRAWN_SKIN", "no such skin"}) {
        EXPECT_EQ(_skins->GetSkinById(id)->Id(), "CUBE") << id;
    }

    Features().RareSkinsUnlock.Config().RuzuvReplacesCube = true;
    Start();
    EXPECT_TRUE(_skins->TryGetSkinById("CUBE")->IsLocked());
    EXPECT_FALSE(_skins->TryGetSkinById("CUBE_alt")->IsLocked());
}

TEST_F(Skins, AStoredSkinThisGameDoesNotKnowIsWornAsTheCubeAndKept) {
    VandorStorage::SetString("CURRENT_SKIN", "SKIN_OF_A_LATER_VERSION");
    Start();
    EXPECT_TRUE(WasLogged("Skin with id SKIN_OF_A_LATER_VERSION not found. Fallback to 'CUBE' skin"));
    EXPECT_EQ(_skins->GetCurrentSkin()->Id(), "CUBE");
    EXPECT_TRUE(_characters->IsLegacyCharacterSelected());
    EXPECT_EQ(VandorStorage::GetString("CURRENT_SKIN"), "SKIN_OF_A_LATER_VERSION");
}

TEST_F(Skins, AnUnlockHappensOnceAndOutlivesARestart) {
    Start();
    int unlocks = 0;
    _skins->OnSkinUnlocked.Subscribe([&unlocks](const Handle<SkinModel>&) { ++unlocks; });
    _skins->UnlockSkinById("FROG", "test", {.SetAsCurrent = true});
    // The repeated unlock must stay silent, or the count would be 2.
    _skins->UnlockSkinById("FROG", "test");
    EXPECT_EQ(unlocks, 1);

    // The old controllers are gone after this, so the skin can be owned and worn only if both
    // facts were stored.
    Start();
    EXPECT_TRUE(_skins->IsSkinUnlocked("FROG"));
    EXPECT_EQ(_characters->GetSelectedCharacter()->Skin()->Id(), "FROG");
}

TEST_F(Skins, AnUnlockUnderAFormerIdMovesToThePresentOne) {
    VandorStorage::SetInt("UNLOCKED_SKIN_old", 1);
    const auto skin = MakeRef<SkinModel>(SkinDefinition{.Id = "new", .ObsoleteId = "old"}, SkinColors(),
                                         std::vector<Ref<SkinOutfitData>>());
    // Initialize carries the stored flag over: it writes the key of the new id and removes the old
    // one, so the unlock is not held twice.
    skin->Initialize();
    EXPECT_FALSE(skin->IsLocked());
    EXPECT_TRUE(VandorStorage::HasKey("UNLOCKED_SKIN_new"));
    EXPECT_FALSE(VandorStorage::HasKey("UNLOCKED_SKIN_old"));
}

TEST_F(Skins, RandomPicksRunDryWithoutBreakingTheirRules) {
    Start();
    EXPECT_FALSE(_skins->GetRandomSkinByToken(Currency::CO, false));
    int epics = 0;
    // The loop ends only because each picked skin is unlocked and drops out of the next pick; an
    // empty handle says that none is left.
    while (const Handle<SkinModel> skin = _skins->GetRandomSkinByToken(Currency::SKIN_EPIC_TOKEN, true)) {
        _skins->UnlockSkin(skin, "test");
        ++epics;
    }
    EXPECT_EQ(epics, _skins->GetTotalSkinsCountByCategory(SkinShopCategories::Epic));

    _gamesPlayed = 3;
    std::vector<std::string> worn;
    // Each pick joins the list of worn ids, so passing takes forty different skins that meet the
    // rules.
    for (int bot = 0; bot < 40; ++bot) {
        const Handle<SkinModel> skin = _skins->GetRandomBotSkin(worn);
        EXPECT_FALSE(skin->IsCharacterPowerSkin() || skin->IsChapter1Skin() || skin == _skins->GetCurrentSkin());
        EXPECT_NE(skin->Category(), SkinShopCategories::Epic);
        EXPECT_EQ(std::ranges::count(worn, skin->Id()), 0);
        worn.push_back(skin->Id());
    }
}

TEST_F(Skins, AnOutfitIsWornOnlyWhileItIsOwnedAndItsLayerIsOn) {
    Start();
    const Handle<SkinModel> cubby = _skins->GetSkinById("cubby_view");
    SkinOutfitData& party = *cubby->SkinOutfits()[1];
    // The outfit is not owned yet, so the choice is refused and the stored text holds no entry
    // under "o".
    Outfits::SetCurrentOutfit(cubby->Id(), party.Id);
    EXPECT_EQ(VandorStorage::GetString("co_Outfits"), R"({"o":{},"uo":null,"lo":null,"bo":0,"os":0})");

    Outfits::UnlockOutfit(party.Id);
    Outfits::SetCurrentOutfit(cubby->Id(), party.Id);
    // Reading the stored text back shows that the choice was saved and not merely held in memory.
    Outfits::Load();
    EXPECT_EQ(cubby->Icon(), party.Icon);

    party.TestingLayer = SkinOutfitTestingLayer::Layer1;
    // The outfit is still owned and chosen; its layer alone now makes the skin fall back to
    // "default".
    Features().CharacterOutfits.Config().OutfitTestingLayers = {0};
    EXPECT_EQ(cubby->GetOutfitId(), "default");
}

TEST_F(Skins, ACloudMergeLosesNoBoughtOutfitWhicheverSideIsNewer) {
    for (const int cloudTime : {-1, 1}) {
        VandorStorage::SetString("co_Outfits", R"({"uo":["here"],"bo":1})");
        // Loads the local side afresh, so the second round does not start from the first round's
        // merge.
        Outfits::Load();
        const auto local = MakeRef<CharacterOutfitsServerData>();
        local->InitFromMissingLocalRaw();
        const auto cloud = MakeRef<CharacterOutfitsServerData>();
        cloud->OutfitsValue.Value = R"({"uo":["there"],"bo":2})";
        cloud->LastUpdateTime = cloudTime;
        local->MergeWith(cloud.Get(), false);
        EXPECT_TRUE(Outfits::HasUnlockedOutfit("here") && Outfits::HasUnlockedOutfit("there"));
        // The lists under "uo" are joined, while "bo" comes from the newer side: 1 from here at
        // time -1, 2 from the cloud at time 1.
        EXPECT_EQ(Outfits::LastEndedOfferId(), cloudTime > 0 ? 2 : 1);
    }
}

} // namespace

} // namespace Corvel
