#include "social/deeplinks/DeepLinkService.h"

#include "appservices/shortcuts/ShortcutRouter.h"
#include "appservices/shortcuts/ShortcutsConfig.h"
#include "backend/client/package/ServerChoice.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/Strings.h"
#include "engine/platform/IncomingLinks.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "gameplay/match/pause/PlayerPause.h"
#include "ui/widgets/ModalDialog.h"

#include <fmt/format.h>

#include <utility>

namespace Corvel {
namespace {

/// The game keeps the link that it started with across a reload; once answered, it asks no more.
Action ForgetTheLaunchLink(std::string link) {
    return [link = std::move(link)] {
        if (IncomingLinks::LaunchLink() == link) {
            IncomingLinks::SetLaunchLink({});
        }
    };
}

} // namespace

void DeepLinkService::HoldTheMatch() {
    for (const Handle<PlayerPause>& pause : Scenes::FindAll<PlayerPause>()) {
        if (pause->CanPause()) {
            pause->Pause();
        }
    }
}

bool DeepLinkService::IsShortcutToken(std::string_view token) {
    return Strings::EqualsIgnoreCase(token, FreeChestShortcutHost) ||
           Strings::EqualsIgnoreCase(token, StayShortcutHost) || Strings::EqualsIgnoreCase(token, HelpShortcutHost);
}

void DeepLinkService::OnServiceInitialize() {
    if (!IncomingLinks::LaunchLink().empty()) {
        HandleDeepLink(IncomingLinks::LaunchLink());
    }
    IncomingLinks::Opened().Subscribe(this, &DeepLinkService::HandleDeepLink);
}

void DeepLinkService::OnDispose() {
    IncomingLinks::Opened().Unsubscribe(this, &DeepLinkService::HandleDeepLink);
}

void DeepLinkService::HandleDeepLink(const std::string& url) {
    const std::optional<Uri> uri = Uri::TryParse(url);
    if (!uri) {
        // Not the text itself, which comes from outside, may hold control characters and may carry a friend's token.
        VandorLogger::LogWarning(
            fmt::format("[DeepLinkService] A link that is not an absolute one ({} bytes) was ignored.", url.size()));
        return;
    }
    if (CheckServer(url, *uri)) {
        return;
    }
    CheckFriendInvite(uri);
    CheckShortcut(*uri);
}

bool DeepLinkService::CheckServer(const std::string& url, const Uri& uri) {
    const auto server = FriendInviteLink::TryParseServer(uri);
    if (!server) {
        if (!FriendInviteLink::NamesServer(uri)) {
            return false;
        }
        VandorLogger::LogWarning("[DeepLinkService] A link to a server that is damaged was refused");
        ShowOrKeep({.Link = url});
        return true;
    }
    const auto current = Backend::ServerChoice::Current();
    if (current && current->Address == server->Address) {
        // An invitation on this game's own server needs no move.
        return uri.Host == ServerLinkHost;
    }
    // A server's own link has nothing more to do once the game plays there; an invitation is opened again.
    ShowOrKeep({.Server = *server, .Reopen = uri.Host == ServerLinkHost ? std::string() : url, .Link = url});
    return true;
}

void DeepLinkService::ShowOrKeep(ServerOffer offer) {
    if (_canOffer) {
        Ask(std::move(offer));
    } else {
        // Only the latest link that arrives while the game loads counts.
        _waitingOffer = std::move(offer);
    }
}

Task<> DeepLinkService::OfferWaitingServerAsync(CancellationToken token) {
    _canOffer = true;
    const std::optional<ServerOffer> offer = std::exchange(_waitingOffer, std::nullopt);
    if (!offer) {
        co_return;
    }
    Ask(*offer);
    // Until the question is answered, and what it led to: a server that does not answer is said in its place.
    co_await WaitUntil([this] { return !_question; }, std::move(token));
}

Handle<ModalDialog> DeepLinkService::Ask(ServerOffer offer) {
    if (_question) {
        if (_asked && _asked->AsksAsMuchAs(offer)) {
            VandorLogger::Log("[DeepLinkService] A link whose question stands was opened again");
            return _question;
        }
        // Another link's question, or the word that a server does not answer, gives way to this one.
        _question->Dismiss();
    }
    _question = offer.Server ? OfferServer(offer) : RefuseDamagedLink(offer);
    _asked = std::move(offer);
    return _question;
}

Handle<ModalDialog> DeepLinkService::OfferServer(const ServerOffer& offer) {
    const LinkedServer& server = *offer.Server;
    HoldTheMatch();
    // Nothing of the link itself, which comes from outside and carries the server's key.
    VandorLogger::Log("[DeepLinkService] A link offers to play on another server");
    const auto move = [self = Handle<DeepLinkService>(this), offer] {
        if (self) {
            self->MoveAsync(offer).Forget();
        }
    };
    return ModalDialog::Show(
        {.Title = Localization::Translate("Server/SwitchTitle"),
         .Message = Localization::Translate("Server/SwitchMessage", {{"ADDRESS", server.Address}}),
         .Art = "world",
         .Choices = {{"NotNow", Localization::Translate("Server/NotNow"), ForgetTheLaunchLink(offer.Link)},
                     {"PlayThere", Localization::Translate("Server/Connect"), move, /*KeepsOpen=*/true}}});
}

Task<> DeepLinkService::MoveAsync(ServerOffer offer) {
    const Handle<ModalDialog> question = _question;
    if (_isTrying || !question) {
        co_return;
    }
    _isTrying = true;
    const LinkedServer& server = *offer.Server;
    question->ShowDetail(Localization::Translate("SignIn/Connecting"));
    const bool answers = co_await Backend::ServerChoice::AnswersAsync({server.Address, server.Key, server.Fingerprint});
    _isTrying = false;
    // Turned down meanwhile, or another link's question took its place: that one is the player's to answer.
    if (!question || _question != question) {
        co_return;
    }
    if (answers) {
        Backend::ServerChoice::Choose({server.Address, server.Key, server.Fingerprint});
        Application::Restart(offer.Reopen);
        co_return;
    }
    // Moving would only start the game again offline: it stays where it plays, and the player hears why at once.
    VandorLogger::Log("[DeepLinkService] The server that a link offers does not answer; the game stays where it plays");
    question->Dismiss();
    _asked.reset();
    _question =
        ModalDialog::Show({.Title = Localization::Translate("Server/NoAnswerTitle"),
                           .Message = Localization::Translate("Server/NoAnswer", {{"ADDRESS", server.Address}}),
                           .Art = "signal",
                           .Choices = {{"Ok", Localization::Translate("Server/Ok"), ForgetTheLaunchLink(offer.Link)}}});
}

Handle<ModalDialog> DeepLinkService::RefuseDamagedLink(const ServerOffer& offer) {
    HoldTheMatch();
    return ModalDialog::Show(
        {.Title = Localization::Translate("Server/DamagedLinkTitle"),
         .Message = Localization::Translate("Server/DamagedLink"),
         .Art = "world",
         .Choices = {{"Ok", Localization::Translate("Server/Ok"), ForgetTheLaunchLink(offer.Link)}}});
}

void DeepLinkService::CheckFriendInvite(const std::optional<Uri>& uri) {
    if (auto invite = FriendInviteLink::TryParse(uri)) {
        _lastInvite = *invite;
        OnInviteLinkOpened.Raise(*invite);
    }
}

void DeepLinkService::CheckShortcut(const Uri& uri) {
    std::string token = uri.Host;
    if (token.empty()) {
        std::string_view path = uri.Path;
        while (path.starts_with('/')) {
            path.remove_prefix(1);
        }
        while (path.ends_with('/')) {
            path.remove_suffix(1);
        }
        token = std::string(path);
    }
    if (!IsShortcutToken(token)) {
        return;
    }
    if (FeatureManager::IsInitialized()) {
        RouteShortcut(token);
        return;
    }
    // Only the latest shortcut that arrives before the configuration counts.
    _pendingShortcutToken = std::move(token);
    if (!std::exchange(_isWaitingForFeatures, true)) {
        WaitForFeaturesThenRouteAsync().Forget();
    }
}

Task<> DeepLinkService::WaitForFeaturesThenRouteAsync() {
    co_await WaitUntil([] { return FeatureManager::IsInitialized(); }, LifetimeToken());
    _isWaitingForFeatures = false;
    const std::string token = std::exchange(_pendingShortcutToken, {});
    if (!token.empty()) {
        RouteShortcut(token);
    }
}

void DeepLinkService::RouteShortcut(const std::string& token) {
    if (!FeatureManager::Exists()) {
        return;
    }
    const ShortcutsConfig& config = FeatureManager::Configuration().ShortcutsConfig.Config();
    const auto& router = _shortcutRouter.TryGet();
    if (!config.IsEnabled || !router) {
        return;
    }
    if (Strings::EqualsIgnoreCase(token, FreeChestShortcutHost)) {
        if (config.FreeChestEnabled) {
            router->HandleFreeChest();
        }
    } else if (Strings::EqualsIgnoreCase(token, StayShortcutHost) && config.StayEnabled) {
        router->HandleStay();
    } else if (Strings::EqualsIgnoreCase(token, HelpShortcutHost) && config.BugReportEnabled) {
        router->HandleHelp();
    }
}

} // namespace Corvel
