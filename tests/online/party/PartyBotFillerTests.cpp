/*
 * Checks how the bots that fill a party match are made and announced. GenerateBots takes a head
 * count and the list of skins already worn, adds the skins it picks to that list, and returns the
 * bots. SetBots hands them to the filler, and AnnounceBots then raises OnBotAdded for them one at
 * a time as engine time passes. A test therefore has to set the bots and subscribe before it
 * announces.
 */
#include "core/services/ServiceController.h"
#include "meta/world/ProfileController.h"
#include "online/party/settings/PartyBotFiller.h"
#include "skins/SkinsTest.h"
#include "skins/model/SkinModel.h"

#include <gmock/gmock.h>

#include <set>

namespace Corvel {
namespace {

using testing::IsEmpty;

class PartyBots : public SkinsTest {
protected:
    PartyBots() { Start(); }

    Ref<PartyBotFiller> _filler = MakeRef<PartyBotFiller>(BotSkinsConfig{});
};

TEST_F(PartyBots, NoBotsAreMadeForNoneOrWhileSwitchedOff) {
    // The list is filled beforehand so that the size check at the end can show that neither early
    // return touches it.
    std::vector<std::string> exclude{"CUBE"};
    EXPECT_THAT(_filler->GenerateBots(0, exclude), IsEmpty());
    _filler->NoBots = true;
    EXPECT_THAT(_filler->GenerateBots(4, exclude), IsEmpty());
    EXPECT_EQ(exclude.size(), 1u) << "the caller's list is left as it was";
}

TEST_F(PartyBots, EachBotWearsAnotherSkinThanTheWornOnesAndEachOther) {
    const std::string worn = _skins->GetCurrentSkin()->Id();
    std::vector<std::string> exclude{worn};
    const auto bots = _filler->GenerateBots(5, exclude);
    ASSERT_EQ(bots.size(), 5u);
    std::set<std::string> skins;
    for (const auto& bot : bots) {
        EXPECT_NE(bot.SkinId, worn);
        EXPECT_FALSE(bot.PlayerNickname.empty());
        // -1 marks a bot with no team or slot yet; generating bots deals no seats.
        EXPECT_EQ(bot.TeamId, -1);
        EXPECT_EQ(bot.TeamSlotIndex, -1);
        skins.insert(bot.SkinId);
    }
    EXPECT_EQ(skins.size(), 5u);
    // One worn skin plus five chosen ones makes 6.
    EXPECT_EQ(exclude.size(), 6u) << "every chosen skin joins the list";
}

TEST_F(PartyBots, NoTwoBotsOfOneMatchShareAName) {
    ServiceController::Register(MakeRef<ProfileController>());
    // Five names drawn alike from the pool's 180 would repeat in about one match in twenty.
    for (int match = 0; match < 100; ++match) {
        // A new list for each match, because GenerateBots adds its picks to it; one shared list
        // would hold 500 skins by the end.
        std::vector<std::string> exclude;
        std::set<std::string> names;
        for (const auto& bot : _filler->GenerateBots(5, exclude)) {
            EXPECT_TRUE(names.insert(bot.PlayerNickname).second) << bot.PlayerNickname << " in match " << match;
        }
    }
}

TEST_F(PartyBots, AnnouncingSpreadsTheBotsOverTheDuration) {
    std::vector<std::string> exclude;
    _filler->SetBots(_filler->GenerateBots(3, exclude));
    int announced = 0;
    _filler->OnBotAdded.Subscribe([&](const Simulation::BotInfo&) { ++announced; });
    // The first bot is announced before the call returns, so the count is 1 with no time run. The
    // second has come by 1.1 s and the third by 3.1 s.
    const Task<> announcing = _filler->AnnounceBots(3.f, 6, {});
    EXPECT_EQ(announced, 1);
    RunSeconds(1.1f);
    EXPECT_EQ(announced, 2);
    RunSeconds(2.f);
    EXPECT_EQ(announced, 3);
    EXPECT_TRUE(announcing.IsCompleted());
    EXPECT_TRUE(_filler->AnnounceBots(3.f, 0, {}).IsCompleted()) << "nobody to announce";
}

} // namespace
} // namespace Corvel
