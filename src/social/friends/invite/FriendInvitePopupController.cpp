/*
 * Runs the panel that offers an invitation link as a QR code, as text and through the clipboard or
 * mail. Appear draws the link already held, then RefreshInviteLink asks for the current one and
 * redraws only if it differs. InitializeQrCode derives the whole content from _inviteLink, so each
 * change of that link has to be followed by a call to it. Sharing asks for the link once more
 * before it builds the message.
 */
#include "social/friends/invite/FriendInvitePopupController.h"

#include "backend/client/package/ServerChoice.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/data/codec/QrCode.h"
#include "engine/platform/Links.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextFit.h"
#include "meta/home/settings/SupportLink.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/deeplinks/FriendInviteLink.h"
#include "social/friends/FriendsService.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Theme.h"
#include "ui/toasts/ToastController.h"

#include <cstdint>

namespace Corvel {

void FriendInvitePopupController::OnWake() {
    _mainButton->Click.Subscribe(this, &FriendInvitePopupController::OnInvitePressed);
    _mailButton->Click.Subscribe(this, &FriendInvitePopupController::OnMailPressed);
    _helpButton->Click.Subscribe(this, &FriendInvitePopupController::OnHelpPressed);
    for (const Handle<UIButtonView>& close : _closeButtons) {
        close->Click.Subscribe(this, &FriendInvitePopupController::Disappear);
    }
}

// The friend subscription is made in Appear and outlives Disappear, so it is removed here.
void FriendInvitePopupController::OnDispose() {
    if (const auto& friends = _friendsService.TryGet()) {
        friends->OnFriendAdded.Unsubscribe(this, &FriendInvitePopupController::OnFriendAdded);
    }
    _qrCodeTexture = nullptr;
}

void FriendInvitePopupController::OnFriendAdded(const Backend::Friend& /*added*/) {
    // A friend who came by the shown link spent its token: the panel shows the next one.
    if (Owner().ActiveSelf() && _friendsService.TryGet() && _friendsService->InviteLink() != _inviteLink) {
        RefreshInviteLink(InitMainTokenSource(LifetimeToken())).Forget();
    }
}

float FriendInvitePopupController::Visibility() const {
    // The alpha counts only while the panel's object is active; an inactive panel is 0 whatever
    // alpha it was left with.
    return Owner().ActiveSelf() ? _canvasGroup->Alpha() : 0.f;
}

void FriendInvitePopupController::Appear(const std::string& source) {
    MultiplayerTrackingHelper::TrackAddFriendsClicked(source);
    // The held link is drawn at once so that the panel doesn't open empty while the request below
    // runs. With no friends service it is empty, and the panel opens with its offline text.
    _inviteLink = _friendsService.TryGet() ? _friendsService->InviteLink() : std::string();
    InitializeQrCode();
    RefreshInviteLink(InitMainTokenSource(LifetimeToken())).Forget();
    if (const auto& friends = _friendsService.TryGet()) {
        // Appear can run again without a dispose in between, and removing the handler first keeps
        // it from being subscribed twice.
        friends->OnFriendAdded.Unsubscribe(this, &FriendInvitePopupController::OnFriendAdded);
        friends->OnFriendAdded.Subscribe(this, &FriendInvitePopupController::OnFriendAdded);
    }

    Owner().SetActive(true);
    // A closing animation still running would end by deactivating the panel that is being opened.
    Tween::KillAll(*_canvasGroup);
    Tween::KillAll(*_content);
    _canvasGroup->SetAlpha(0.f);
    // Raycasts are blocked from the first frame, so presses don't reach what lies behind, while
    // the panel's own controls wait until it has finished growing.
    _canvasGroup->SetBlocksRaycasts(true);
    _canvasGroup->SetInteractable(false);
    _content->SetLocalScale(Vector3(0.f));
    Tween::Fade(*_canvasGroup, 1.f, AppearSeconds).Unscaled();
    Tween::Scale(*_content, 1.f, AppearSeconds).Ease(Ease::OutBack).Unscaled().OnComplete(this, [this] {
        _canvasGroup->SetInteractable(true);
    });
    // The code's parent is scaled, not the image alone, so its frame pops with it. Both start at
    // 0.8 and wait for PopSeconds before growing.
    for (Node* popping : {_qrCode->Owner().Parent(), &_mainButton->Owner()}) {
        Tween::KillAll(*popping);
        popping->SetLocalScale(Vector3(0.8f));
        Tween::Scale(*popping, 1.f, PopSeconds).Ease(Ease::OutBack).Delay(PopSeconds).Unscaled();
    }
}

Task<> FriendInvitePopupController::RefreshInviteLink(CancellationToken token) {
    if (!_friendsService.TryGet()) {
        co_return;
    }
    const std::string link = co_await _friendsService->GetInviteLinkAsync(token);
    // The wait may outlast the call's purpose; stopping here keeps a cancelled call from
    // overwriting a newer link.
    token.ThrowIfCancelled();
    // Redrawing an unchanged link would rebuild the texture and make the code fade in again.
    if (link != _inviteLink) {
        _inviteLink = link;
        InitializeQrCode();
    }
}

void FriendInvitePopupController::InitializeQrCode() {
    _qrCodeTexture = nullptr;
    // Offline with no account there is no link: the panel says how to get one instead of offering a dead one.
    const bool hasLink = !_inviteLink.empty();
    // A link to a server on this computer's loopback, such as the one that comes with the installed game, works only
    // here: the panel says so, and where to read how friends elsewhere play together. A phone can't use its code.
    const auto server = Backend::ServerChoice::Current();
    const bool isHereOnly = hasLink && server && FriendInviteLink::IsOnThisComputerOnly(server->Address);
    _body->SetTerm(!hasLink     ? "Multiplayer/fl_invite_offline"
                   : isHereOnly ? "Multiplayer/fl_invite_this_computer"
                                : "Multiplayer/fl_invite_body");
    // Hiding the parent takes the frame away with the code.
    _qrCode->Owner().Parent()->SetActive(hasLink && !isHereOnly);
    _helpButton->Owner().SetActive(isHereOnly && !SupportLink::Address().empty());
    _linkLabel->Owner().SetActive(hasLink);
    _mainButton->Owner().SetActive(hasLink);
    _mailButton->Owner().SetActive(hasLink);
    _linkLabel->SetText(TextFit::Shortened(_inviteLink, _linkLabel->Style(), _linkRoom));
    const std::optional<QrCode> code = QrCode::Encode(_inviteLink);
    // A link that can't be encoded costs only the picture; the text and the buttons set above stay
    // usable.
    if (!code) {
        _qrCode->SetTexture(nullptr);
        return;
    }
    // The quiet margin is added on both sides. If a code has 25 modules, the margin is 4 and a
    // module is 8 pixels wide, that makes 33 modules and 264 pixels a side, or 278784 bytes at
    // four per pixel.
    const int modules = code->Size() + 2 * QuietModules;
    const int side = modules * ModulePixels;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side * side * 4));
    const Color ink = Kit::Theme::Ink;
    for (int row = 0; row < side; ++row) {
        // Texture rows run from the bottom; the code's from the top.
        const int y = modules - 1 - row / ModulePixels - QuietModules;
        for (int column = 0; column < side; ++column) {
            const int x = column / ModulePixels - QuietModules;
            // With those numbers, pixel row 0 gives y = 28, past the code's last row, so it is
            // margin; pixel row 32 gives y = 24, the code's bottom row; the top pixel row gives
            // -4, margin again. The range checks come first so that IsDark is asked only about
            // modules that exist.
            const bool isDark = x >= 0 && y >= 0 && x < code->Size() && y < code->Size() && code->IsDark(x, y);
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((row * side + column) * 4)];
            pixel[0] = isDark ? static_cast<std::uint8_t>(ink.r * 255.f) : 255;
            pixel[1] = isDark ? static_cast<std::uint8_t>(ink.g * 255.f) : 255;
            pixel[2] = isDark ? static_cast<std::uint8_t>(ink.b * 255.f) : 255;
            pixel[3] = 255;
        }
    }
    _qrCodeTexture = MakeRef<Texture>(side, side);
    // Point filtering keeps the module edges sharp when the texture is drawn at another size.
    _qrCodeTexture->SetFilter(TextureFilter::Point);
    _qrCodeTexture->SetPixels(0, 0, side, side, pixels);
    _qrCode->SetTexture(_qrCodeTexture);
    _qrCode->SetColor(Colors::White.WithAlpha(0.f));
    Tween::Fade(*_qrCode, 1.f, AppearSeconds).Ease(Ease::OutCubic).Unscaled();
}

void FriendInvitePopupController::OnInvitePressed() {
    ShareAsync(ShareSheet::Target::Clipboard).Forget();
}

void FriendInvitePopupController::OnMailPressed() {
    ShareAsync(ShareSheet::Target::Mail).Forget();
}

Task<> FriendInvitePopupController::ShareAsync(ShareSheet::Target target) {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    if (_friendsService.TryGet()) {
        const std::string link = co_await _friendsService->GetInviteLinkAsync(token);
        token.ThrowIfCancelled();
        // An empty answer doesn't replace the link on show, so the message still carries the one
        // that the player sees.
        if (!link.empty() && link != _inviteLink) {
            _inviteLink = link;
            InitializeQrCode();
        }
    }
    const std::string text = Localization::Translate("Multiplayer/fl_share_invite") + "\n" + _inviteLink;
    const auto toasts = ServiceController::TryGet<ToastController>();
    if (target == ShareSheet::Target::Clipboard) {
        ShareSheet::Share("Corvel", Localization::Translate("Multiplayer/fl_share_subject"), text);
        if (toasts) {
            toasts->ShowLocalizedToast("Multiplayer/fl_invite_copied", "Invitation copied");
        }
        Disappear();
        co_return;
    }
    // The subject is the one line of the mail that the friend reads before opening it.
    if (!ShareSheet::Share("Corvel", Localization::Translate("Multiplayer/fl_share_subject"), text,
                           ShareSheet::Target::Mail)) {
        // The panel stays open when no mail program starts, so the player can still copy the
        // invitation.
        if (toasts) {
            toasts->ShowLocalizedToast("Multiplayer/fl_no_mail", "No mail program could be opened");
        }
        co_return;
    }
    Disappear();
}

void FriendInvitePopupController::OnHelpPressed() {
    if (!Links::Open(SupportLink::Build())) {
        if (const auto toasts = ServiceController::TryGet<ToastController>()) {
            toasts->Show(Localization::Translate("Settings/NoLink"));
        }
    }
}

// Controls go dead at once, but raycasts stay blocked until the fade ends, so a second press on a
// close button doesn't land on the screen behind. The object is deactivated last, since the fade
// has to be seen first.
void FriendInvitePopupController::Disappear() {
    ClearMainTokenSource();
    _canvasGroup->SetInteractable(false);
    Tween::KillAll(*_canvasGroup);
    Tween::KillAll(*_content);
    Tween::Scale(*_content, 0.f, AppearSeconds).Ease(Ease::InSine).Unscaled();
    Tween::Fade(*_canvasGroup, 0.f, AppearSeconds).Unscaled().OnComplete(this, [this] {
        _canvasGroup->SetBlocksRaycasts(false);
        _canvasGroup->SetAlpha(0.f);
        Owner().SetActive(false);
    });
}

} // namespace Corvel
