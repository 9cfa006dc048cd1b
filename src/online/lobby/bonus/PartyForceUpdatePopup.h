#pragma once

#include "ui/framework/UIPopupView.h"

#include <string>
#include <string_view>

namespace Corvel {

class Button;
class Label;

struct PartyForceUpdatePopupData : PopupData {
    PartyForceUpdatePopupData() = default;
    explicit PartyForceUpdatePopupData(bool friendHasNewerVersion) : FriendHasNewerVersion(friendHasNewerVersion) {}

    bool FriendHasNewerVersion = false;
};

/// Says that the player's game and a friend's cannot play together: with the friend's newer, it offers the store
/// page, or says how to update where the game has none; with the friend's older, it only says so. Where the desktop
/// cannot open the page, it shows the address and offers to copy it.
class PartyForceUpdatePopup final : public UIPopupViewWith<PartyForceUpdatePopupData> {
public:
    static Ref<PartyForceUpdatePopup> Build(Node& parent);

    void SetFriendHasNewerVersion(bool friendHasNewerVersion);
    void OnUpdateClicked();
    void ClosePopup() { Close(); }
    /// The game's store page, from its update settings; empty when it has none.
    static std::string GetStoreLink();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Initialize(const PartyForceUpdatePopupData& data) override;
    void ShowAddressToCopy(const std::string& page);
    void SetUpdateButtonTerm(std::string_view term);

    Handle<Button> _updateButton;
    Handle<Button> _closeButton;
    Handle<Node> _noThanksButton;
    Handle<Button> _noThanksView;
    Handle<Label> _titleText;
    Handle<Label> _messageText;
    /// The page's address, shown where the desktop could not open it.
    Handle<Label> _addressText;
    /// What the Update button does now: it opens the page, or copies its address where that failed.
    Action _pressUpdate;
};

} // namespace Corvel
