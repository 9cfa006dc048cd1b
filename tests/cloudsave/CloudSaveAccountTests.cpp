/*
 * Covers signing in and out, deleting an account and choosing between two saves while the backend
 * session has not been started, so a call that needs it has to end in a stated failure. The
 * fixture shares one data manager between the record manager and the account manager, and the
 * merge policy works on that same manager. Link flags are static and outlive the save, while
 * sign-in results pass through a normalizer that reduces them to a few cases. Where both accounts
 * hold a save, the policy asks through a callback and its task stays open until an answer is
 * chosen.
 */
#include "cloudsave/AccountMergeDataPolicy.h"
#include "cloudsave/DataManager.h"
#include "cloudsave/DataSavingMergeAccountsView.h"
#include "cloudsave/account/NakamaAccountManager.h"
#include "cloudsave/data/ServerDatas.h"
#include "core/storage/VandorStorage.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace Corvel {
namespace {

using Backend::NakamaLoginType;

class CloudSaveAccounts : public EngineTest {
protected:
    // Members are built in declaration order and the later ones take the earlier ones as
    // arguments, so this order has to stay.
    Ref<DataManager> _manager = MakeRef<DataManager>(std::make_shared<NakamaDataHandler>(nullptr, nullptr));
    Ref<ServerDataManager> _records = MakeRef<ServerDataManager>(_manager);
    Ref<NakamaAccountManager> _accounts =
        MakeRef<NakamaAccountManager>(MakeRef<EmailCredentials>(), _manager, _records);
};

TEST_F(CloudSaveAccounts, OnlyAGoogleOrEmailLinkCountsAsSignedIn) {
    // An Apple link is a real link flag but does not make the account count as signed in.
    PlatformLinkState::SetLinked(ELoginType::Apple);
    EXPECT_FALSE(_accounts->IsLoggedIn());
    PlatformLinkState::SetLinked(ELoginType::Google);
    PlatformLinkState::SetLinked(ELoginType::Email);
    EXPECT_FALSE(Await(_accounts->LogOutAsync(ELoginType::Google))) << "the computer stays on the account";
    EXPECT_TRUE(_accounts->IsLoggedIn()) << "the e-mail link stays";
    VandorStorage::DeleteStorage();
    EXPECT_TRUE(_accounts->IsLoggedIn()) << "the flags are outside the save";
    PlatformLinkState::ClearAll();
    EXPECT_FALSE(_accounts->IsLoggedIn());
}

TEST_F(CloudSaveAccounts, ASignInThatCannotStartFailsWithItsReasonAndLinksNothing) {
    const LinkOrMergeResult google = Await(_accounts->LogInAsync(ELoginType::Google, {}));
    EXPECT_EQ(google.Status, LinkOrMergeStatus::Failed);
    EXPECT_EQ(google.ErrorMessage, "platform authenticator unavailable for Google: expected GooglePlayGames, SDK "
                                   "resolved Device — the provider package is probably missing from this build");
    EXPECT_TRUE(TakeError("platform authenticator unavailable"));

    const LinkOrMergeResult email = Await(_accounts->LogInAsync(ELoginType::Email, {}));
    EXPECT_EQ(email.ErrorMessage, "email credentials not set");
    // A value outside the handled types comes back as a failure that carries its number, since
    // there is no name to print.
    const LinkOrMergeResult other = Await(_accounts->LogInAsync(static_cast<ELoginType>(7), {}));
    EXPECT_EQ(other.ErrorMessage, "unsupported login type 7");
    EXPECT_FALSE(_accounts->IsLoggedIn());

    const AccountDeleteResult deleted = Await(_accounts->DeleteAccountAsync());
    EXPECT_EQ(deleted.ToString(), "Failed: the SDK session is not started");
    EXPECT_TRUE(TakeError("delete account failed"));
    // Without services the deletion still completes with an error text; it does not throw or touch
    // the null arguments.
    EXPECT_EQ(Await(MakeRef<AccountDeletePolicy>(nullptr, nullptr)->DeleteAsync()).Error,
              "Nakama SDK account services are not registered");
}

TEST_F(CloudSaveAccounts, ResultsOfTheBackendClientBecomeTheFewCasesActedOn) {
    std::optional<Backend::Session> adopt;
    // The merge itself went through and only the sign-in after it failed, so the failure is turned
    // into a merge that switched accounts. The session that came with it is handed out through
    // adopt, because u2 is now the account to continue on.
    const auto afterMerge = SdkLoginResultNormalizer::Normalize(
        LinkOrMergeResult::Failed(LinkOrMergeErrorCode::PostMergeAuthFailed, "late", Backend::Session{"t", "r", "u2"}),
        adopt);
    EXPECT_EQ(afterMerge.Status, LinkOrMergeStatus::Merged);
    EXPECT_EQ(afterMerge.Choice, AccountConflictChoice::SwitchToIncomingAccount);
    ASSERT_TRUE(adopt);
    EXPECT_EQ(adopt->UserId, "u2");
    // adopt still holds u2 from the call above, so finding it empty afterwards shows that
    // Normalize clears it when there is no session to take over.
    EXPECT_EQ(SdkLoginResultNormalizer::Normalize(std::nullopt, adopt).ErrorMessage,
              "link-or-merge returned no result");
    EXPECT_FALSE(adopt);

    // Once a merge is committed there is nothing left to abort, so Abort is read as keeping the
    // current account and the log says so.
    EXPECT_EQ(SdkLoginResultNormalizer::ResolveChoice(AccountConflictChoice::Abort),
              AccountConflictChoice::KeepCurrentAccount);
    EXPECT_TRUE(WasLogged("merge committed with choice=Abort, treating as KeepCurrentAccount"));
    NakamaLoginType expected{};
    EXPECT_TRUE(SdkPlatformLoginTypes::TryGetExpected(ELoginType::Google, expected));
    EXPECT_EQ(expected, NakamaLoginType::GooglePlayGames);
    // expected enters holding GooglePlayGames; a failed lookup overwrites it with Device, so a
    // caller that ignores the return value does not keep the earlier answer.
    EXPECT_FALSE(SdkPlatformLoginTypes::TryGetExpected(ELoginType::Email, expected));
    EXPECT_EQ(expected, NakamaLoginType::Device);

    const auto operations = MakeRef<SdkAccountOperations>();
    EXPECT_EQ(Await(operations->LinkOrMergeEmailAsync("a@b.c", "pw", {})).ErrorMessage,
              "SDK session not started, cannot link email");
    EXPECT_EQ(SdkAccountOperations::PlatformLoginType(), NakamaLoginType::Device);
}

TEST_F(CloudSaveAccounts, TheMergePolicyAsksOnlyWhenTheOtherAccountHasASave) {
    VandorStorage::SetString("Currency.CO", "10");
    _records->Init();
    _manager->LoadAll({});
    // This write comes after LoadAll, when records listen to the store, so there is a local change
    // for the policy to deal with.
    VandorStorage::SetString("Currency.CO", "11");
    const auto policy = MakeRef<AccountMergeDataPolicy>(_manager);
    EXPECT_EQ(policy->GetStorageKeys().front(), "PlayerServerData");
    EXPECT_THROW(MakeRef<AccountMergeDataPolicy>(Ref<DataManager>()), std::invalid_argument);

    // An empty list from the other account is settled without a question, so the empty callback
    // does no harm here.
    EXPECT_EQ(Await(policy->ResolveAsync({}, {}, {})), AccountConflictChoice::KeepCurrentAccount);
    EXPECT_TRUE(_manager->DataToSave().empty()) << "nothing to compare: this account's save is kept and sent";

    // WorldState is JSON text inside a JSON string and so is parsed twice. Only this object has an
    // update time, which is the one the conflict has to report.
    const std::vector<Backend::CorvelStorageObject> incoming = {
        {.Key = "WorldServerData",
         .Value = R"({"WorldState": "{\"localPlayer\": {\"countries\": [\"FR\", \"DE\"]}}"})",
         .UpdateTimeUtc = DateTime::FromUnixSeconds(1'800'000'000)},
        {.Key = "JourneyServerData", .Value = R"({"JourneyState": "{\"inJourney\": false}"})"}};
    // The other account has a save but there is no callback to ask through, so neither save is
    // picked.
    EXPECT_EQ(Await(policy->ResolveAsync(incoming, {}, {})), AccountConflictChoice::Abort);

    std::optional<AccountConflict> asked;
    // The callback runs before ResolveAsync returns, which is why asked can be checked without
    // running a frame. It keeps a copy of the conflict, and choosing on that copy still completes
    // the task.
    const Task<AccountConflictChoice> choice =
        policy->ResolveAsync(incoming, [&asked](const AccountConflict& conflict) { asked = conflict; }, {});
    ASSERT_TRUE(asked);
    EXPECT_EQ(DataSavingMergeAccountsView::OtherCountriesCount(asked->World, asked->Journey), 2)
        << "a journey that is off counts the world";
    EXPECT_EQ(asked->LastUpdateTime.ToUnixSeconds(), 1'800'000'000);
    asked->Choose(AccountConflictChoice::SwitchToIncomingAccount);
    asked->Choose(AccountConflictChoice::KeepCurrentAccount);
    EXPECT_EQ(Await(choice), AccountConflictChoice::SwitchToIncomingAccount) << "the first answer holds";
}

TEST_F(CloudSaveAccounts, TheOtherAccountsLastDayIsWrittenAsItsLanguageWritesADate) {
    const DateTime date = DateTime::FromUnixSeconds(1'800'000'000);
    // The same day, 15 January 2027, changes order and padding by language: day first with two
    // digits, year first without padding, month first without padding.
    EXPECT_EQ(DataSavingMergeAccountsView::FormatDate(date, "ar-SA"), "15/01/2027");
    EXPECT_EQ(DataSavingMergeAccountsView::FormatDate(date, "fa"), "2027/1/15");
    EXPECT_EQ(DataSavingMergeAccountsView::FormatDate(date, "en"), "1/15/2027");
    EXPECT_EQ(DataSavingMergeAccountsView::FormatDate(DateTime(), ""), "01/01/0001");
}

} // namespace
} // namespace Corvel
