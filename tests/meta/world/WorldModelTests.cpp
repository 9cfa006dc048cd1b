/*
 * Checks the country outlines, the pool of bot pictures and names, and the player's own picture.
 * ProfileController hands out pictures and names and remembers which are in use until they are
 * released, so the order of draws and releases matters in the bot test. The picture test makes a
 * new controller for nearly every step, which shows that the picture is kept outside the object.
 */
#include "engine/math/Polygon.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/Bitmap.h"
#include "meta/world/ProfileController.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldCountryGeometryResolver.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

using WorldModelTest = EngineTest;

TEST_F(WorldModelTest, EveryCountryHasAnArenaOfAboutOneSizeAndTheFirstHoldsTheTutorialSpawn) {
    const auto countries = MakeRef<WorldCountryController>();
    const auto geometry = MakeRef<WorldCountryGeometryResolver>();
    for (const auto& country : countries->AllActiveCountries()) {
        const double area = PolygonSignedArea(geometry->GetPoints(country));
        // The multiplier brings each outline to about 20000 square units. With the lower bound on
        // the raw area it cannot exceed roughly 1.34, and a positive signed area also fixes the
        // winding of the outline.
        EXPECT_NEAR(area * country->normalizeMultiplier, 20000., 100.) << country->code;
        EXPECT_GT(area, 15000.) << country->code;
    }
    EXPECT_TRUE(PolygonContains(geometry->GetPoints(countries->GetPlayerPlayingCountry()), {0.f, -20.f}));
    EXPECT_TRUE(geometry->GetPoints({}).empty());
}

TEST_F(WorldModelTest, BotsGetPicturesAndNamesOfTheirOwnUntilNoneIsLeft) {
    const auto profiles = MakeRef<ProfileController>();
    ASSERT_GE(profiles->ProfilePictureCount(), 103);
    std::set<int> given;
    std::set<std::string> named;
    // Every draw also checks that the name is new, even after the pictures have begun to repeat.
    const auto draw = [&] {
        const auto bot = profiles->GetBotProfileModel();
        EXPECT_TRUE(named.insert(bot->playerName).second) << bot->playerName;
        return bot->id;
    };
    for (int i = 0; i < profiles->ProfilePictureCount(); ++i) {
        EXPECT_TRUE(given.insert(draw()).second);
    }
    // One draw more than there are pictures must reuse one instead of failing.
    EXPECT_TRUE(given.contains(draw()));

    // Picture 7 is now the only free one, so the next draw has to return it.
    profiles->ReleaseProfilePictureInUse(profiles->GetProfilePictureById(7));
    EXPECT_EQ(draw(), 7);

    // With every name taken, the one released is the one given next.
    const size_t names = profiles->GetRandomUniqueNames(1000).size();
    while (named.size() < names) {
        draw();
    }
    profiles->ReleaseNameInUse("Noah");
    EXPECT_EQ(profiles->GetBotProfileModel()->playerName, "Noah");

    // A name drawn beside others that hold the whole pool is numbered after them.
    const std::vector<std::string> all = profiles->GetRandomUniqueNames(1000);
    const std::string numbered = profiles->GetRandomNameOtherThan(all);
    EXPECT_TRUE(numbered.ends_with(" " + std::to_string(all.size() + 1))) << numbered;
}

TEST_F(WorldModelTest, ThePlayersPictureIsASmallSquareCopyThatOutlivesItsFile) {
    const std::string dropped = Paths::Data("dropped.png");
    // A file that does not decode is refused and leaves no picture behind.
    Files::Replace(dropped, "not a picture");
    EXPECT_FALSE(MakeRef<ProfileController>()->SetUserPictureFromFile(dropped));
    EXPECT_FALSE(MakeRef<ProfileController>()->HasUserProfilePicture());

    ASSERT_TRUE(Bitmap(700, 300, {200, 10, 10}).SavePng(dropped));
    EXPECT_TRUE(MakeRef<ProfileController>()->SetUserPictureFromFile(dropped));
    // Removing the source before a new controller loads proves that a copy was stored. The 700 by
    // 300 image comes back as a 256 by 256 square.
    Files::Delete(dropped);
    const auto profiles = MakeRef<ProfileController>();
    EXPECT_EQ(profiles->GetUserProfilePicture()->GetRect().Size(), Vector2(256.f));

    profiles->SetUserPlaceholderPicture();
    EXPECT_EQ(profiles->GetUserProfilePicture(),
              profiles->GetProfilePictureById(ProfileController::PlaceholderPictureId));
}

} // namespace
} // namespace Corvel
