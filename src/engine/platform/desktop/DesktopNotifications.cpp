/*
 * Posts notices through libnotify and routes the clicks on them back to the caller. Show and
 * ShowAndWait both pass through EnsureStarted, which tries the service once after Enable and
 * remembers the answer in one process-wide state. Show keeps each notification with its callback
 * in a map by id, and the click arrives only while GLib's main context is run elsewhere;
 * ShowAndWait keeps nothing in the map and runs that context itself until it has an outcome.
 */
#include "engine/platform/desktop/DesktopNotifications.h"

#include "engine/platform/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

#include <fmt/format.h>
#include <libnotify/notify.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace Corvel {
namespace {

constexpr const char* DesktopEntry = "com.quorvin.corvel";
/// The action that a click on the notice's body takes.
constexpr const char* DefaultAction = "default";

// The address of this object goes to libnotify as the action's data, so it must live as long as
// the notification can call back. Show reuses the object for a repeated id, and Reset drops the
// notification before freeing it.
struct Shown {
    NotifyNotification* Notification = nullptr;
    std::function<void()> OnClicked;
};

struct State {
    bool IsEnabled = false;
    // Set at the first attempt after Enable, so that a failure is remembered too and not tried
    // again at every notice.
    bool IsTried = false;
    bool IsAvailable = false;
    std::map<int, std::unique_ptr<Shown>> Shown;
};

State& Current() {
    static State state;
    return state;
}

// Drops this side's reference and leaves the notice on the screen; the null afterwards lets a
// second call do nothing.
void Forget(Shown& shown) {
    if (shown.Notification != nullptr) {
        g_object_unref(shown.Notification);
        shown.Notification = nullptr;
    }
}

void Reset() {
    for (auto& [id, shown] : Current().Shown) {
        Forget(*shown);
    }
    Current().Shown.clear();
}

bool HasSessionBus() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0') {
        return true;
    }
    // Without an address in the environment, an entry named bus in the runtime directory counts,
    // for example /run/user/1000/bus; the error code keeps a failed lookup from throwing.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// Without a bus libnotify would start one through X11, which outlives the game; so it is asked only when one is there.
bool EnsureStarted() {
    State& state = Current();
    // A call before Enable returns here without using up the one attempt.
    if (state.IsTried || !state.IsEnabled) {
        return state.IsAvailable;
    }
    state.IsTried = true;
    if (!HasSessionBus() || !notify_init(Application::Name)) {
        return false;
    }
    char* name = nullptr;
    if (!notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
        Log::Info("Nobody serves desktop notifications on the session bus; the game shows none");
        return false;
    }
    Log::Info(fmt::format("Desktop notifications go to {}", name));
    g_free(name);
    state.IsAvailable = true;
    return true;
}

void OnClicked(NotifyNotification*, char*, gpointer data) {
    const auto* shown = static_cast<Shown*>(data);
    if (shown->OnClicked) {
        shown->OnClicked();
    }
}

NotifyNotification* Make(const DesktopNotifications::Notice& notice) {
    NotifyNotification* notification =
        notify_notification_new(notice.Title.c_str(), notice.Text.c_str(), DesktopNotifications::IconName().c_str());
    notify_notification_set_app_name(notification, Application::Name);
    notify_notification_set_hint(notification, "desktop-entry", g_variant_new_string(DesktopEntry));
    notify_notification_set_urgency(notification, NOTIFY_URGENCY_NORMAL);
    return notification;
}

bool ShowNow(NotifyNotification* notification) {
    GError* error = nullptr;
    if (notify_notification_show(notification, &error)) {
        return true;
    }
    Log::Warning(fmt::format("A desktop notification could not be shown: {}", error ? error->message : "unknown"));
    g_clear_error(&error);
    return false;
}

} // namespace

void DesktopNotifications::Enable() {
    Current().IsEnabled = true;
}

bool DesktopNotifications::IsAvailable() {
    return EnsureStarted();
}

std::string DesktopNotifications::IconName() {
    // An installed game's icon is in the theme; a build tree's is only a file.
    return Paths::IsInstalled() ? std::string(DesktopEntry) : Paths::Built("icons/window.png").string();
}

void DesktopNotifications::Show(const Notice& notice, std::function<void()> onClicked) {
    if (!EnsureStarted()) {
        return;
    }
    auto& slot = Current().Shown[notice.Id];
    if (!slot) {
        Engine::AtShutdown(Reset);
        slot = std::make_unique<Shown>();
    }
    // The old notification is released before the callback is replaced, since its action carries
    // the address of this same slot.
    Forget(*slot);
    slot->OnClicked = std::move(onClicked);
    slot->Notification = Make(notice);
    notify_notification_add_action(slot->Notification, DefaultAction, "Open", OnClicked, slot.get(), nullptr);
    ShowNow(slot->Notification);
}

void DesktopNotifications::CloseAll() {
    // Asks the flag and not EnsureStarted, so that closing never starts libnotify.
    if (!Current().IsAvailable) {
        return;
    }
    for (auto& [id, shown] : Current().Shown) {
        if (shown->Notification != nullptr) {
            notify_notification_close(shown->Notification, nullptr);
        }
    }
    Reset();
}

bool DesktopNotifications::ShowAndWait(const Notice& notice, std::chrono::seconds patience) {
    if (!EnsureStarted()) {
        return false;
    }
    // Written by the callbacks below, which run inside the loop's own iterations on this thread,
    // so plain flags do.
    struct Outcome {
        bool IsClicked = false;
        bool IsOver = false;
        bool IsTimedOut = false;
    } outcome;
    NotifyNotification* notification = Make(notice);
    // Left open, the notice stays in the desktop's list, where a click still reaches this process.
    notify_notification_set_timeout(notification, NOTIFY_EXPIRES_DEFAULT);
    notify_notification_add_action(
        notification, DefaultAction, "Open",
        [](NotifyNotification*, char*, gpointer data) {
            auto* seen = static_cast<Outcome*>(data);
            seen->IsClicked = true;
            seen->IsOver = true;
        },
        &outcome, nullptr);
    g_signal_connect(
        notification, "closed",
        G_CALLBACK(+[](NotifyNotification*, gpointer data) { static_cast<Outcome*>(data)->IsOver = true; }), &outcome);
    if (ShowNow(notification)) {
        const guint timer = g_timeout_add_seconds(
            static_cast<guint>(patience.count()),
            [](gpointer data) {
                auto* seen = static_cast<Outcome*>(data);
                seen->IsOver = true;
                seen->IsTimedOut = true;
                return G_SOURCE_REMOVE;
            },
            &outcome);
        // Each round blocks until a source is ready; the timer is one, so the loop ends even if
        // the player does nothing.
        while (!outcome.IsOver) {
            g_main_context_iteration(nullptr, TRUE);
        }
        // A timer that fired has removed itself through G_SOURCE_REMOVE, and removing its id again
        // would make GLib complain.
        if (!outcome.IsTimedOut) {
            g_source_remove(timer);
        }
    }
    g_object_unref(notification);
    return outcome.IsClicked;
}

} // namespace Corvel
