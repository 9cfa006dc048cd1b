#pragma once

#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "economy/CurrencyAmount.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "meta/home/invite/FakeInviteDataModel.h"

namespace Corvel {

class FakeInvitePopupView;
class SkinModel;
class UIController;

/// Rewards the player, once, for sharing an invitation often enough. On a desktop, sharing copies it.
class FakeInviteController final : public AsyncService {
public:
    static constexpr int InvitesForReward = 5;

    FakeInviteDataModel Model;
    Event<> Claimed;

    void OnServiceInitialize() override {}

    static bool IsEnabled();
    static bool IsReskinned();
    static CurrencyAmount RewardCurrency();
    /// The same locked skin from run to run. Empty when none is left.
    static Handle<SkinModel> GetSkinModel();

    void AddGameCount();
    /// Opens the popup, once, after enough games.
    bool CheckAndShow();
    void ShowInvitePopup(bool autoOpened);
    void OpenShareSheet(const Action& onInviteSent);

private:
    void OnDispose() override;
    Task<> OpenPopup(bool autoOpened);
    void AddInviteSentCount();
    void ClaimReward(const Handle<FakeInvitePopupView>& popup);
    void GrantChest(CurrencyAmount chest) const;
    void GrantSkin(const Handle<SkinModel>& skin) const;

    CachedService<UIController> _ui;
};

} // namespace Corvel
