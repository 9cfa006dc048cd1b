/*
 * Declares the invite popup and the data it opens with. Building chooses one of two looks, after
 * which the data fills the view and UpdateData carries later progress.
 */
#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <string>

namespace Corvel {

class Button;
class Image;
class Label;
class Node;
class SkinModel;

// A snapshot taken by FakeInviteController as the popup opens; later counts come through
// UpdateData and do not alter it.
struct FakeInvitePopupData : PopupData {
    int InviteSentCount = 0;
    /// Empty unless the reward is a skin.
    Handle<SkinModel> Skin;
    CurrencyAmount RewardCurrency;
    // Decides what the close button does.
    bool OpenedAutomatically = false;
};

/// Shows the reward for inviting friends, and how near it is.
class FakeInvitePopupView final : public UIPopupViewWith<FakeInvitePopupData> {
public:
    static Ref<FakeInvitePopupView> Build(Node& parent) { return BuildLook(parent, /*isReskinned=*/false); }
    static Ref<FakeInvitePopupView> BuildReskinned(Node& parent) { return BuildLook(parent, /*isReskinned=*/true); }

    static std::string GetInvitedLocalizedText(int inviteCount, int maxInviteCount);

    /// With `claim` it celebrates, and takes no more invites.
    void UpdateData(int inviteCount, bool claim);
    Vector3 RewardPosition() const;

private:
    // Both looks share this one builder, which creates the nodes and sets the handles below, so
    // the other methods may use them unchecked.
    static Ref<FakeInvitePopupView> BuildLook(Node& parent, bool isReskinned);

    void Initialize(const FakeInvitePopupData& data) override;
    void OnOpen() override;
    void SetReward(const Handle<SkinModel>& skin, CurrencyAmount currency);
    void ShowCount(int inviteCount) const;
    void Celebrate() const;
    void AnimateChest() const;
    void InviteButtonClicked() const;
    void CloseButtonClicked();

    Handle<Node> _reward;
    Handle<Image> _rewardImage;
    Handle<Label> _currencyAmountText;
    Handle<Node> _doneMark;
    Handle<Image> _fillBar;
    Handle<Label> _textCount;
    Handle<Button> _inviteButton;
    Handle<Button> _closeButton;
    // Chosen while building; it affects the count's wording and whether the reward wiggles on
    // opening.
    bool _isReskinned = false;
};

} // namespace Corvel
