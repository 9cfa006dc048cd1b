/*
 * Exercises the linking of an email address or platform login to the current account, and the
 * merge that follows when it already belongs to another account. A request is started with a
 * resolver that holds it at the conflict; the test looks at the conflict, then completes the
 * choice and awaits the result. Results are checked against the signed-in user, the account on the
 * server, the local cache and the number of server calls. The fixture keeps one current resolver,
 * so a test with two open requests has to put the right one back before choosing.
 */
#include "backend/client/transport/RpcError.h"
#include "backend/identity/IdentityTest.h"

namespace Corvel::Backend {
namespace {

using enum AccountConflictChoice;

constexpr const char* Address = "ada@example.org";
constexpr const char* Password = "correct horse";

class LinkOrMergeTest : public IdentityTest {
protected:
    // Installs a new resolver each time, so _resolver belongs to the latest request. The verifier
    // that reads the mailed code is added once, because Link may run several times in a test.
    Task<LinkOrMergeResult> Link(std::string address = Address, std::string password = Password) {
        _resolver = MakeRef<WaitingResolver>();
        if (!Sdk::QuorvinTallixServices::TryGet<IEmailCodeVerifier>()) {
            Sdk::QuorvinTallixServices::Add<IEmailCodeVerifier>(std::make_shared<OutboxReader>(_server));
        }
        return Api().LinkOrMergeEmailAccountAsync(address, password, _resolver);
    }

    /// Leaves the address with the first device's account, and the second device signed in.
    void SetUpTwoAccounts() {
        // The order decides the roles: the first device links while the address is free, so a
        // later Link() from the second one meets a conflict. A failed ASSERT_EQ leaves this helper
        // alone; the calling test goes on with _guest empty.
        _owner = Play("first");
        ASSERT_EQ(Await(Link()).Status, LinkOrMergeStatus::Linked);
        _guest = Play("second");
    }

    // The argument is evaluated first, so Link() has already replaced _resolver when the wait
    // begins. The request comes back unfinished, still waiting for a choice.
    Task<LinkOrMergeResult> RunIntoConflict(Task<LinkOrMergeResult> request) {
        EXPECT_TRUE(RunUntil([&] { return _resolver->Conflict.has_value(); }));
        return request;
    }

    // Answers through the current _resolver, which must be the one that was given to this request.
    LinkOrMergeResult Choose(const Task<LinkOrMergeResult>& request, AccountConflictChoice choice) {
        _resolver->Choice.TrySetResult(choice);
        return Await(request);
    }

    int Merges() const { return _server.Calls(Rpc::MergeAccount.Path); }

    Ref<WaitingResolver> _resolver;
    std::string _owner;
    std::string _guest;
};

TEST_F(LinkOrMergeTest, AFreeAddressIsLinkedAndRemembered) {
    Play();
    EXPECT_EQ(Await(Link()).Status, LinkOrMergeStatus::Linked);
    EXPECT_FALSE(_resolver->Conflict);
    EXPECT_EQ(CurrentAccount().Email, Address);

    // The cache is read after another Play, so the link has to outlast the session that made it.
    Play();
    EXPECT_EQ(Cache()->KnownProviders, Names{"Email"});
    EXPECT_EQ(Cache()->LinkedGroups, Names{"Email"});
}

TEST_F(LinkOrMergeTest, WithoutAPasswordTheMailedCodeAloneLinksTheAddress) {
    Play();
    EXPECT_EQ(Await(Link(Address, "")).Status, LinkOrMergeStatus::Linked);
    EXPECT_EQ(CurrentAccount().Email, Address);
    EXPECT_EQ(_server.Calls(Rpc::LinkEmailVerifyCode.Path), 1);
}

TEST_F(LinkOrMergeTest, NothingIsLinkedWithoutAResolverOrWithABadPassword) {
    Play();
    // With no resolver passed, the settings decide: an empty class name gives ResolverRequired,
    // and a name that cannot be loaded gives ResolverLoadFailed.
    const auto linkWithRegistered = [] { return Await(Api().LinkOrMergeEmailAccountAsync(Address, Password)); };
    Settings().AccountConflictResolverClass = "";
    EXPECT_EQ(linkWithRegistered().ErrorCode, LinkOrMergeErrorCode::ResolverRequired);
    Settings().AccountConflictResolverClass = "Forgotten";
    EXPECT_EQ(linkWithRegistered().ErrorCode, LinkOrMergeErrorCode::ResolverLoadFailed);
    EXPECT_TRUE(TakeError("LinkOrMerge aborted"));

    // The server's refusal reaches the caller, to be told to the player; it is no fault of the game's.
    const LinkOrMergeResult shortPassword = Await(Link(Address, "short"));
    EXPECT_EQ(shortPassword.ErrorCode, LinkOrMergeErrorCode::LinkFailed);
    EXPECT_TRUE(HasStatus(shortPassword.Error, RpcStatus::InvalidArgument));
    EXPECT_TRUE(WasLogged("A password needs at least 8 characters."));
    EXPECT_EQ(CurrentAccount().Email, "");

    // The setting still names "Forgotten", so registering an instance has to be enough. The
    // address is still free after the refusals above, which is why this call ends in Linked.
    AccountConflictResolverRegistry::Register(_resolver);
    EXPECT_EQ(linkWithRegistered().Status, LinkOrMergeStatus::Linked);
}

TEST_F(LinkOrMergeTest, KeepingTheCurrentAccountTakesOverTheOtherAfterOnePreview) {
    SetUpTwoAccounts();
    const auto request = RunIntoConflict(Link());
    // Refers into the object held by _resolver. Another Link() here would replace that object
    // while the reference is still in use.
    const AccountConflict& conflict = *_resolver->Conflict;
    EXPECT_EQ(conflict.Provider, "Email");
    EXPECT_EQ(conflict.Current.UserId, _guest);
    EXPECT_TRUE(conflict.Current.CreatedAt);
    // The other account's id is unknown until a preview is asked for. The single AuthenticateEmail
    // call counted below has to serve both previews and also the merge after the sessions have
    // expired.
    EXPECT_EQ(conflict.Incoming.UserId, "");
    EXPECT_EQ(Await(conflict.PreviewIncomingAsync()).UserId, _owner);
    EXPECT_TRUE(Await(conflict.PreviewIncomingAsync()).CreatedAt);
    EXPECT_EQ(Api().UserId(), _guest);

    // Both sessions run out while the player thinks.
    _server.ExpireSessions();
    const LinkOrMergeResult result = Choose(request, KeepCurrentAccount);
    EXPECT_EQ(result.Status, LinkOrMergeStatus::Merged);
    EXPECT_EQ(result.Choice, KeepCurrentAccount);
    // Keeping the current account changes no sign-in, so there is no new session to hand over.
    EXPECT_FALSE(result.Session);
    EXPECT_EQ(_server.Calls(Rpc::AuthenticateEmail.Path), 1);
    EXPECT_EQ(CurrentAccount().User->Id, _guest);
    EXPECT_EQ(CurrentAccount().Email, Address);
    EXPECT_EQ(Cache()->KnownProviders, Names{"Email"});
    // A preview belongs to an open request; once that has ended, asking for one throws.
    EXPECT_THROW(Await(conflict.PreviewIncomingAsync()), std::logic_error);
    EXPECT_FALSE(WasLogged(Password));
}

TEST_F(LinkOrMergeTest, SwitchingMovesThisDeviceToTheOtherAccountForGood) {
    SetUpTwoAccounts();
    // Subscribed after the setup, so the earlier sign-ins are not in the list. One entry, the
    // owner, means the switch was announced once.
    Names announced;
    Api().Events().OnAuthenticationCompleted.Subscribe(
        _listener.Get(), [&](const std::string& userId, bool) { announced.push_back(userId); });
    const LinkOrMergeResult result = Choose(RunIntoConflict(Link()), SwitchToIncomingAccount);
    EXPECT_EQ(result.Status, LinkOrMergeStatus::Merged);
    EXPECT_EQ(result.Choice, SwitchToIncomingAccount);
    EXPECT_EQ(result.Session.value().UserId, _owner);
    EXPECT_EQ(announced, Names{_owner});
    EXPECT_EQ(CurrentAccount().Devices.size(), 2u);

    RunSeconds(0.5f);
    // The same device has to come back as the owner. A switch known to the running session alone
    // would bring back the guest here.
    EXPECT_EQ(Play("second"), _owner);
    EXPECT_EQ(Cache()->KnownProviders, Names{"Email"});
}

TEST_F(LinkOrMergeTest, AbortingOrAWrongPasswordMergesNothing) {
    SetUpTwoAccounts();
    const auto aborted = RunIntoConflict(Link());
    Await(_resolver->Conflict->PreviewIncomingAsync());
    EXPECT_EQ(Choose(aborted, Abort).Status, LinkOrMergeStatus::Aborted);

    // The session of that preview must not stand in for the password now: the owner's password is asked for before
    // any question of which account to keep.
    const LinkOrMergeResult guessed = Await(Link(Address, "a wild guess"));
    EXPECT_EQ(guessed.ErrorCode, LinkOrMergeErrorCode::LinkFailed);
    EXPECT_TRUE(HasStatus(guessed.Error, RpcStatus::Unauthenticated));
    // Link() made a new resolver, so an empty Conflict says that this request was turned down
    // before the question was put.
    EXPECT_FALSE(_resolver->Conflict);
    EXPECT_EQ(Merges(), 0);
    EXPECT_EQ(Api().UserId(), _guest);
}

TEST_F(LinkOrMergeTest, ASecondRequestNeitherMergesNorRedirectsTheFirst) {
    // A third account takes this address first, so that the second request below is not simply the
    // linking of a free address.
    Play("third");
    Await(Link("grace@example.org"));
    SetUpTwoAccounts();
    const auto first = RunIntoConflict(Link());
    // Kept because the next Link() overwrites _resolver.
    const auto firstResolver = _resolver;
    EXPECT_EQ(Await(Link("grace@example.org")).ErrorCode, LinkOrMergeErrorCode::MergeInProgress);

    _resolver = firstResolver;
    // Although the second request is refused, it makes the first one's conflict stale: the preview
    // throws, and the choice ends in ConflictChanged without a merge.
    EXPECT_THROW(Await(_resolver->Conflict->PreviewIncomingAsync()), std::logic_error);
    EXPECT_EQ(Choose(first, SwitchToIncomingAccount).ErrorCode, LinkOrMergeErrorCode::ConflictChanged);
    EXPECT_TRUE(TakeError("Merge aborted"));
    EXPECT_EQ(Merges(), 0);
}

TEST_F(LinkOrMergeTest, AFailureAtOrAfterTheMergeSaysWhereTheSessionIs) {
    SetUpTwoAccounts();
    _tap->Answers[Rpc::MergeAccount.Path] = Tap::Refuse(RpcStatus::Internal);
    EXPECT_EQ(Choose(RunIntoConflict(Link()), SwitchToIncomingAccount).ErrorCode, LinkOrMergeErrorCode::MergeRpcFailed);
    EXPECT_TRUE(TakeError("scripted"));
    // A cancelled call comes out as an exception, unlike the Internal status above, which becomes
    // an error code. After both, the device is still the guest.
    _tap->Answers[Rpc::MergeAccount.Path] = Tap::Refuse(RpcStatus::Cancelled);
    EXPECT_THROW(Choose(RunIntoConflict(Link()), SwitchToIncomingAccount), OperationCancelled);
    EXPECT_EQ(Api().UserId(), _guest);

    _tap->Answers.clear();
    // This handler throws after the merge has gone through. The result therefore reports the
    // failed sign-in step but keeps the choice, and the user is already the owner.
    Api().Events().OnPostAuthentication.Subscribe(
        _listener.Get(), [](auto&&...) -> Task<> { throw std::runtime_error("module broke"); });
    const LinkOrMergeResult result = Choose(RunIntoConflict(Link()), SwitchToIncomingAccount);
    EXPECT_TRUE(TakeError("module broke"));
    EXPECT_EQ(result.ErrorCode, LinkOrMergeErrorCode::PostMergeAuthFailed);
    EXPECT_EQ(result.Choice, SwitchToIncomingAccount);
    EXPECT_EQ(Api().UserId(), _owner);
}

TEST_F(LinkOrMergeTest, APlatformConflictIsMergedWithAFreshCode) {
    _owner = Play("first");
    _resolver = MakeRef<WaitingResolver>();
    EXPECT_EQ(Await(Api().LinkOrMergePlatformAccountAsync(_resolver)).Status, LinkOrMergeStatus::Linked);

    // The platform player is not changed between the devices, so the second one meets the account
    // linked by the first.
    Play("second");
    _resolver = MakeRef<WaitingResolver>();
    const auto request = RunIntoConflict(Api().LinkOrMergePlatformAccountAsync(_resolver));
    EXPECT_EQ(Choose(request, SwitchToIncomingAccount).Status, LinkOrMergeStatus::Merged);
    EXPECT_EQ(Api().UserId(), _owner);
    EXPECT_EQ(_games->CodesGiven, 2);
    EXPECT_EQ(Cache()->KnownProviders, Names{"GooglePlayGames"});
}

TEST_F(LinkOrMergeTest, ADeletedAccountIsGone) {
    // Before the game has signed in, the account cannot be asked for, as from a server that cannot be reached.
    try {
        CurrentAccount();
        // Without this line, a read that succeeds would pass unnoticed, since the catch block
        // would be skipped.
        ADD_FAILURE() << "an account was read without a session";
    } catch (const RpcError& error) {
        EXPECT_EQ(error.Status(), RpcStatus::Unavailable);
    }
    const std::string userId = Play();
    EXPECT_TRUE(Await(Service<AccountService>().DeleteCurrentAccountAsync()).Success);
    Await(Api().LogoutAsync());
    // The device signs in as before but gets another id, so its tie to the deleted account is
    // gone.
    EXPECT_NE(Play(), userId);
}

} // namespace
} // namespace Corvel::Backend
