/*
 * Relaunches a game whose device id changes between builds and checks which account the player
 * ends up with. Run sets the present and the legacy id, launches the named device, signs in, and
 * keeps the migration's diagnostics in _attempt; running the old build and then the update under
 * one device name plays an update in place. Another device name plays another installation against
 * the same server. Scripted refusals and an optional GameMigrator steer the attempt into failures
 * and conflicts.
 */
#include "backend/identity/IdentityPackage.h"
#include "backend/identity/IdentityService.h"
#include "backend/identity/IdentityTest.h"
#include "backend/identity/migration/StickyIdDeviceMigrator.h"
#include "engine/data/Preferences.h"

namespace Corvel::Backend {
namespace {

using enum LegacyMigrationResult;

constexpr const char* OldId = "id-of-the-older-build";
constexpr const char* NewId = "id-of-the-present-build";

// Serves as both the storage and the provider of an id. Save and Delete report success but change
// nothing, so a launch sees exactly the id that the test chose.
struct FixedId final : IStickyIdStorage, IStickyIdProvider {
    explicit FixedId(std::string id) : Id(std::move(id)) {}

    static StickyIdService Service(std::string id) {
        const auto fixed = std::make_shared<FixedId>(std::move(id));
        return {fixed, fixed};
    }

    std::string GetStickyId() override { return Id; }
    bool IsReady() override { return true; }
    std::string Load() override { return Id; }
    bool Save(const std::string&) override { return true; }
    bool Delete() override { return true; }

    std::string Id;
};

// Never reports itself complete, so a launch with it registered tries the migration again. Without
// a Choice, the conflict call throws directly instead of returning a failed task, and the caller
// has to cope with that too.
struct GameMigrator final : Object, ILegacyDeviceMigrator {
    explicit GameMigrator(std::optional<LegacyMigrationChoice> choice) : Choice(choice) {}

    bool IsMigrationComplete() override { return false; }
    std::string GetLegacyDeviceId() override { return OldId; }
    void OnMigrationFinished(const LegacyMigrationDiagnostics& attempt) override { Told = attempt.Result; }

    Task<LegacyMigrationChoice> ResolveConflictAsync(LegacyAccountConflict, CancellationToken) override {
        return Choice ? FromResult(*Choice) : throw std::runtime_error("undecided");
    }

    std::optional<LegacyMigrationChoice> Choice;
    std::optional<LegacyMigrationResult> Told;
};

class LegacyMigrationTest : public IdentityTest {
protected:
    // Reads the fields at launch, so ids and migrator must be set before it. The present id comes
    // first and the legacy id second. It replaces the base version without calling it, so no fake
    // games service is registered here.
    void ConfigurePackages() override {
        IdentityPackage::RegisterPackage().StickyIds = {FixedId::Service(_id), FixedId::Service(_legacyId)};
        LegacyDeviceMigratorRegistry::Register(_gameMigrator);
    }

    /// Launches a build with these ids, and answers the user whom it ends up with.
    std::string Run(std::string id, std::string legacyId, std::string_view device = "first") {
        _id = std::move(id);
        _legacyId = std::move(legacyId);
        // Cleared for each run, so that an empty _attempt afterwards means that this launch tried
        // nothing.
        _attempt.reset();
        Launch(device);
        // The answers are kept in the fixture and applied again after each launch, ahead of the
        // sign-in that sets off the migration.
        _tap->Answers = _answers;
        Api().Events().OnLegacyMigrationAttempted.Subscribe(
            _listener.Get(), [this](const LegacyMigrationDiagnostics& attempt) { _attempt = attempt; });
        const std::string userId = SignIn();
        RunSeconds(0.5f);
        return userId;
    }

    std::string RunOldBuild(std::string_view device = "first") { return Run(OldId, OldId, device); }
    std::string RunUpdate(std::string_view device = "first") { return Run(NewId, OldId, device); }

    static Names DeviceIds() { return CurrentAccount().User->DeviceIds; }

    std::string _id;
    std::string _legacyId;
    Ref<GameMigrator> _gameMigrator;
    std::map<std::string_view, Tap::Answer> _answers;
    std::optional<LegacyMigrationDiagnostics> _attempt;
};

TEST_F(LegacyMigrationTest, AnUpdateKeepsItsAccountAndSwapsTheIdOnIt) {
    const std::string userId = RunOldBuild();
    EXPECT_EQ(RunUpdate(), userId);
    EXPECT_EQ(_attempt.value().Result, Migrated);
    EXPECT_EQ(DeviceIds(), Names{NewId});
    // The new id must not be stored as a plain preference value under any key.
    for (const std::string& key : Preferences::Keys()) {
        EXPECT_NE(Preferences::GetString(key), NewId) << key;
    }
    // The finished migration is remembered, so the next launch with the same two ids does not try
    // again.
    RunUpdate();
    EXPECT_FALSE(_attempt);
}

TEST_F(LegacyMigrationTest, AFreshInstallNeverTriesAnIdThatAnotherDeviceMayShare) {
    const std::string stranger = RunOldBuild("first");
    // The legacy id given here does belong to the first device's account. A migration that trusted
    // it would hand that account to the second device.
    const std::string userId = RunUpdate("second");
    EXPECT_NE(userId, stranger);
    EXPECT_EQ(RunUpdate("second"), userId);
    EXPECT_FALSE(_attempt);
}

TEST_F(LegacyMigrationTest, AFailedAttemptIsMadeAgainButNotAfterALogout) {
    const std::string userId = RunOldBuild();
    _answers[Rpc::LinkDevice.Path] = Tap::Refuse(RpcStatus::Internal);
    for (int launch = 0; launch < 2; ++launch) {
        // A refused link leaves the player on the old account, and nothing is marked as done, so
        // the second round tries and fails again.
        EXPECT_EQ(RunUpdate(), userId);
        EXPECT_EQ(_attempt.value().Result, Failed);
        EXPECT_TRUE(TakeError("scripted"));
    }
    EXPECT_FALSE(WasLogged(NewId));
    Await(Api().LogoutAsync());
    EXPECT_NE(RunUpdate(), userId);
}

TEST_F(LegacyMigrationTest, TheAccountThatOwnsTheNewIdIsAbsorbed) {
    // The owner of NewId is created first, on another device, so the update finds its new id
    // already taken while the player is still on the old account.
    const std::string owner = Run(NewId, NewId, "second");
    const std::string userId = RunOldBuild();
    EXPECT_EQ(RunUpdate(), userId);
    EXPECT_EQ(_attempt.value().Result, Migrated);
    EXPECT_EQ(_attempt->AbsorbedDeviceOwnerUserId, owner);
    EXPECT_EQ(DeviceIds(), Names{NewId});
}

TEST_F(LegacyMigrationTest, TheBuiltInMigratorNeverMergesTwoAccounts) {
    RunOldBuild("second");
    // Here the device already plays on the account of NewId when OldId turns out to belong to
    // another one. The attempt is aborted, and the launch after it does not repeat it.
    const std::string userId = Run(NewId, NewId);
    EXPECT_EQ(RunUpdate(), userId);
    EXPECT_EQ(_attempt.value().Result, Aborted);
    EXPECT_EQ(_attempt->ConflictReason, LegacyAccountConflictReason::DeviceIdOwnedByAnotherAccount);
    RunUpdate();
    EXPECT_FALSE(_attempt);
    EXPECT_EQ(_server.Calls(Rpc::MergeAccount.Path), 0);
}

TEST_F(LegacyMigrationTest, TheGamesMigratorChoosesTheSurvivor) {
    const std::string legacy = RunOldBuild("old");
    const std::string active = Run(NewId, NewId);
    // An undecided game keeps the active account and has the exception's text in the diagnostics,
    // so the choice can still be made at a later launch.
    _gameMigrator = MakeRef<GameMigrator>(std::nullopt);
    EXPECT_EQ(Run(NewId, NewId), active);
    EXPECT_EQ(_attempt.value().FailureMessage, "ResolveConflictAsync threw: undecided");
    EXPECT_TRUE(TakeError("undecided"));

    _gameMigrator->Choice = LegacyMigrationChoice::KeepLegacyAccount;
    EXPECT_EQ(Run(NewId, NewId), legacy);
    EXPECT_EQ(_gameMigrator->Told, Migrated);
    // The surviving account holds both ids, which is why the next launch reports AlreadyMigrated.
    EXPECT_EQ(DeviceIds().size(), 2u);
    Run(NewId, NewId);
    EXPECT_EQ(_gameMigrator->Told, AlreadyMigrated);

    // The third device first needs an account of its own, so the migrator is taken away for that
    // launch. Keeping the active account then adds the two ids merged earlier to its own, which
    // makes three.
    _gameMigrator.Reset();
    const std::string third = Run("a-third-id", "a-third-id", "third");
    _gameMigrator = MakeRef<GameMigrator>(LegacyMigrationChoice::KeepActiveAccount);
    EXPECT_EQ(Run("a-third-id", "a-third-id", "third"), third);
    EXPECT_EQ(DeviceIds().size(), 3u);
}

TEST_F(LegacyMigrationTest, AnUnlinkThatDoesNotStickIsGivenUpAtTheFifthLaunch) {
    RunOldBuild();
    // An empty reply looks like success to the client, but the server never sees the request and
    // keeps the old id. The leftover is noticed again at each launch until the fifth, which
    // reports it and clears the pending id.
    _answers[Rpc::UnlinkDeviceV2.Path] = Tap::Reply("");
    for (int launch = 1; launch <= 5; ++launch) {
        RunUpdate();
        EXPECT_EQ(TakeError("given up after 5 launches"), launch == 5);
    }
    EXPECT_EQ(StickyIdDeviceMigrator::PendingUnlinkLegacyId(), "");
    EXPECT_FALSE(WasLogged(OldId));
}

TEST_F(LegacyMigrationTest, DeletingTheAccountDropsItsPendingUnlinkOnly) {
    const std::string userId = RunOldBuild();
    StickyIdDeviceMigrator::NotePendingUnlink("some-id", userId);
    // A pending unlink belongs to one user: clearing it for another answers false and leaves it
    // for the deletion below to drop.
    EXPECT_FALSE(StickyIdDeviceMigrator::ClearPendingUnlinkForDeletedAccount("somebody else"));
    Await(Service<AccountService>().DeleteCurrentAccountAsync());
    EXPECT_EQ(StickyIdDeviceMigrator::PendingUnlinkLegacyId(), "");
}

} // namespace
} // namespace Corvel::Backend
