/*
 * Renders one crown per rank on a tilted, enlarged ground and judges crowns by the pixel at their
 * world position, which shows metal while one is up and the backdrop once it has gone.
 */
#include "engine/render/Camera.h"
#include "features/FeatureManager.h"
#include "gameplay/match/player/crown/CrownView.h"
#include "support/Gallery.h"

namespace Corvel {
namespace {

using CrownGallery = Gallery;

TEST_F(CrownGallery, EachRankHasItsMetalAndAHiddenCrownLeavesNothing) {
    FeatureManager::Build(Stage());
    Node& ground = Stage().CreateChild("Ground");
    ground.SetLocalEulerAngles({35.f, 0.f, 0.f});
    ground.SetLocalScale(2.f);
    std::vector<Handle<CrownView>> crowns;
    for (int rank = 0; rank < CrownView::RankCount; ++rank) {
        crowns.push_back(CrownView::Build(ground));
        // Rank 0 sits at 1.6 and rank 1 at -0.2, before the ground doubles the distances.
        crowns.back()->Owner().SetLocalPosition({0.f, 1.6f - 1.8f * static_cast<float>(rank), 0.f});
        crowns.back()->SetShown(true, /*instant=*/false, rank);
    }
    const auto metalOf = [&](int rank) { return PixelAt(crowns[rank]->Owner().Position()); };

    // The crowns are shown without the instant option, so time has to pass before the picture is
    // taken.
    RunSeconds(0.8f);
    Shoot("crowns");
    EXPECT_GT(metalOf(0).r, metalOf(0).b + 80);
    EXPECT_GT(metalOf(1).b, metalOf(1).r);
    EXPECT_FALSE(Matches(metalOf(1), Backdrop));

    crowns[0]->SetShown(false, /*instant=*/false, 0);
    RunSeconds(1.f);
    Shoot("crowns-after-a-fall");
    EXPECT_TRUE(Matches(metalOf(0), Backdrop));
}

} // namespace
} // namespace Corvel
