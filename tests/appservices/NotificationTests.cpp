/*
 * Runs the notification services against a fake system and checks permission prompts, scheduled
 * reminders and push messages from end to end. A test prepares the stored preferences and game
 * count, calls Launch to build a fresh set of services, then changes the fake's status or delivers
 * a message and reads back what the fake recorded. The fake, the preferences and the counters
 * outlast a Launch while the services do not, so a second Launch shows what survives a restart.
 * Tests that set the platform to null use the desktop's own one instead, and the last test checks
 * only the text of the timer units.
 */
#include "app/scenes/ServiceHost.h"
#include "appservices/TrackedEvents.h"
#include "appservices/notifications/FCMService.h"
#include "appservices/notifications/JoinRoomNotificationHandler.h"
#include "appservices/notifications/LocalNotificationConfig.h"
#include "appservices/notifications/LocalNotificationManager.h"
#include "appservices/notifications/NotificationPermissionService.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "appservices/notifications/ReminderTimers.h"
#include "backend/services/push/IPushMessaging.h"
#include "core/storage/VandorStorage.h"
#include "core/time/DebugTimeController.h"
#include "core/time/TimeProvider.h"
#include "core/time/TimeSettings.h"
#include "engine/async/Waits.h"
#include "engine/data/Preferences.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/runtime/Application.h"
#include "features/FeatureTest.h"
#include "sdk/tracking/AnalyticsStorageHelper.h"
#include "support/Finger.h"

namespace Corvel {
namespace {

/// A system whose prompt waits for the test to answer it.
class PromptingPlatform final : public INotificationPlatform {
public:
    class Request final : public INotificationPermissionRequest {
    public:
        explicit Request(PromptingPlatform& platform) : _platform(platform) {}
        // Reads the platform's current status instead of a copy, so changing the status later
        // answers a request that is already open.
        OsNotificationPermission Status() const override { return _platform.Status; }

    private:
        // Held by reference, so the platform has to outlive each request it hands out.
        PromptingPlatform& _platform;
    };

    OsNotificationPermission PermissionStatus() const override { return Status; }
    // Leaves the status at RequestPending, which keeps the prompt open until a test sets another
    // status. The count lets tests prove that no second prompt was opened.
    std::shared_ptr<INotificationPermissionRequest> RequestPermission() override {
        ++Prompts;
        Status = OsNotificationPermission::RequestPending;
        return std::make_shared<Request>(*this);
    }
    void RegisterChannel(const NotificationChannel& channel) override { Channels.push_back(channel); }
    void Schedule(const ScheduledNotification& notification) override { Scheduled.push_back(notification); }
    // Empties the list as a real cancel would but keeps counting, so a test can tell "cancelled
    // and nothing scheduled" from "never touched".
    void CancelAll() override {
        Scheduled.clear();
        ++Cancels;
    }
    std::optional<int> OpeningNotificationId() const override { return OpeningId; }
    // Records the notification and drops the callback, so nothing shown through this platform ever
    // reports a click.
    void Show(const ShownNotification& notification, std::function<void()>) override { Shown.push_back(notification); }

    std::vector<int> ScheduledIds() const {
        std::vector<int> ids;
        for (const ScheduledNotification& notification : Scheduled) {
            ids.push_back(notification.Id);
        }
        return ids;
    }

    OsNotificationPermission Status = OsNotificationPermission::NotRequested;
    int Prompts = 0;
    int Cancels = 0;
    std::optional<int> OpeningId;
    std::vector<NotificationChannel> Channels;
    std::vector<ScheduledNotification> Scheduled;
    std::vector<ShownNotification> Shown;
};

// The fixture that plays the part of the device: it holds the fake system and rebuilds the
// services on request. No service exists until a test calls Launch, which leaves room to set up
// the stored state first.
class NotificationTest : public FeatureTest {
protected:
    NotificationTest() {
        VandorStorage::Initialize();
        NotificationPlatform::Set(_platform);
    }

    // The platform is set globally, so it is unset here to keep this test's fake out of the next
    // test.
    ~NotificationTest() override { NotificationPlatform::Set(nullptr); }

    /// Calling it again is the next launch.
    void Launch() {
        // The previous launch's services go at once, before the new ones are made, so that two
        // sets never run side by side. On the first call the handle is still empty.
        DestroyImmediate(_services);
        // Created inactive so that every service is assigned before SetActive below brings the
        // node to life. The services use each other, so none should start while the set is
        // incomplete.
        _services = Scenes::Active().Root().CreateChild("Services", /*active=*/false);
        ServiceHost host(*_services, ServiceControllerIds::ProjectMain, ServiceLayers::Scene);
        host.Assign(MakeRef<DebugTimeController>());
        host.Assign(MakeRef<TimeProvider>(TimeSettings::Load().Providers));
        host.Assign(MakeRef<NotificationPermissionService>());
        host.Assign(MakeRef<FCMService>());
        host.Assign(MakeRef<LocalNotificationManager>());
        _services->SetActive(true);
        RunFrames();
    }

    // Adds to the fixture's own count and to the analytics counter together, so the two stay in
    // step. The count is added, not set: PlayGames(2) followed by PlayGames(1) gives 3.
    void PlayGames(int count) {
        _gamesPlayed += count;
        Sdk::AnalyticsStorageHelper::Increment(Sdk::AnalyticsCounter::Games, count);
    }

    template <class T>
    static T& The() {
        // Dereferences the lookup directly, so it may be used only after Launch has registered the
        // service.
        return *ServiceController::Get<T>();
    }

    static NotificationPermissionService& Permission() { return The<NotificationPermissionService>(); }
    static FCMService& Push() { return The<FCMService>(); }
    static LocalNotificationManager& Reminders() { return The<LocalNotificationManager>(); }

    // Sets the system's status and then runs two frames, because the waiting request is noticed in
    // the frame loop and not at the moment of the change.
    void Answer(OsNotificationPermission status) {
        _platform->Status = status;
        RunFrames(2);
    }

    // Shared with the global platform slot and kept across launches, so reminders and channels
    // from an earlier launch are still there in the next one, as on a device.
    std::shared_ptr<PromptingPlatform> _platform = std::make_shared<PromptingPlatform>();
    TrackedEvents _tracked;
    Handle<Node> _services;
};

TEST_F(NotificationTest, OnePromptAtATimeAndItsAnswerIsKept) {
    Launch();
    int granted = 0;
    int completed = 0;
    Permission().TryRequestAuthorization([&] { ++granted; }, [&] { ++completed; });
    // Asked while the first prompt is open, this request completes at once without a grant and
    // without a second prompt. The different step sizes tell the callers apart: completed is 10
    // here, then 11 once the first request is answered, while granted goes from 0 to 1.
    Permission().TryRequestAuthorization([&] { granted += 10; }, [&] { completed += 10; });
    EXPECT_EQ(_platform->Prompts, 1);
    EXPECT_EQ(completed, 10);
    EXPECT_TRUE(TrackedEvents::Contains("show name=\"notification_perm_request\""));

    Answer(OsNotificationPermission::Allowed);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(completed, 11);
    EXPECT_TRUE(Permission().HasAuthorization());
    EXPECT_EQ(Preferences::GetInt(NotificationPermissionService::NotificationAuthorizationKey), 1);
    // The state is kept in Preferences alone; no key containing this name may show up in
    // VandorStorage's list of saved keys.
    EXPECT_EQ(Preferences::GetString("VandorStorage.SavedKeys").find("Local_Notification"), std::string::npos);
    EXPECT_TRUE(TrackedEvents::Contains("notification_perm_accepted"));

    // Granted is never prompted again.
    Permission().TryRequestAuthorization([&] { granted += 100; }, [&] { completed += 100; });
    EXPECT_EQ(_platform->Prompts, 1);
    // With permission already held, both callbacks run inside the call, with no frame in between:
    // 1 + 100 = 101 and 11 + 100 = 111.
    EXPECT_EQ(granted, 101);
    EXPECT_EQ(completed, 111);
}

TEST_F(NotificationTest, ARefusalIsNeverAskedAgainButTheSettingsCanUndoIt) {
    Launch();
    Permission().TryRequestAuthorization({}, {});
    Answer(OsNotificationPermission::DeniedDontAskAgain);
    EXPECT_EQ(Permission().AuthorizationState(), NotificationAuthorizationState::Denied);
    EXPECT_TRUE(TrackedEvents::Contains("notification_perm_denied"));

    int completed = 0;
    // After a refusal the request still completes, so a caller waiting on it is not left hanging,
    // but the prompt count stays at 1.
    Permission().TryRequestAuthorization({}, [&] { ++completed; });
    EXPECT_EQ(_platform->Prompts, 1);
    EXPECT_EQ(completed, 1);

    int grantedEvents = 0;
    Permission().OnAuthorizationGranted.Subscribe([&] { ++grantedEvents; });
    // The earlier prompt left events of its own; they are cleared so that the check below proves
    // that a grant made in the settings tracks nothing.
    TrackedEvents::Lines().clear();
    _platform->Status = OsNotificationPermission::Allowed;
    // Losing and regaining focus is the player's return from the system settings. No frame is run
    // afterwards, so the service has to read the new status while it handles the focus change.
    Application::SetFocused(false);
    Application::SetFocused(true);
    EXPECT_TRUE(Permission().HasAuthorization());
    EXPECT_EQ(grantedEvents, 1);
    EXPECT_TRUE(TrackedEvents::Lines().empty());

    // The state lasts to the next launch, where a system that says nothing changes nothing.
    _platform->Status = OsNotificationPermission::NotRequested;
    Launch();
    EXPECT_TRUE(Permission().HasAuthorization());
}

TEST_F(NotificationTest, OnlyTheLatestDelayedRequestPrompts) {
    Launch();
    Permission().TryRequestAuthorizationDelayed(1.5f, {}).Forget();
    RunSeconds(1.f);
    // Replaces the first request. That one would have been due at 1.5 seconds; this one, made at
    // 1.0, is due at 2.5. There is still no prompt at 2.4 and exactly one at 2.6, so the first
    // never fired.
    Permission().TryRequestAuthorizationDelayed(1.5f, {}).Forget();
    RunSeconds(1.4f);
    EXPECT_EQ(_platform->Prompts, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(_platform->Prompts, 1);
}

TEST_F(NotificationTest, ADisposedServiceCallsNeitherCallback) {
    Launch();
    Permission().Dispose();
    bool called = false;
    Permission().TryRequestAuthorization([&] { called = true; }, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(_platform->Prompts, 0);
}

TEST_F(NotificationTest, RemindersAreScheduledAfterEnoughGamesWithPermission) {
    // Stored before Launch, as if granted in an earlier session. The fake's status stays at
    // NotRequested, so the permission can come only from this value.
    Preferences::SetInt(NotificationPermissionService::NotificationAuthorizationKey, 1);
    PlayGames(2);
    Launch();
    // With 2 games the old reminders are cancelled and the channels registered, yet nothing is
    // scheduled. The third game below makes the difference at the next launch.
    EXPECT_EQ(_platform->Cancels, 1);
    EXPECT_TRUE(_platform->Scheduled.empty());
    ASSERT_EQ(_platform->Channels.size(), 2u);

    PlayGames(1);
    Launch();
    EXPECT_EQ(_platform->ScheduledIds(), (std::vector<int>{200, 201, 202, 203, 204, 205, 206, 207, 208, 209}));
    // Index 3 carries id 203, since the ids run on from 200. The reference points into the fake's
    // list and is valid only until the next launch changes it.
    const ScheduledNotification& fourth = _platform->Scheduled[3];
    EXPECT_EQ(fourth.Title, "Your paint is drying!");
    EXPECT_EQ(fourth.ChannelId, "channel_id");
    // 1140 minutes is 19 hours after the launch. The tolerance of one minute covers the time that
    // passes between scheduling and this check.
    EXPECT_NEAR((fourth.FireTime - DateTime::Now()).TotalMinutes(), 1140, 1);
}

TEST_F(NotificationTest, OnlyIndicesInAllThreeListsAreScheduled) {
    Preferences::SetInt(NotificationPermissionService::NotificationAuthorizationKey, 1);
    PlayGames(3);
    LocalNotificationConfig config;
    // resize fills only the slots it adds, so index 0 has to be set separately. Twelve titles
    // still give ten reminders, 200 to 209: indices 10 and 11 have a title but are left out.
    config.Titles.resize(12, "Untranslated/term");
    config.Titles[0] = "Untranslated/term";
    Features().LocalNotification.Initialize(config);
    Launch();
    EXPECT_EQ(_platform->Scheduled.size(), 10u);
    EXPECT_EQ(_platform->Scheduled.front().Title, "Untranslated/term");
    EXPECT_EQ(_platform->Scheduled.back().Id, 209);
}

TEST_F(NotificationTest, OpeningFromAReminderIsTracked) {
    // Set before Launch, because the opening notification belongs to the start of the game.
    _platform->OpeningId = 203;
    Launch();
    EXPECT_EQ(Reminders().AppWasOpenFromNotification(), "203");
    EXPECT_TRUE(TrackedEvents::Contains("push_notification_opened notification_type=\"LocalNotification\""));
    EXPECT_TRUE(TrackedEvents::Contains("name=\"notification_203\""));
}

TEST_F(NotificationTest, AReminderClickedWhileTheGameRunsIsTrackedAsAnOpening) {
    NotificationPlatform::Set(nullptr);
    Launch();
    EXPECT_FALSE(Reminders().AppWasOpenFromNotification());
    EXPECT_FALSE(TrackedEvents::Contains("name=\"notification_205\""));

    // What the second start that the click made hands to this game.
    LaunchIntent::Arrive({.Action = std::string(DesktopNotificationPlatform::OpenedAction),
                          .Extras = {{std::string(DesktopNotificationPlatform::OpenedIdExtra), "205"}}});
    EXPECT_EQ(Reminders().AppWasOpenFromNotification(), "205");
    EXPECT_TRUE(TrackedEvents::Contains("push_notification_opened notification_type=\"LocalNotification\""));
    EXPECT_TRUE(TrackedEvents::Contains("name=\"notification_205\""));
    // The intent is reached through static calls and does not belong to the fixture, so the test
    // empties it again itself.
    LaunchIntent::SetArguments({});
}

// Runs one table through the rule for prompting: the stored state must be 0, neither granted (1)
// nor denied (-1), and at least 3 games must have been played. When no prompt is due the
// continuation runs immediately; otherwise it waits for the answer.
TEST_F(NotificationTest, TheContinuationRunsAfterAPromptOnlyWhenOneIsDue) {
    struct Case {
        const char* Name;
        int Stored;
        int Games;
        bool Prompts;
    };
    for (const Case& each : {Case{"granted", 1, 5, false}, Case{"denied", -1, 5, false}, Case{"too early", 0, 2, false},
                             Case{"due", 0, 3, true}}) {
        SCOPED_TRACE(each.Name);
        Preferences::SetInt(NotificationPermissionService::NotificationAuthorizationKey, each.Stored);
        // Moves the counter to the wanted total by adding the difference, which may be negative.
        // After the first case leaves 5, the later ones add 0, -3 and 1 to reach 5, 2 and 3.
        Sdk::AnalyticsStorageHelper::Increment(Sdk::AnalyticsCounter::Games,
                                               each.Games - Sdk::AnalyticsStorageHelper::GetGameCount());
        // The fake is shared by all the cases, so its count and status are put back before each
        // launch.
        _platform->Prompts = 0;
        _platform->Status = OsNotificationPermission::NotRequested;
        Launch();
        bool continued = false;
        Reminders().RunAfterAuthorizationPromptIfNeeded([&] { continued = true; });
        EXPECT_EQ(_platform->Prompts, each.Prompts ? 1 : 0);
        EXPECT_EQ(continued, !each.Prompts);
        if (each.Prompts) {
            _gamesPlayed = 3;
            Answer(OsNotificationPermission::Allowed);
            EXPECT_TRUE(continued);
            // The grant also schedules the reminders, with no further launch needed.
            EXPECT_EQ(_platform->Scheduled.size(), 10u);
        }
    }
}

// Builds a message as the push backend delivers it. The opened flag is what separates a tap, which
// is kept and tracked, from a message that arrives while the game is in use.
Backend::FcmMessage Message(std::string id, bool opened, std::map<std::string, std::string> data) {
    return {.MessageId = std::move(id), .NotificationOpened = opened, .Data = std::move(data)};
}

TEST_F(NotificationTest, TappedMessagesWaitByActionAndTheLatestWins) {
    Launch();
    std::vector<std::string> announced;
    Push().OnPushReceived.Subscribe([&](const PushMessage& message) { announced.push_back(message.Action); });
    Push().OnMessageReceived(Message("1", true, {{"action", "join_party"}, {"room_id", "first"}}));
    Push().OnMessageReceived(Message("", true, {{"action", "join_party"}, {"room_id", "second"}}));
    // Without an action there is nothing to file the message under: it is not announced, so the
    // list below holds two entries and not three.
    Push().OnMessageReceived(Message("3", true, {{"room_id", "none"}}));

    PushMessage pending;
    ASSERT_TRUE(Push().TryPeekPending("join_party", pending));
    std::string room;
    EXPECT_TRUE(pending.TryGetValue("room_id", room));
    EXPECT_EQ(room, "second");
    EXPECT_EQ(announced, (std::vector<std::string>{"join_party", "join_party"}));
    EXPECT_TRUE(TrackedEvents::Contains("push_notification_opened notification_type=\"join_party\""));

    Push().ConsumePending("join_party");
    // The first message does not come back once the second is consumed, so an action holds one
    // pending message and not a queue.
    EXPECT_FALSE(Push().TryPeekPending("join_party", pending));
}

TEST_F(NotificationTest, AForegroundMessageIsAnnouncedButNotKept) {
    Launch();
    std::vector<std::string> foreground;
    Push().OnForegroundPushReceived.Subscribe(
        [&](const PushMessage& message) { foreground.push_back(message.Action); });
    Push().OnMessageReceived(Message("7", false, {{"action", "friend_request_received"}}));
    PushMessage pending;
    EXPECT_FALSE(Push().TryPeekPending("friend_request_received", pending));
    EXPECT_EQ(foreground, (std::vector<std::string>{"friend_request_received"}));
    EXPECT_FALSE(TrackedEvents::Contains("push_notification_opened"));
}

TEST_F(NotificationTest, PushStartsOnlyOnceThePlayerAllowsNotifications) {
    Launch();
    EXPECT_FALSE(Push().IsInitStarted());
    _platform->Status = OsNotificationPermission::Allowed;
    Application::SetFocused(false);
    Application::SetFocused(true);
    // Checked straight after the focus change: the grant starts push within the same call, without
    // a new launch.
    EXPECT_TRUE(Push().IsInitStarted());
    // Searches all the channels because the reminders register theirs on the same platform and the
    // order does not matter.
    EXPECT_TRUE(std::ranges::any_of(_platform->Channels, [](const auto& channel) {
        return channel.Id == "corvel_fcm_high" && channel.Importance == 4 && channel.LockScreenVisibility == 0;
    }));
}

/// A handler whose readiness and answer the test sets.
class TestHandler final : public PushNotificationHandler {
public:
    std::string_view Action() const override { return "test_action"; }
    bool IsReadyToResolve() const override { return Ready; }
    // Notes the value before it waits, so Resolved shows that work began even while it is
    // unfinished. The task then stays suspended until Answer is set: "fail" throws, "true" reports
    // the message as handled, and anything else reports that it was not.
    Task<bool> Resolve(PushMessage message, CancellationToken token) override {
        std::string value;
        message.TryGetValue("n", value);
        Resolved.push_back(value);
        co_await Wait::Until([this] { return Answer.has_value(); }, token);
        if (*Answer == "fail") {
            throw std::runtime_error("it failed");
        }
        co_return *Answer == "true";
    }

    bool Ready = false;
    // Stays set once used, so a later message is answered without waiting until the test changes
    // it.
    std::optional<std::string> Answer;
    std::vector<std::string> Resolved;
};

TEST_F(NotificationTest, AHandlerActsWhenReadyAndForgetsWhatWasPendingThen) {
    Launch();
    Push().OnMessageReceived(Message("", true, {{"action", "test_action"}, {"n", "early"}}));
    const auto handler = MakeRef<TestHandler>();
    // The handler is not assigned to a host, so the test initializes it here and disposes of it at
    // the end. The message arrived before the handler existed and must still reach it.
    handler->OnServiceInitialize();
    RunFrames(3);
    EXPECT_TRUE(handler->Resolved.empty());

    handler->Ready = true;
    RunFrames(2);
    EXPECT_EQ(handler->Resolved, (std::vector<std::string>{"early"}));
    Push().OnMessageReceived(Message("", true, {{"action", "test_action"}, {"n", "later"}}));
    handler->Answer = "true";
    RunFrames(2);
    // The later message came while the first was being resolved: it is never acted on.
    EXPECT_EQ(handler->Resolved, (std::vector<std::string>{"early"}));
    PushMessage pending;
    EXPECT_FALSE(Push().TryPeekPending("test_action", pending));
    EXPECT_FALSE(handler->IsResolving());

    // Set before the third message arrives, so that its Resolve throws without waiting. The
    // failure is logged, the message stays pending and the handler is free again.
    handler->Answer = "fail";
    Push().OnMessageReceived(Message("", true, {{"action", "test_action"}, {"n", "third"}}));
    RunFrames(2);
    TakeError("it failed");
    EXPECT_TRUE(Push().TryPeekPending("test_action", pending));
    EXPECT_FALSE(handler->IsResolving());
    handler->Dispose();
}

TEST_F(NotificationTest, AnInvitationWithoutARoomIsDropped) {
    Launch();
    const auto handler = MakeRef<JoinRoomNotificationHandler>();
    // Returning true reports the message as dealt with. An invitation that can never lead to a
    // room is thus dropped with an error and not kept for another attempt.
    EXPECT_TRUE(Await(handler->Resolve(PushMessage("join_party", {{"action", "join_party"}}), {})));
    EXPECT_TRUE(TakeError("join_party action received but room_id is missing or empty"));
}

TEST_F(NotificationTest, TheDesktopAsksInTheGamesOwnDialogOnceAndKeepsTheAnswer) {
    NotificationPlatform::Set(nullptr);
    Launch();
    int granted = 0;
    int completed = 0;
    Permission().TryRequestAuthorization([&] { ++granted; }, [&] { ++completed; });
    RunFrames(2);
    EXPECT_EQ(completed, 0) << "the dialog waits for the player";
    ASSERT_TRUE(Finger::Tap("Dialog/Canvas/Panel/Row/Allow"));
    RunFrames(2);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Permission().HasAuthorization());
    EXPECT_EQ(NotificationPlatform::Get().PermissionStatus(), OsNotificationPermission::Allowed);

    // The answer is the desktop's own and lasts, so no second dialog opens.
    Preferences::DeleteKey(NotificationPermissionService::NotificationAuthorizationKey);
    // The stored state was just deleted, so after this launch the permission can come only from
    // the answer the desktop platform kept.
    Launch();
    EXPECT_TRUE(Permission().HasAuthorization());
    Permission().TryRequestAuthorization({}, {});
    RunFrames(2);
    // The tap fails because no Allow button is there to be hit, which proves that no dialog
    // opened.
    EXPECT_FALSE(Finger::Tap("Dialog/Canvas/Panel/Row/Allow"));
}

TEST_F(NotificationTest, DecliningInTheDesktopsDialogIsKept) {
    NotificationPlatform::Set(nullptr);
    Launch();
    Permission().TryRequestAuthorization({}, {});
    RunFrames(2);
    ASSERT_TRUE(Finger::Tap("Dialog/Canvas/Panel/Row/Deny"));
    RunFrames(2);
    EXPECT_EQ(Permission().AuthorizationState(), NotificationAuthorizationState::Denied);
    // The dialog yields the plain Denied status, and the service treats it as a refusal just like
    // DeniedDontAskAgain.
    EXPECT_EQ(NotificationPlatform::Get().PermissionStatus(), OsNotificationPermission::Denied);
}

TEST(ReminderTimers, AReminderIsATimerInUniversalTimeAndAServiceThatShowsItsTextsAsTheyAre) {
    // The texts hold what a unit file would otherwise interpret: a percent sign, quotes, a
    // backslash and a line break.
    const ScheduledNotification reminder{.Id = 203, .Title = "100% \"yours\"", .Text = "Come back\\now\nplease"};
    const auto fireTime = std::chrono::sys_days(std::chrono::year(2027) / 1 / 4) + std::chrono::hours(13) +
                          std::chrono::minutes(5) + std::chrono::milliseconds(700);
    // The program's path contains a space on purpose, to show where quoting is needed: ExecStart
    // splits its line into words, while ConditionPathExists takes the rest of the line as one
    // path.
    const auto units = ReminderTimers::Describe(reminder, fireTime, "/opt/corvel games/bin/corvel");
    EXPECT_TRUE(units.Name.starts_with("corvel-reminder-"));
    EXPECT_TRUE(units.Name.ends_with("-203"));
    // The 700 milliseconds are cut off, not rounded up to 13:05:01. The zone is written out so
    // that the machine's local time does not shift the reminder.
    EXPECT_NE(units.Timer.find("OnCalendar=2027-01-04 13:05:00 UTC\n"), std::string::npos) << units.Timer;
    // Lets a reminder that fell due while the timer was inactive, such as with the machine off,
    // run once the timer is active again.
    EXPECT_NE(units.Timer.find("Persistent=true"), std::string::npos);
    EXPECT_NE(units.Service.find("ConditionPathExists=/opt/corvel games/bin/corvel\n"), std::string::npos);
    // The percent sign is doubled because a single one starts a specifier in a unit file. Quotes
    // and backslashes each gain a backslash, and the line break becomes a backslash and an n, so
    // the command stays on one line and the title and text arrive as one argument each.
    EXPECT_NE(units.Service.find("ExecStart=\"/opt/corvel games/bin/corvel\" --show-reminder 203 "
                                 "\"100%% \\\"yours\\\"\" \"Come back\\\\now\\nplease\"\n"),
              std::string::npos)
        << units.Service;
}

} // namespace
} // namespace Corvel
