#include "core/services/ServiceController.h"
#include "gameplay/bots/debug/BotsDebugger.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "journeys/MatchJourney.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "skins/SkinController.h"

#include <gmock/gmock.h>

namespace Corvel {
namespace {

/// What the bots wear when the player starts a match.
class BotSkinJourney : public MatchJourney {
protected:
    /// The bots roaming behind home, dressed in the player's own skin, as a crowded home deals it once its other
    /// colours are taken: the bots wear whatever the debug menu forces on new bots, and make way for new ones.
    std::vector<Handle<Player>> DealThePlayersSkinAtHome(const std::string& worn) {
        const auto debugger = ServiceController::Get<BotsDebugger>();
        debugger->ForcedBotCharacterOrSkinId = worn;
        Roster().KillBots(/*countAsKill=*/false);
        std::vector<Handle<Player>> dealt;
        const auto wearIt = [&] {
            dealt.clear();
            for (const Handle<Player>& player : Roster().Players()) {
                if (player && player->IsAI() && !player->IsDead() && player->SkinId() == worn) {
                    dealt.push_back(player);
                }
            }
            return dealt.size() >= 3;
        };
        EXPECT_TRUE(_game->WaitUntil(wearIt, 30.f)) << dealt.size() << " bots in " << worn;
        debugger->ForcedBotCharacterOrSkinId.clear();
        return dealt;
    }
};

TEST_F(BotSkinJourney, NoBotStartsAMatchInThePlayersSkinNorInAnEpicOneOnceTheShopIsOpen) {
    // Past the first three games, the shop sells the epic skins, and the bots no longer wear them.
    constexpr int GamesBeforeTheShop = 3;
    constexpr std::string_view Worn = "CANARD";
    int replaced = 0;
    for (const std::uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        Boot(seed);
        while (Sdk::AnalyticsStorageHelper::GetGameCount() < GamesBeforeTheShop) {
            Sdk::AnalyticsStorageHelper::IncrementGameCount();
        }
        ASSERT_TRUE(SkinController::IsSkinShopAvailable());
        const auto skins = ServiceController::Get<SkinController>();
        skins->UnlockSkinById(Worn, "journey");
        skins->SetCurrentSkin(Worn);
        ASSERT_EQ(skins->GetCurrentSkin()->Id(), Worn);
        _game->Wait(GameplayController::BotSpawnDelay);
        const std::vector<Handle<Player>> dealt = DealThePlayersSkinAtHome(std::string(Worn));

        Match().Play();
        ASSERT_TRUE(_game->WaitUntil([] { return Roster().MainPlayer() && Local().IsStarted(); }));
        // Their new skins come as soon as their looks have loaded.
        _game->Wait(0.5f);
        if (seed == 1) {
            Look("bots-dressed-anew");
        }
        for (const Handle<Player>& bot : dealt) {
            if (!bot || bot->IsDead()) {
                continue;
            }
            ++replaced;
            EXPECT_NE(bot->SkinId(), Worn) << "seed " << seed;
            EXPECT_NE(bot->GetSkinModel()->Category(), SkinShopCategories::Epic)
                << "seed " << seed << ": " << bot->SkinId();
        }
        for (const Handle<Player>& player : Roster().Players()) {
            if (player && player->IsAI() && !player->IsDead()) {
                EXPECT_NE(player->SkinId(), Worn) << "seed " << seed;
            }
        }
    }
    EXPECT_GE(replaced, 20) << "bots replaced";
}

} // namespace
} // namespace Corvel
