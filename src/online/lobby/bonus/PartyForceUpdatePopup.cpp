/*
 * Fills the popup for one of three cases: the friend's game is newer and a store page exists, it
 * is newer without a page, or it is older. SetFriendHasNewerVersion resets what an earlier showing
 * may have changed and stores a new press action. When that action cannot open the page, it calls
 * back to show the address and relabel the button for copying.
 */
#include "online/lobby/bonus/PartyForceUpdatePopup.h"

#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "meta/offers/UpdateWall.h"

namespace Corvel {

std::string PartyForceUpdatePopup::GetStoreLink() {
    return UpdateWall::UpdatePage({});
}

void PartyForceUpdatePopup::Initialize(const PartyForceUpdatePopupData& data) {
    SetFriendHasNewerVersion(data.FriendHasNewerVersion);
}

void PartyForceUpdatePopup::SetFriendHasNewerVersion(bool friendHasNewerVersion) {
    // A game installed from its package has no store page: the popup says how to update, and only closes.
    const bool offersThePage = friendHasNewerVersion && !GetStoreLink().empty();
    // Update and No thanks appear together, and Close appears only without them, so the player has
    // a way out in each case.
    _updateButton->Owner().SetActive(offersThePage);
    _noThanksButton->SetActive(offersThePage);
    _closeButton->Owner().SetActive(!offersThePage);
    // A popup shown again starts with a button that opens the page.
    SetUpdateButtonTerm("Multiplayer/pa_update");
    if (_addressText) {
        _addressText->SetText("");
        _addressText->Owner().SetActive(false);
    }
    // Assigned anew on each call, so that a copy fallback from an earlier showing does not carry
    // over. WhileAlive guards the captured this, as a callback may arrive after the popup is gone.
    _pressUpdate = UpdateWall::UpdateButton(
        {}, {.CouldNotOpen = WhileAlive(this, [this](const std::string& page) { ShowAddressToCopy(page); }),
             .Copied = WhileAlive(this, [this] { SetUpdateButtonTerm("CopiedClipboardToast"); })});
    if (_titleText) {
        _titleText->SetTerm(friendHasNewerVersion ? "Multiplayer/pa_update_required_title"
                                                  : "Multiplayer/pa_friend_version_outdated_title");
    }
    if (_messageText) {
        // A newer friend without a page gets a text of its own, since the Update button is hidden
        // then.
        const char* message = !friendHasNewerVersion ? "Multiplayer/pa_friend_version_outdated_body"
                              : offersThePage        ? "Multiplayer/pa_update_required_body"
                                                     : "Multiplayer/pa_update_required_body_no_page";
        _messageText->SetTerm(message);
    }
}

// Message, address and button label change together, so that the text explains the failure while
// the button offers the copy.
void PartyForceUpdatePopup::ShowAddressToCopy(const std::string& page) {
    if (_messageText) {
        _messageText->SetTerm("Update/CouldNotOpen");
    }
    if (_addressText) {
        _addressText->SetText(page);
        _addressText->Owner().SetActive(true);
    }
    SetUpdateButtonTerm("Update/CopyAddress");
}

void PartyForceUpdatePopup::SetUpdateButtonTerm(std::string_view term) {
    if (const Handle<Label> label = _updateButton->Owner().GetInChildren<Label>()) {
        label->SetTerm(term);
    }
}

void PartyForceUpdatePopup::OnEnable() {
    // The base is enabled first here and disabled last in OnDisable, so the click subscriptions
    // live within its enabled time.
    UIPopupViewWith<PartyForceUpdatePopupData>::OnEnable();
    _updateButton->Clicked.Subscribe(this, &PartyForceUpdatePopup::OnUpdateClicked);
    _closeButton->Clicked.Subscribe(this, &PartyForceUpdatePopup::ClosePopup);
    _noThanksView->Clicked.Subscribe(this, &PartyForceUpdatePopup::ClosePopup);
}

void PartyForceUpdatePopup::OnDisable() {
    _updateButton->Clicked.Unsubscribe(this, &PartyForceUpdatePopup::OnUpdateClicked);
    _closeButton->Clicked.Unsubscribe(this, &PartyForceUpdatePopup::ClosePopup);
    _noThanksView->Clicked.Unsubscribe(this, &PartyForceUpdatePopup::ClosePopup);
    UIPopupViewWith<PartyForceUpdatePopupData>::OnDisable();
}

void PartyForceUpdatePopup::OnUpdateClicked() {
    // The popup stays, so that the player still knows why after coming back from the store.
    if (_pressUpdate) {
        _pressUpdate();
    }
}

} // namespace Corvel
