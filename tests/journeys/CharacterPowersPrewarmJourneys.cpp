#include "characters/CharacterPowersBundlePrewarmer.h"
#include "core/assets/BundlesPrewarmController.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/scene/Node.h"
#include "journeys/MatchJourney.h"
#include "skins/SkinController.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

namespace Corvel {
namespace {

/// The boot's step that loads the equipped hero's look ahead of need, over two starts that share a save.
class CharacterPowersPrewarmJourney : public MatchJourney {
protected:
    CharacterPowersPrewarmJourney()
        : _save(std::filesystem::temp_directory_path() / fmt::format("corvel-prewarm-{}", getpid())) {
        std::filesystem::remove_all(_save);
        SetSaveFolder(_save);
    }
    ~CharacterPowersPrewarmJourney() override {
        Stop();
        std::filesystem::remove_all(_save);
    }

    /// Starts again with `skinId` equipped, and answers the step as it stands once the boot is over.
    Handle<CharacterPowersBundlePrewarmer> BootWith(std::string_view skinId) {
        Boot(1);
        VandorStorage::SetString(SkinController::CurrentSkin, skinId);
        VandorStorage::Save();
        Boot(2);
        const Handle<Node> steps = ServiceController::Get<BundlesPrewarmController>()->Owner().Find("CharacterPowers");
        return steps ? steps->Get<CharacterPowersBundlePrewarmer>() : nullptr;
    }

    std::filesystem::path _save;
};

TEST_F(CharacterPowersPrewarmJourney, AnEquippedHeroSkinIsHeldFromTheBootUntilTheStepIsDisposed) {
    const Handle<CharacterPowersBundlePrewarmer> step = BootWith("cubby_view");
    ASSERT_TRUE(step);
    EXPECT_EQ(step->EquippedSkinId(), "cubby_view");
    EXPECT_TRUE(step->HoldsSkin());
    step->Dispose();
    EXPECT_FALSE(step->HoldsSkin());
    step->Dispose();
    EXPECT_FALSE(step->HoldsSkin());
}

TEST_F(CharacterPowersPrewarmJourney, ASkinThatIsNoHerosOrNoSkinAtAllLoadsNothing) {
    for (const char* skinId : {"", "no_such_skin"}) {
        const Handle<CharacterPowersBundlePrewarmer> step = BootWith(skinId);
        ASSERT_TRUE(step);
        EXPECT_FALSE(step->HoldsSkin()) << skinId;
    }
}

} // namespace
} // namespace Corvel
