#include "meta/home/signin/EmailSignInPopupView.h"

#include "backend/client/transport/RpcError.h"
#include "backend/client/transport/ServerTrouble.h"
#include "cloudsave/DataSavingController.h"
#include "cloudsave/DataSavingMergeAccountsView.h"
#include "engine/canvas/controls/TextInput.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "engine/input/Input.h"
#include "engine/net/Reachability.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/home/settings/ServerTroubleNotice.h"
#include "social/session/NakamaService.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/kit/Theme.h"
#include "ui/widgets/FieldPanel.h"
#include "ui/widgets/GenericConfirmationPopup.h"

#include <algorithm>
#include <array>

namespace Corvel {
namespace {

using Backend::RpcStatus;

/// The server takes no shorter one.
constexpr std::size_t ShortestPassword = 8;
/// How often an open popup has a session that waits for its server try it again, so that the sign-in opens soon after
/// the server is back.
constexpr float NudgeSeconds = 5.f;

/// One '@' with something on each side, and no blanks: the server judges the rest.
bool LooksLikeAddress(std::string_view address) {
    const bool hasBlank = std::ranges::any_of(address, [](unsigned char c) { return c <= ' '; });
    const auto at = address.find('@');
    return !hasBlank && at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
           address.find('@', at + 1) == std::string_view::npos;
}

} // namespace

std::string_view EmailSignInPopupView::TermForFailure(const std::exception_ptr& error, bool hasPassword) {
    if (!Reachability::IsOnline()) {
        return "SignIn/NoNetwork";
    }
    if (!error) {
        return "SignIn/Failed";
    }
    if (HasStatus(error, RpcStatus::ResourceExhausted)) {
        return "SignIn/TooManyTries";
    }
    if (HasStatus(error, RpcStatus::PermissionDenied) || HasStatus(error, RpcStatus::Unauthenticated)) {
        return hasPassword ? "SignIn/WrongPassword" : "SignIn/WrongCode";
    }
    if (HasStatus(error, RpcStatus::InvalidArgument)) {
        return hasPassword ? "SignIn/ShortPassword" : "SignIn/BadAddress";
    }
    // The server stands, but the mail with the code did not go out.
    if (Backend::HasReason(error, Backend::RpcReason::MailNotSent)) {
        return "SignIn/CodeNotSent";
    }
    // The server answered that it is too busy now, or was too slow to answer in time.
    if (Backend::IsServerBusy(error) || HasStatus(error, RpcStatus::DeadlineExceeded)) {
        return "SignIn/Busy";
    }
    // The call found no server: it stopped, or the game lost its way to it.
    if (HasStatus(error, RpcStatus::Unavailable)) {
        return "SignIn/NoAnswer";
    }
    return "SignIn/Failed";
}

void EmailSignInPopupView::OnWake() {
    _send->Click.Subscribe(this, &EmailSignInPopupView::Send);
    _verify->Click.Subscribe(this, &EmailSignInPopupView::Verify);
    _otherAddress->Click.Subscribe(this, &EmailSignInPopupView::UseOtherAddress);
    _signOut->Click.Subscribe(this, &EmailSignInPopupView::AskToSignOut);
    _close->Click.Subscribe(this, &EmailSignInPopupView::Close);
    _address->Submitted.Subscribe(this, [this](const std::string&) { Send(); });
    _password->Submitted.Subscribe(this, [this](const std::string&) { Send(); });
    _password->TextChanged.Subscribe(this, [this](const std::string&) { ShowSendText(); });
    _code->Submitted.Subscribe(this, [this](const std::string&) { Verify(); });
    for (const Handle<TextInput>& field : {_address, _password, _code}) {
        field->TextChanged.Subscribe(this, [this, field](const std::string&) { OnFieldChanged(*field); });
    }
}

void EmailSignInPopupView::OnOpen() {
    _merge->Close();
    // A question for a code may have opened the popup; it shows its own page.
    if (_page == Page::Code || _page == Page::Working) {
        return;
    }
    if (_cloudSave->IsLoggedIn()) {
        ShowPage(Page::SignedIn);
        return;
    }
    _address->SetTextWithoutNotify(KnownAddress());
    _password->SetTextWithoutNotify("");
    ShowSendText();
    _secondsToNudge = 0.f;
    ShowPage(IsConnected() ? Page::Address : Page::Offline);
}

bool EmailSignInPopupView::IsConnected() const {
    const Handle<NakamaService>& session = _session.TryGet();
    return session && session->IsAvailable();
}

std::string EmailSignInPopupView::OfflineReason() const {
    if (!Reachability::IsOnline()) {
        return Localization::Translate("SignIn/NoNetwork");
    }
    // The trouble that the game has told of already, in the same words.
    if (const auto& troubles = Backend::ServerTrouble::SoFar(); !troubles.empty()) {
        return ServerTroubleNotice::MessageOf(troubles.back());
    }
    const Handle<NakamaService>& session = _session.TryGet();
    if (!session || !NakamaService::IsServerConfigured()) {
        return Localization::Translate("SignIn/NoServer");
    }
    if (session->State() == NakamaSessionState::NotStarted || session->State() == NakamaSessionState::Initializing) {
        return Localization::Translate("SignIn/Connecting");
    }
    return Localization::Translate("SignIn/ServerAway");
}

void EmailSignInPopupView::FollowConnection() {
    if (_page != Page::Address && _page != Page::Offline) {
        return;
    }
    const bool isConnected = IsConnected();
    if (_page == Page::Offline && isConnected) {
        ShowPage(Page::Address);
        return;
    }
    if (_page == Page::Address && !isConnected) {
        ShowPage(Page::Offline);
    }
    if (_page != Page::Offline) {
        return;
    }
    // The reason can change while the popup is open, as when the network goes and the server stays.
    if (const std::string reason = OfflineReason(); _offlineReason->Text() != reason) {
        _offlineReason->SetText(reason);
    }
    _secondsToNudge -= Time::UnscaledDelta();
    if (_secondsToNudge <= 0.f) {
        _secondsToNudge = NudgeSeconds;
        if (const Handle<NakamaService>& session = _session.TryGet(); session && Reachability::IsOnline()) {
            session->TryServerNow();
        }
    }
}

void EmailSignInPopupView::ForgetAddress() {
    Preferences::DeleteKey(AddressKey);
}

std::string EmailSignInPopupView::KnownAddress() const {
    // The one being signed in with, or that the debug menu set; after a restart, the one kept from the last sign-in.
    const std::string current = _cloudSave->GetEmail().value_or("");
    return current.empty() ? Preferences::GetString(AddressKey) : current;
}

void EmailSignInPopupView::OnClose() {
    GiveUpCode();
}

void EmailSignInPopupView::OnUpdate() {
    // Escape ends the typing and closes the popup at once, as the other panels with a field do.
    if (_wasTyping && Input::WasKeyPressed(Key::Escape)) {
        Close();
        return;
    }
    FollowConnection();
    // A field that was just submitted lets go of the focus after its handlers, so it is given back a frame later.
    if (const Handle<TextInput> field = std::exchange(_toFocus, {})) {
        field->Focus();
    }
}

void EmailSignInPopupView::OnLateUpdate() {
    _wasTyping = _address->HasFocus() || _password->HasFocus() || _code->HasFocus();
}

void EmailSignInPopupView::ShowPage(Page page) {
    _page = page;
    _refusedFields.clear();
    _addressPage->SetActive(page == Page::Address);
    _codePage->SetActive(page == Page::Code);
    _signedInPage->SetActive(page == Page::SignedIn);
    _offlinePage->SetActive(page == Page::Offline);
    _workingPage->SetActive(page == Page::Working);
    _title->SetTerm(page == Page::SignedIn  ? "Settings/Account"
                    : page == Page::Offline ? "Server/OfflineTitle"
                                            : "SignIn/Title");
    switch (page) {
    case Page::Address:
        ShowHint("SignIn/AddressHint");
        _toFocus = _address->Text().empty() ? _address : _password;
        break;
    case Page::Code:
        _code->SetTextWithoutNotify("");
        _toFocus = _code;
        ShowHint("SignIn/CodeHint");
        break;
    case Page::Working:
        ShowHint("SignIn/Working");
        break;
    case Page::SignedIn: {
        const std::string address = KnownAddress();
        _signedInAs->SetText(address.empty() ? Localization::Translate("SignIn/SignedIn")
                                             : Localization::Translate("SignIn/SignedInAs", {{"ADDRESS", address}}));
        ShowHint({});
        break;
    }
    case Page::Offline:
        _offlineReason->SetText(OfflineReason());
        ShowHint({});
        break;
    }
}

void EmailSignInPopupView::ShowHint(std::string_view term) const {
    if (term.empty()) {
        _status->SetText("");
        return;
    }
    _status->SetTerm(std::string(term));
    _status->SetColor(Kit::Theme::SoftInk);
}

void EmailSignInPopupView::Refuse(std::string_view term) {
    FieldPanel::ShowRefusal(*_status, *_panel, term);
    // A wrong password may as well be a mistyped address. What the server or the network refused is no fault of a
    // field, and stays until the player tries again.
    if (term == "SignIn/BadAddress") {
        _refusedFields = {_address};
    } else if (term == "SignIn/ShortPassword") {
        _refusedFields = {_password};
    } else if (term == "SignIn/WrongPassword") {
        _refusedFields = {_address, _password};
    } else if (_page == Page::Code && (term == "SignIn/WrongCode" || term == "SignIn/CodeHint")) {
        _refusedFields = {_code};
    } else {
        _refusedFields.clear();
    }
}

void EmailSignInPopupView::OnFieldChanged(const TextInput& field) {
    const bool isAbout =
        std::ranges::any_of(_refusedFields, [&](const Handle<TextInput>& each) { return each.Get() == &field; });
    if (!isAbout) {
        return;
    }
    _refusedFields.clear();
    ShowHint(_page == Page::Code ? "SignIn/CodeHint" : "SignIn/AddressHint");
}

void EmailSignInPopupView::ShowSendText() const {
    _sendText->SetTerm(_password->Text().empty() ? "SignIn/Send" : "SignIn/Verify");
}

void EmailSignInPopupView::Send() {
    if (_page != Page::Address) {
        return;
    }
    const std::string address = Strings::Trim(_address->Text());
    const std::string password = _password->Text();
    if (!LooksLikeAddress(address)) {
        Refuse("SignIn/BadAddress");
        _toFocus = _address;
        return;
    }
    if (!password.empty() && password.size() < ShortestPassword) {
        Refuse("SignIn/ShortPassword");
        _toFocus = _password;
        return;
    }
    if (!IsConnected()) {
        ShowPage(Page::Offline);
        return;
    }
    SignInAsync(address, password).Forget();
}

Task<> EmailSignInPopupView::SignInAsync(std::string address, std::string password) {
    ShowPage(Page::Working);
    _isStartingOver = false;
    _isCodeRefused = false;
    _isMergeDeclined = false;
    _cloudSave->SetLoginType(ELoginType::Email);
    _cloudSave->SetEmailCredentials(address, password);
    const bool isSignedIn = co_await _cloudSave->LoginAsync(
        WhileAlive(this, [this](const AccountConflict& conflict) { OnConflict(conflict); }));
    if (isSignedIn) {
        Preferences::SetString(AddressKey, address);
        // Taking the other account's save restarts the game, and the popup goes with it.
        ShowPage(_cloudSave->IsLoggedIn() ? Page::SignedIn : Page::Working);
        co_return;
    }
    _merge->Close();
    // Offline by now, the popup says why, as it does when it opens offline.
    if (!IsConnected()) {
        _isStartingOver = false;
        ShowPage(Page::Offline);
        co_return;
    }
    ShowPage(Page::Address);
    const bool isDeclined = std::exchange(_isMergeDeclined, false);
    if (!std::exchange(_isStartingOver, false) && !isDeclined) {
        Refuse(TermForFailure(_cloudSave->LastLoginError(), !password.empty()));
    }
}

void EmailSignInPopupView::OnConflict(const AccountConflict& conflict) {
    ShowPage(Page::Working);
    ShowHint({});
    AccountConflict asked = conflict;
    asked.Choose = [this, choose = conflict.Choose](AccountConflictChoice choice) {
        _isMergeDeclined = choice == AccountConflictChoice::Abort;
        choose(choice);
    };
    _merge->Show(asked);
}

Task<std::string> EmailSignInPopupView::AskForCodeAsync(std::string email, CancellationToken token) {
    GiveUpCode();
    const CompletionSource<std::string> source;
    _pendingCode = source;
    _codeSent->SetText(Localization::Translate("SignIn/CodeSent", {{"ADDRESS", email}}));
    ShowPage(Page::Code);
    if (std::exchange(_isCodeRefused, false)) {
        Refuse("SignIn/WrongCode");
    }
    co_return co_await source.GetTask().WithCancellation(token);
}

void EmailSignInPopupView::Verify() {
    if (_page != Page::Code || !_pendingCode) {
        return;
    }
    const std::string code = Strings::Trim(_code->Text());
    if (code.empty()) {
        Refuse("SignIn/CodeHint");
        return;
    }
    ShowPage(Page::Working);
    std::exchange(_pendingCode, std::nullopt)->TrySetResult(code);
}

void EmailSignInPopupView::UseOtherAddress() {
    _isStartingOver = true;
    GiveUpCode();
}

void EmailSignInPopupView::GiveUpCode() {
    if (_pendingCode) {
        std::exchange(_pendingCode, std::nullopt)->TrySetResult("");
    }
}

void EmailSignInPopupView::AskToSignOut() {
    const auto onAnswer = [this](bool isConfirmed) {
        if (isConfirmed) {
            SignOutAsync().Forget();
        }
    };
    const GenericConfirmationPopupData data{.Title = "Profile/SignOut",
                                            .Body = "Profile/SignOutQuestion",
                                            .ConfirmText = "Profile/SignOut",
                                            .CancelText = "Store/Cancel",
                                            .ResultCallback = WhileAlive(this, onAnswer)};
    GetUIController()->OpenPopup<GenericConfirmationPopup>(LifetimeToken(), data, {.Stack = true}).Forget();
}

Task<> EmailSignInPopupView::SignOutAsync() {
    ShowPage(Page::Working);
    // What the last save could not send stays here, and goes with the next sign-in: the hint says where it is.
    co_await _cloudSave->Logout();
    ForgetAddress();
    _address->SetTextWithoutNotify("");
    _password->SetTextWithoutNotify("");
    ShowSendText();
    if (!IsConnected()) {
        // Signed out all the same: the progress stays here, and signing in waits for the server.
        ShowPage(Page::Offline);
        ShowHint("SignIn/SignedOut");
        co_return;
    }
    ShowPage(Page::Address);
    ShowHint("SignIn/SignedOut");
}

} // namespace Corvel
