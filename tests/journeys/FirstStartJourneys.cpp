#include "characters/selection/CharacterSelectionScreenView.h"
#include "characters/shop/CharactersShopScreenView.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "journeys/HomeJourney.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

namespace Corvel {

namespace {

using FirstStartJourney = HomeJourney;

TEST_F(FirstStartJourney, ANewPlayerWearsTheDefaultSkinAndMayChangeIt) {
    OpenHome();
    EXPECT_EQ(VandorStorage::GetString("CURRENT_SKIN"), "WATERMELON");
    const auto skins = ServiceController::Get<SkinController>();
    EXPECT_EQ(skins->GetCurrentSkin()->Id(), "WATERMELON");
    EXPECT_FALSE(skins->GetCurrentSkin()->IsLocked());
    EXPECT_TRUE(ServiceController::Get<UIController>()->IsScreenAvailable<CharacterSelectionScreenView>());
}

TEST_F(FirstStartJourney, TheShopWaitsForItsGames) {
    Configure(R"({"IAPStoreConfig": {"FirstTimeAppearance": 2}})");
    OpenHome();
    const auto ui = ServiceController::Get<UIController>();
    EXPECT_FALSE(ui->IsScreenAvailable<CharactersShopScreenView>());
    _game->Tap("Shop");
    EXPECT_TRUE(Reaches("Games to play until it unlocks: 2", 2.f));
}

} // namespace

} // namespace Corvel
