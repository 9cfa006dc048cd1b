/*
 * Checks which backend environment is selected, with and without an override in storage. The
 * override is written once as raw text and once through the service, and GetPendingEnvironment is
 * asked again after each change.
 */
#include "core/storage/VandorStorage.h"
#include "social/session/NakamaService.h"
#include "support/EngineTest.h"

namespace Corvel {
namespace {

using Backend::NakamaEnvironment;
using SessionEnvironmentTest = EngineTest;

TEST_F(SessionEnvironmentTest, AForcedEnvironmentIsReadLeniently) {
    const NakamaEnvironment unforced =
        NakamaService::IsDebugBuild() ? NakamaEnvironment::Development : NakamaEnvironment::Production;
    // With nothing stored, the kind of build decides.
    EXPECT_EQ(NakamaService::GetPendingEnvironment(), unforced);

    // What an older build or a tester may have left under the key, and what it selects.
    const struct {
        // Matching is by case: "Production" and "Prod" select production, while "production" and
        // the unknown "Staging" both fall to development.
        const char* Stored;
        NakamaEnvironment Selected;
    } cases[] = {
        {"Production", NakamaEnvironment::Production},   {"Prod", NakamaEnvironment::Production},
        {"Development", NakamaEnvironment::Development}, {"production", NakamaEnvironment::Development},
        {"Staging", NakamaEnvironment::Development},
    };
    for (const auto& each : cases) {
        VandorStorage::SetString("Nakama_ForceEnv", each.Stored);
        EXPECT_EQ(NakamaService::GetPendingEnvironment(), each.Selected) << each.Stored;
    }

    NakamaService::SetForcedEnvironment(NakamaEnvironment::Production);
    EXPECT_EQ(NakamaService::ForcedEnvironment(), "Production");
    NakamaService::ResetForcedEnvironment();
    EXPECT_EQ(NakamaService::ForcedEnvironment(), "");
    // A reset brings back the build's own choice, not the last one forced.
    EXPECT_EQ(NakamaService::GetPendingEnvironment(), unforced);
}

} // namespace
} // namespace Corvel
