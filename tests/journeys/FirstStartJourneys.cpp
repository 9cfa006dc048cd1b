/*
 * Plays the game as a newcomer would and checks what is stored, which screens open and what is
 * logged. The cases share one fixture under an alias, so the test names carry the alias. Settings
 * and environment go in before OpenHome or Launch, as the starting game has to find them.
 */
#include "characters/selection/CharacterSelectionScreenView.h"
#include "characters/shop/CharactersShopScreenView.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/runtime/Log.h"
#include "journeys/HomeJourney.h"
#include "server/support/TestPages.h"
#include "skins/SkinController.h"
#include "ui/framework/UIController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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
    // The 2 is the FirstTimeAppearance configured above, so the two must change together.
    EXPECT_TRUE(Reaches("Games to play until it unlocks: 2", 2.f));
}

// A new player who read the privacy page for half a minute made the start's "Ready for the player" line count those
// seconds as the game's own: it counts the start alone, and names the page's time beside it.
TEST_F(FirstStartJourney, TheReadyLineLeavesOutTheTimeOnThePrivacyPage) {
    const Server::TestPages pages;
    setenv("CORVEL_SDK_HOST", pages.Url().c_str(), /*replace=*/1);
    std::vector<std::string> ready;
    // Declared after the vector it fills by reference, so it is destroyed first.
    const Log::Listener listener([&ready](LogType, std::string_view message) {
        if (message.find("Ready for the player") != std::string_view::npos) {
            ready.emplace_back(message);
        }
    });
    Launch(1);
    constexpr float OnThePage = 30.f;
    const bool asks = Reaches("Privacy/Page/Panel/Play", 30.f);
    // The variable belongs to the whole process, and a failed ASSERT returns at once, so it is
    // cleared before the check.
    unsetenv("CORVEL_SDK_HOST");
    ASSERT_TRUE(asks) << _game->Ui().Dump();
    _game->Wait(OnThePage);
    Tap("Privacy/Page/Panel/Play");
    EXPECT_TRUE(_game->WaitUntil([&ready] { return !ready.empty(); }, 60.f));
    // Also keeps front() below from reading an empty vector.
    ASSERT_EQ(ready.size(), 1u);
    int startMs = 0;
    int pageMs = 0;
    ASSERT_EQ(std::sscanf(ready.front().c_str(), "Ready for the player after %d ms, besides %d ms on the privacy page",
                          &startMs, &pageMs),
              2)
        << ready.front();
    // With a start of 4000 ms and a page of 30200 ms, a start that wrongly included the page would
    // read 34200 and fail the second check.
    EXPECT_GE(pageMs, static_cast<int>(OnThePage * 1000.f)) << ready.front();
    EXPECT_LT(startMs, static_cast<int>(OnThePage * 1000.f)) << ready.front();
}

} // namespace

} // namespace Corvel
