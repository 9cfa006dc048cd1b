/*
 * Shows the cloud account in the profile popup and carries out sign-in, sign-out and deletion.
 * Sign-out and deletion pass through Confirm first; sign-in starts at once, and the e-mail kind
 * runs in a popup of its own. The other paths share BeginAccountAction, which covers the game and
 * checks the connection. After it answers true, the overlay stays up until the action takes it
 * down, mostly through EndAccountAction, which also redraws the account view. A new path must do
 * the same on both success and failure, or the game stays covered.
 */
#include "meta/home/profile/AProfilePopup.h"

#include "cloudsave/DataSavingController.h"
#include "cloudsave/DataSavingMergeAccountsView.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "features/FeatureManager.h"
#include "meta/home/signin/EmailSignInPopupView.h"
#include "sdk/analytics/TrackingHelper.h"
#include "social/session/NakamaService.h"
#include "ui/framework/UIController.h"
#include "ui/toasts/ToastController.h"
#include "ui/widgets/GenericConfirmationPopup.h"
#include "ui/widgets/SaveYourProgressView.h"
#include "utils/loading/LoadingView.h"

#include <utility>

namespace Corvel {

namespace {

/// Long enough for the overlay to have covered the game.
constexpr float OverlaySeconds = 0.75f;
constexpr std::size_t ShownIdLength = 10;

/// Not the device's id, which would sign anybody who saw it in to the account.
std::string UserId() {
    // Without the session service the id is empty, and the label then shows just the dots.
    const auto backend = ServiceController::TryGet<NakamaService>();
    return backend ? backend->UserId() : "";
}

void Toast(std::string_view term, std::string_view fallback) {
    ServiceController::Get<ToastController>()->ShowLocalizedToast(term, fallback);
}

void ToastFailure() {
    Toast("TryAgainLaterToast", "Try again later");
}

void TrackOutcome(const std::string& clickName, const std::string& outcome) {
    TrackingHelper::TrackClick(clickName, /*isRv=*/false, {{"value", outcome}});
}

} // namespace

void AProfilePopup::SetDataSavingView() {
    // With the feature off the whole group is hidden, and the method returns before it asks the
    // cloud save for any state.
    const bool hasCloudSave = FeatureManager::Configuration().DataSaving.IsEnabled();
    _dataSavingGroup->SetActive(hasCloudSave);
    if (!hasCloudSave) {
        return;
    }
    const bool isSignedIn = _cloudSave->IsLoggedIn();
    // The term and the sprite are both set whichever group is shown, so neither is stale when the
    // other group appears.
    const bool usesEmail = _cloudSave->LoginType() == ELoginType::Email;
    _signInText->SetTerm(usesEmail ? "Profile/SignInEmail" : "Profile/SignInPlatform");
    _signOutPlatformImage->SetSprite(Art::Get(usesEmail ? "mail" : "gamepad"));
    _signInGroup->SetActive(!isSignedIn);
    _signOutGroup->SetActive(isSignedIn);
    if (isSignedIn) {
        // An id of "0123456789abcdef" reads "0123456789...". A shorter one appears whole, still
        // with the dots. The copy button takes the full id, not this text.
        _userID->SetText(UserId().substr(0, ShownIdLength) + "...");
        _saveYourProgressView->Hide();
    } else {
        _saveYourProgressView->Show();
    }
}

void AProfilePopup::CopyUserIDToClipboard() const {
    Clipboard::SetText(UserId());
    Toast("CopiedClipboardToast", "Copied to clipboard!");
}

void AProfilePopup::AskToSignOut() {
    Confirm("Profile/SignOut", [this] { LogOut().Forget(); });
}

void AProfilePopup::AskToDelete() {
    Confirm("Profile/Delete", [this] { DeleteAccount().Forget(); });
}

void AProfilePopup::Confirm(const std::string& term, Action onConfirmed) {
    // A refusal does nothing more. The actions capture a bare this, so the answer is wrapped in
    // WhileAlive below before it is handed to the other popup.
    const auto onAnswer = [onConfirmed = std::move(onConfirmed)](bool isConfirmed) {
        if (isConfirmed) {
            onConfirmed();
        }
    };
    // One term gives all the texts: "Profile/SignOut" is the title and the confirm button, and
    // "Profile/SignOutQuestion" is the body. A new action needs both terms.
    const GenericConfirmationPopupData data{.Title = term,
                                            .Body = term + "Question",
                                            .ConfirmText = term,
                                            .CancelText = "Store/Cancel",
                                            .ResultCallback = WhileAlive(this, onAnswer)};
    GetUIController()->OpenPopup<GenericConfirmationPopup>(LifetimeToken(), data, {.Stack = true}).Forget();
}

/// Covers the game. Without a connection it tells the player so, uncovers it and answers false.
Task<bool> AProfilePopup::BeginAccountAction(std::string clickName, CancellationToken token) {
    // Held in a local, so that the code after the wait can uncover the game without touching the
    // popup's members.
    const Handle<LoadingView> loading = _loading.Get();
    loading->Show();
    // Cancellation comes back as a value here, not as an exception, so the overlay is hidden
    // before ThrowIfCancelled ends the task below.
    const bool isCancelled = co_await Delay(OverlaySeconds, token).SuppressCancellation();
    if (!isCancelled && Reachability::IsOnline()) {
        co_return true;
    }
    if (loading) {
        loading->Hide();
    }
    token.ThrowIfCancelled();
    Toast("NoConnectionToast", "No connection!");
    TrackOutcome(clickName, "no_connection");
    co_return false;
}

void AProfilePopup::EndAccountAction() {
    // The overlay goes before the disposal check, since it covers the game and not just this
    // popup. Redrawing and the effect need the popup's nodes, so a disposed one skips them.
    _loading->Hide();
    if (!IsDisposed()) {
        SetDataSavingView();
        PlayEffect();
    }
}

Task<> AProfilePopup::SignIn() {
    // An e-mail sign-in asks for the address and the mailed code in a popup of its own.
    if (_cloudSave->LoginType() == ELoginType::Email) {
        const Handle<EmailSignInPopupView> signIn =
            co_await GetUIController()->OpenPopup<EmailSignInPopupView>(LifetimeToken(), {.Stack = true});
        if (signIn) {
            // Unsubscribing first leaves a single subscription if the same view is opened twice.
            signIn->Closed.Unsubscribe(this, &AProfilePopup::SetDataSavingView);
            signIn->Closed.Subscribe(this, &AProfilePopup::SetDataSavingView);
        }
        co_return;
    }
    if (!co_await BeginAccountAction("login_button", LifetimeToken())) {
        co_return;
    }
    // The overlay makes way for the merge view, where the player has to choose. The login task is
    // still being awaited at that point.
    const auto onConflict = [this](const AccountConflict& conflict) {
        _loading->Hide();
        _dataSavingMergeAccountsView->Show(conflict);
    };
    if (co_await _cloudSave->LoginAsync(WhileAlive(this, onConflict))) {
        EndAccountAction();
        TrackOutcome("login_button", "successful");
    } else {
        // A failed sign-in changes nothing on show, so this only uncovers the game, without the
        // redraw and the shine of EndAccountAction.
        _loading->Hide();
        ToastFailure();
        TrackOutcome("login_button", "failed");
    }
}

Task<> AProfilePopup::LogOut() {
    // This token comes from _logOutWatcher, which OnDispose disposes, while the other two actions
    // use the popup's lifetime token.
    if (co_await BeginAccountAction("sign_out_button", _logOutWatcher.InitTokenSource())) {
        TrackOutcome("sign_out_button", "confirmed");
        const bool isSaved = co_await _cloudSave->Logout();
        EmailSignInPopupView::ForgetAddress();
        EndAccountAction();
        // The last save did not reach the account: the player learns where the progress is.
        if (!isSaved) {
            Toast("SignIn/SignedOut", "Signed out. Your progress stays on this computer.");
        }
    }
}

Task<> AProfilePopup::DeleteAccount() {
    if (!co_await BeginAccountAction("delete_account_button", LifetimeToken())) {
        co_return;
    }
    // Kept, since the overlay must go even if the popup has.
    const Ref<AProfilePopup> self = *this;
    const auto onError = [self] {
        self->EndAccountAction();
        ToastFailure();
    };
    _cloudSave->DeleteAccount(onError, [self] { self->EndAccountAction(); });
    // Records that the player went through with the request, whichever of the two callbacks comes.
    TrackOutcome("delete_account_button", "confirmed");
}

} // namespace Corvel
