#include "meta/home/settings/ServerPanel.h"

#include "appservices/haptics/HapticGroups.h"
#include "backend/client/package/ServerChoice.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Strings.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "social/deeplinks/FriendInviteLink.h"
#include "ui/components/UIFeedback.h"
#include "ui/kit/Theme.h"

namespace Corvel {
namespace {

constexpr float PopScale = 0.8f;
constexpr float PopSeconds = 0.25f;
constexpr Vector3 RefusalShake{18.f, 0.f, 0.f};
constexpr float ShakeSeconds = 0.4f;
/// Enough of the fingerprint to tell two servers apart by eye, in groups that are easy to compare.
constexpr std::size_t ShownFingerprintDigits = 24;
constexpr std::size_t FingerprintGroup = 4;

std::string Grouped(std::string_view fingerprint) {
    std::string shown;
    for (std::size_t at = 0; at < std::min(fingerprint.size(), ShownFingerprintDigits); at += FingerprintGroup) {
        shown += (shown.empty() ? "" : " ") + std::string(fingerprint.substr(at, FingerprintGroup));
    }
    return fingerprint.size() > ShownFingerprintDigits ? shown + " \u2026" : shown;
}

} // namespace

void ServerPanel::Show() {
    Owner().SetActive(true);
    _replaced->SetActive(false);
    const auto current = Backend::ServerChoice::Current();
    _current->SetText(current ? Localization::Translate("Server/Current", {{"ADDRESS", current->Address}})
                              : Localization::Translate("Server/None"));
    const bool hasFingerprint = current && !current->Fingerprint.empty();
    _fingerprint->Owner().SetActive(hasFingerprint);
    if (hasFingerprint) {
        _fingerprint->SetText(
            Localization::Translate("Server/Fingerprint", {{"FINGERPRINT", Grouped(current->Fingerprint)}}));
    }
    _defaultButton->SetActive(Backend::ServerChoice::Chosen().has_value());
    _address->SetTextWithoutNotify("");
    _address->Focus();
    _wasTyping = false;
    _status->SetTerm("Server/Hint");
    _status->SetColor(Kit::Theme::SoftInk);
    Tween::Scale(*_panel, 1.f, PopSeconds).From(PopScale).Ease(Ease::OutBack).Unscaled();
}

void ServerPanel::Hide() const {
    Owner().SetActive(false);
    _replaced->SetActive(true);
}

void ServerPanel::OnUpdate() {
    // The field takes the focus as the panel opens, so its Escape is the player's way out of the panel.
    if (_wasTyping && Input::WasKeyPressed(Key::Escape)) {
        Hide();
    }
}

void ServerPanel::OnLateUpdate() {
    _wasTyping = _address->HasFocus();
}

void ServerPanel::Connect() {
    const auto server = FriendInviteLink::TryParseServer(Uri::TryParse(Strings::Trim(_address->Text())));
    if (!server) {
        Refuse("Server/Invalid");
        return;
    }
    const auto current = Backend::ServerChoice::Current();
    if (current && current->Address == server->Address) {
        Refuse("Server/Same");
        return;
    }
    Backend::ServerChoice::Choose({server->Address, server->Key, server->Fingerprint});
    Application::Restart();
}

void ServerPanel::UseDefault() {
    Backend::ServerChoice::Clear();
    Application::Restart();
}

void ServerPanel::Refuse(std::string_view term) const {
    _status->SetTerm(std::string(term));
    _status->SetColor(Kit::Tones::Danger.shade);
    UIFeedback::Play(HapticGroups::UiFail, "Tap_Locked");
    Tween::CompleteAll(*_panel);
    Tween::PunchPosition(*_panel, RefusalShake, ShakeSeconds).Unscaled();
}

} // namespace Corvel
