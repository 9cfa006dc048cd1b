/*
 * Checks when a token left in the keychain survives a launch. KeepsToken launches, plants a token
 * and runs the reset policy, and what one launch records decides the outcome of the next.
 */
#include "backend/client/ClientTest.h"
#include "backend/identity/IdentityService.h"
#include "engine/data/Preferences.h"
#include "sdk/core/storage/IKeychainService.h"
#include "social/session/FreshInstallSessionResetPolicy.h"
#include "social/session/NakamaDeviceId.h"

namespace Corvel::Backend {
namespace {

class InstallResetTest : public ClientTest {
protected:
    /// Launches with a token in the keychain, and answers whether it is still there when the client may start.
    bool KeepsToken(NakamaEnvironment environment) {
        using Services = Sdk::QuorvinTallixServices;
        Launch();
        NakamaDeviceId::SeedBeforeSdkBoot();
        const auto keychain = Services::Get<Sdk::IKeychainService>();
        // Planted after the launch and before Prepare, so its fate shows what the policy did.
        keychain->SetString("nakama.token", "left over");
        FreshInstallSessionResetPolicy policy(Services::Get<NakamaApiService>(), keychain,
                                              Services::Get<IdentityService>(), environment);
        EXPECT_TRUE(policy.Prepare());
        return keychain->HasKey("nakama.token");
    }
};

TEST_F(InstallResetTest, ASessionOfAnEarlierInstallOrAnotherEnvironmentIsDiscarded) {
    // The order matters: the first launch finds no record and discards, the second matches the
    // recorded environment, the third differs from it.
    EXPECT_FALSE(KeepsToken(NakamaEnvironment::Development));
    EXPECT_TRUE(KeepsToken(NakamaEnvironment::Development));
    EXPECT_FALSE(KeepsToken(NakamaEnvironment::Production));
}

TEST_F(InstallResetTest, AnOlderBuildsInstallKeepsItsSessionAndItsDeviceId) {
    // The old login state marks an existing install, so the missing record discards nothing.
    Preferences::SetString(LegacyNakamaKeys::LoginStateKey, R"({"_deviceID": "old"})");
    EXPECT_TRUE(KeepsToken(NakamaEnvironment::Production));
    EXPECT_EQ(NakamaDeviceId::Current(), "old");
}

} // namespace
} // namespace Corvel::Backend
