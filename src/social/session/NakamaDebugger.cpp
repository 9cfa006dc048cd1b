/*
 * Draws the debug menu's rows for the backend session and keeps them current. The rows are given
 * functions instead of finished texts, and these read the session, the local links or
 * _serverAccountText when called. RefreshServerAccountAsync fills that last text on demand.
 * Availability changes and sign-in results trigger a redraw, while the environment buttons and the
 * server account refresh ask for one themselves.
 */
#include "social/session/NakamaDebugger.h"

#include "backend/identity/account/AccountService.h"
#include "cloudsave/account/NakamaAccountManager.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Clipboard.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "social/friends/FriendsService.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

#include <string>

namespace Corvel {
namespace {

using Backend::NakamaEnvironment;

std::string OrDash(const std::string& text) {
    return text.empty() ? "-" : text;
}

std::string Describe(const Backend::Account& account) {
    // An account without a user record falls back on a default User, so the text can still be
    // built.
    const Backend::User user = account.User.value_or(Backend::User());
    return fmt::format("Google: {}  Apple: {}  Email: {}  Devices: {}", OrDash(user.GoogleId), OrDash(user.AppleId),
                       OrDash(account.Email), account.Devices.size());
}

// Lists the providers in the same order as Describe, so a link known to only one side is easy to
// spot in the two rows.
std::string DescribeLocalLinks() {
    const auto mark = [](ELoginType type) { return PlatformLinkState::IsLinked(type) ? "linked" : "-"; };
    return fmt::format("Google: {}  Apple: {}  Email: {}", mark(ELoginType::Google), mark(ELoginType::Apple),
                       mark(ELoginType::Email));
}

void AddFriendFromClipboard() {
    // Catches text made only of spaces too, which Trim would otherwise turn into an empty friend
    // id.
    if (Strings::IsBlank(Clipboard::Text())) {
        VandorLogger::LogWarning("[NakamaDebugger] Clipboard is empty", LogCategory::Nakama);
        return;
    }
    const auto friends = ServiceController::TryGet<FriendsService>();
    if (!friends) {
        VandorLogger::LogWarning("[NakamaDebugger] FriendsService not registered", LogCategory::Nakama);
        return;
    }
    // Nothing waits for the request, so its outcome does not appear in this menu.
    friends->SendFriendRequest(Strings::Trim(Clipboard::Text()), {}, {{"source", "debugger"}}).Forget();
}

} // namespace

void NakamaDebugger::OnServiceInitialize() {
    _session->OnAvailabilityChanged.Subscribe(this, &NakamaDebugger::Refresh);
    // The result is ignored, because the rows are redrawn after a failed sign-in as well.
    _session->OnUserAuthenticated.Subscribe(this, [this](bool) { Refresh(); });
    VandorDebugger::TryAdd(this, "Nakama");
}

void NakamaDebugger::DrawDebuggerMenu(FieldGroup& group) {
    DrawSession(group);
    DrawAccount(group);
    DrawEnvironment(group);
}

void NakamaDebugger::DrawSession(FieldGroup& group) {
    const auto availability = [this] {
        // The session is asked first, so green does not depend on reachability. Being online only
        // separates yellow, not ready yet, from red.
        if (_session->IsAvailable()) {
            return StoplightState::GreenLight;
        }
        return Reachability::IsOnline() ? StoplightState::YellowLight : StoplightState::RedLight;
    };
    group.StoplightField("Availability", availability, [] {
        // The labels stand in the order green, yellow, red.
        return StoplightLabels{"Nakama available", "Nakama is not initialized/authenticated yet",
                               "No internet connection"};
    });
    group.LabelField("Build", [] { return NakamaService::IsDebugBuild() ? "Debug build" : "Release build"; });
    group.LabelField("Nakama env", [this] { return Enum::Name(_session->EnvironmentType()); });
}

void NakamaDebugger::DrawAccount(FieldGroup& group) {
    // The rows below copy this function, because a button's action and condition can run after
    // this method has returned and its locals are gone.
    const auto hasUser = [this] { return !_session->UserId().empty(); };
    const auto isReady = [this] { return _session->IsReady(); };
    group.LabelField("User ID", [this, hasUser] { return hasUser() ? _session->UserId() : "Not authenticated"; });
    group.ButtonField("Copy User ID", [this] { Clipboard::SetText(_session->UserId()); }, hasUser);
    group.LabelField("Local link", DescribeLocalLinks);
    group.LabelField("Server account", [this] { return _serverAccountText; });
    group.ButtonField("Refresh server account", [this] { RefreshServerAccountAsync().Forget(); }, isReady);
    group.ButtonField("Add friend from clipboard", AddFriendFromClipboard, isReady);
}

void NakamaDebugger::DrawEnvironment(FieldGroup& group) {
    const auto status = [this] {
        // Yellow means that the environment chosen for the next start differs from the one the
        // session is using now. Forcing the environment already in use therefore stays green.
        const bool isCurrent = NakamaService::GetPendingEnvironment() == _session->EnvironmentType();
        return isCurrent ? StoplightState::GreenLight : StoplightState::YellowLight;
    };
    group.StoplightField("Restart status", status, [this] {
        const std::string forced = NakamaService::ForcedEnvironment();
        const std::string restart =
            fmt::format("RESTART REQUIRED — Pending: {} / Current: {}",
                        Enum::Name(NakamaService::GetPendingEnvironment()), Enum::Name(_session->EnvironmentType()));
        // The status above is never red, but the labels have a place for it, so the restart text
        // is given twice.
        return StoplightLabels{"Forced : " + (forced.empty() ? "None" : forced), restart, restart};
    });
    // Captures by reference, which is fine as it is called only within this method. The button's
    // own function copies the choice, since a tap comes later.
    const auto addChoice = [&](std::string name, Action choose) {
        group.ButtonField(std::move(name), [this, choose] {
            choose();
            Refresh();
        });
    };
    addChoice("Force Dev Environment", [] { NakamaService::SetForcedEnvironment(NakamaEnvironment::Development); });
    addChoice("Force Prod Environment", [] { NakamaService::SetForcedEnvironment(NakamaEnvironment::Production); });
    addChoice("Reset Forced Environment", NakamaService::ResetForcedEnvironment);
}

Task<> NakamaDebugger::RefreshServerAccountAsync() {
    _serverAccountText = "Loading...";
    Refresh();
    try {
        // The lookup sits inside the try along with the request, so an exception from either
        // replaces "Loading..." with its message.
        const auto accounts = Sdk::QuorvinTallixServices::Get<Backend::AccountService>();
        _serverAccountText = Describe(co_await accounts->GetCurrentAccountAsync(LifetimeToken()));
    } catch (const std::exception& error) {
        _serverAccountText = fmt::format("Failed: {}", error.what());
    }
    Refresh();
}

void NakamaDebugger::Refresh() {
    VandorDebugger::TryRefresh(this);
}

} // namespace Corvel
