#include "meta/home/settings/ServerPanel.h"

#include "backend/client/package/ServerChoice.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Strings.h"
#include "engine/platform/Clipboard.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextFit.h"
#include "social/deeplinks/FriendInviteLink.h"
#include "social/session/NakamaService.h"
#include "social/session/ServerAway.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {
namespace {

/// Enough of the fingerprint to tell two servers apart by eye, in groups that are easy to compare.
constexpr std::size_t ShownFingerprintDigits = 24;
constexpr std::size_t FingerprintGroup = 4;

std::string Grouped(std::string_view fingerprint) {
    std::string shown;
    for (std::size_t at = 0; at < std::min(fingerprint.size(), ShownFingerprintDigits); at += FingerprintGroup) {
        // Between no-break spaces: the digits go to the next line whole, or stay whole on this one.
        shown += (shown.empty() ? "" : "\u00A0") + std::string(fingerprint.substr(at, FingerprintGroup));
    }
    if (fingerprint.size() > ShownFingerprintDigits) {
        shown += "\u00A0\u2026";
    }
    // Read from the left inside a text that reads from the right, so that the ellipsis ends it where it is cut.
    return Localization::IsRightToLeft() ? "\u2066" + shown + "\u2069" : shown;
}

} // namespace

void ServerPanel::Show() {
    ShowPanel("Server/Hint");
    const auto current = Backend::ServerChoice::Current();
    // Made again when the language changes while the panel is open, as its other words are.
    if (current) {
        _current->SetLocalizedText(
            [address = current->Address] { return Localization::Translate("Server/Current", {{"ADDRESS", address}}); });
    } else {
        _current->SetTerm("Server/None");
    }
    const bool hasFingerprint = current && !current->Fingerprint.empty();
    _fingerprint->Owner().SetActive(hasFingerprint);
    if (hasFingerprint) {
        _fingerprint->SetLocalizedText([fingerprint = current->Fingerprint] {
            return Localization::Translate("Server/Fingerprint", {{"FINGERPRINT", Grouped(fingerprint)}});
        });
    }
    // Back to a server of the game's own, where there is one; a game without one plays offline until it is given one.
    _defaultButton->SetActive(Backend::ServerChoice::Chosen() && Backend::ServerChoice::HasOwnServer());
    ShowOwnLink();
    OnAddressChanged(Field().Text());
    ShowReach();
    if (const auto& session = _session.TryGet()) {
        session->OnAvailabilityChanged.Unsubscribe(this, &ServerPanel::ShowReach);
        session->OnAvailabilityChanged.Subscribe(this, &ServerPanel::ShowReach);
    }
}

void ServerPanel::ShowOwnLink() {
    const auto own = Backend::ServerChoice::Own();
    _own->SetActive(own.has_value());
    // The link and its words take the panel's height in the smallest window, in Nastaliq most.
    _globe->SetActive(!own.has_value());
    if (!own) {
        return;
    }
    _ownLinkText = FriendInviteLink::Build(LinkedServer{own->Address, own->Key, own->Fingerprint});
    // One on this computer's loopback is reached from here alone: by another player of this computer.
    _ownNote->SetTerm(FriendInviteLink::IsOnThisComputerOnly(own->Address) ? "Server/OwnLinkHere" : "Server/OwnLink");
    _ownLink->SetText(TextFit::Shortened(_ownLinkText, _ownLink->Style(), _ownLinkRoom));
}

void ServerPanel::CopyOwnLink() const {
    Clipboard::SetText(_ownLinkText);
    if (const auto toasts = ServiceController::TryGet<ToastController>()) {
        toasts->ShowLocalizedToast("Server/LinkCopied", "Link copied");
    }
}

void ServerPanel::ShowReach() {
    _away->Owner().SetActive(ServerAway::IsAway());
}

void ServerPanel::OnDestroy() {
    if (const auto& session = _session.TryGet()) {
        session->OnAvailabilityChanged.Unsubscribe(this, &ServerPanel::ShowReach);
    }
}

void ServerPanel::OnAddressChanged(const std::string& text) {
    _connect->SetInteractable(!_isTrying && !Strings::Trim(text).empty());
}

void ServerPanel::Connect() {
    const std::string typed(Strings::Trim(Field().Text()));
    if (typed.empty()) {
        return;
    }
    const auto server = FriendInviteLink::TryParseServer(Uri::TryParse(typed));
    if (!server) {
        Refuse("Server/Invalid");
        return;
    }
    const auto current = Backend::ServerChoice::Current();
    if (current && current->Address == server->Address) {
        Refuse("Server/Same");
        return;
    }
    if (!_isTrying) {
        MoveAsync({server->Address, server->Key, server->Fingerprint}).Forget();
    }
}

Task<> ServerPanel::MoveAsync(Backend::ServerChoice::Server server) {
    _isTrying = true;
    _connect->SetInteractable(false);
    Say("SignIn/Connecting");
    const bool answers = co_await Backend::ServerChoice::AnswersAsync(server);
    _isTrying = false;
    OnAddressChanged(Field().Text());
    // Closed meanwhile: the player has let it be.
    if (!Owner().ActiveInHierarchy()) {
        co_return;
    }
    if (!answers) {
        // Moving would only start the game again offline: it stays where it plays.
        Refuse("Server/NoAnswerHere");
        co_return;
    }
    Backend::ServerChoice::Choose(server);
    Application::Restart();
}

void ServerPanel::UseDefault() {
    Backend::ServerChoice::Clear();
    Application::Restart();
}

} // namespace Corvel
