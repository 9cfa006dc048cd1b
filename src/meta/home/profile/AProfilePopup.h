#pragma once

#include "core/async/AsyncWatcher.h"
#include "core/services/CachedService.h"
#include "engine/object/Object.h"
#include "ui/framework/UIPopupView.h"

#include <string>

namespace Corvel {

class DataSavingController;
class DataSavingMergeAccountsView;
class Image;
class Label;
class LoadingView;
class Node;
class ProfileController;
class SaveYourProgressView;
class ShineEffect;
class TextInput;
class WorldPlayerProfileView;

/// The part of a profile that the player can change: the name, the picture and the account.
/// The account is in AProfilePopup.account.cpp.
class AProfilePopup : public UIPopupView {
public:
    /// Shows the sign-in or the signed-in account, as the cloud save's state and sign-in kind say.
    virtual void SetDataSavingView();

protected:
    // For the subclass's template.
    void BuildIdentity(Node& panel);
    void BuildAccount(Node& panel);

    void OnWake() override;
    void OnOpen() override;
    void OnDispose() override;

private:
    // The name and the picture
    void OnProfilePictureClicked() const;
    void OnProfileEditClicked() const;
    void OnProfileDeleteClicked() const;
    void OnNameEditEnded(const std::string& text);
    Task<> SavePlayerName(std::string text);
    Task<> EnsureFontForName();
    void UpdateUsernameView() const;
    void PlayEffect() const;

    // The account
    void OnSignIn() { SignIn().Forget(); }
    void CopyUserIDToClipboard() const;
    void AskToSignOut();
    void AskToDelete();
    void Confirm(const std::string& term, Action onConfirmed);
    Task<bool> BeginAccountAction(std::string clickName, CancellationToken token);
    void EndAccountAction();
    Task<> SignIn();
    Task<> LogOut();
    Task<> DeleteAccount();

    CachedService<ProfileController> _profile;
    CachedService<DataSavingController> _cloudSave;
    CachedService<LoadingView> _loading;
    AsyncWatcher _nameUpdateWatcher;
    AsyncWatcher _logOutWatcher;

    Handle<Node> _shinyVandorCard;
    Handle<ShineEffect> _shine;
    Handle<WorldPlayerProfileView> _worldPlayerProfileView;
    Handle<Node> _editDeleteBubble;
    Handle<TextInput> _username;

    Handle<Node> _dataSavingGroup;
    Handle<Node> _signInGroup;
    Handle<Node> _signOutGroup;
    Handle<SaveYourProgressView> _saveYourProgressView;
    Handle<Label> _signInText;
    Handle<Image> _signOutPlatformImage;
    Handle<Label> _userID;
    Handle<DataSavingMergeAccountsView> _dataSavingMergeAccountsView;
};

} // namespace Corvel
