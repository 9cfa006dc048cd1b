#pragma once

#include "core/services/CachedService.h"
#include "engine/async/Task.h"
#include "ui/framework/UIPopupView.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class DataSavingController;
class DataSavingMergeAccountsView;
class Label;
class NakamaService;
class Node;
class TextInput;
class UIButtonView;
struct AccountConflict;

/// Signs the player in by e-mail, so that the save follows them to another computer: the address (and a password, if
/// they keep one), then the code that the server mails there. When the address already holds another save, it asks
/// which to keep. Signed in, it shows the address and signs out. While the game plays offline it says why, and asks for
/// nothing until its server answers again.
class EmailSignInPopupView final : public UIPopupView {
public:
    /// The address that this computer is signed in with, kept to show it after a restart.
    static constexpr std::string_view AddressKey = "EmailSignInAddress";
    /// Signed out, from here or the profile: the next sign-in starts from an empty address, since it may be another's.
    static void ForgetAddress();

    static Ref<EmailSignInPopupView> Build(Node& parent);

    /// Shows the code page and waits for the player's code; empty when they give none.
    Task<std::string> AskForCodeAsync(std::string email, CancellationToken token);
    /// The code just given was wrong: the next question says so.
    void CodeRefused() { _isCodeRefused = true; }

    /// The player's message for a failed sign-in, as a term of the string tables.
    static std::string_view TermForFailure(const std::exception_ptr& error, bool hasPassword);

private:
    enum class Page { Address, Code, Working, SignedIn, Offline };

    void OnWake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    std::string KnownAddress() const;
    /// Signed in to a server that the game can reach, so that a sign-in can be asked for.
    bool IsConnected() const;
    /// Why the game plays offline, in the player's words.
    std::string OfflineReason() const;
    /// Follows the connection: the offline page while there is none, the address once it is back.
    void FollowConnection();
    void ShowPage(Page page);
    void ShowHint(std::string_view term) const;
    /// Shows a refusal, which stays until the next page, or until one of the fields it is about changes.
    void Refuse(std::string_view term);
    /// A field was changed: a refusal about it is no longer true.
    void OnFieldChanged(const TextInput& field);
    void Send();
    /// The address page's button mails a code, or with a password signs in with it.
    void ShowSendText() const;
    void Verify();
    void UseOtherAddress();
    void AskToSignOut();
    void GiveUpCode();
    Task<> SignInAsync(std::string address, std::string password);
    Task<> SignOutAsync();
    void OnConflict(const AccountConflict& conflict);

    CachedService<DataSavingController> _cloudSave;
    CachedService<NakamaService> _session;

    Handle<Node> _panel;
    Handle<Label> _title;
    Handle<Node> _addressPage;
    Handle<Node> _codePage;
    Handle<Node> _signedInPage;
    Handle<TextInput> _address;
    Handle<TextInput> _password;
    Handle<TextInput> _code;
    Handle<Node> _offlinePage;
    /// A cloud that turns while the server works on the player's request.
    Handle<Node> _workingPage;
    Handle<Label> _offlineReason;
    Handle<Label> _codeSent;
    Handle<Label> _signedInAs;
    Handle<Label> _status;
    Handle<UIButtonView> _send;
    Handle<Label> _sendText;
    Handle<UIButtonView> _verify;
    Handle<UIButtonView> _otherAddress;
    Handle<UIButtonView> _signOut;
    Handle<UIButtonView> _close;
    Handle<DataSavingMergeAccountsView> _merge;
    /// Takes the focus in the next frame.
    Handle<TextInput> _toFocus;
    /// The fields that the refusal on show is about; none for one about the server or the network.
    std::vector<Handle<TextInput>> _refusedFields;

    Page _page = Page::Address;
    std::optional<CompletionSource<std::string>> _pendingCode;
    bool _isCodeRefused = false;
    /// The player chose to start over, so the sign-in that ends now needs no message.
    bool _isStartingOver = false;
    /// The player answered the question of which progress to keep with "Not now": no failure to tell of either.
    bool _isMergeDeclined = false;
    /// A field had the focus at the end of the last frame.
    bool _wasTyping = false;
    /// Until the next nudge of a session that waits to try its server again.
    float _secondsToNudge = 0.f;
};

} // namespace Corvel
