#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "economy/CurrencyAmount.h"
#include "ui/framework/UILease.h"

#include <functional>

namespace Corvel {

class RevivePopupView;
class WorldV3PlayerModel;
struct ReviveArgs;

enum class Placement;

/// Offers the player a way back into the match, for a video or for gems. Each offer ends in exactly one of its two
/// callbacks.
class RevivePopupController final : public AsyncBehaviour, public IService {
public:
    using ReviveCallback = std::function<void(const ReviveArgs&)>;

    void OnServiceInitialize() override {}

    /// The price of a match's nth revive, counted from 1. A percent of 0 or less does not bear on it.
    static CurrencyAmount GetCost(int reviveCount, float playerPaintPercent);
    static float AdaptiveGemCostMultiplier(int reviveCount);
    static Placement GetRevivePlacement(int reviveCount);

    /// Of the latest offer.
    int ReviveCount() const { return _offer.Count; }

    void Show(int reviveCounter, ReviveCallback onRevive, Action onDecline, GameMode gameMode, float paintPercent,
              const Handle<WorldV3PlayerModel>& killedBy);
    /// The player accepts, at the price that was shown.
    void TryToRevive();
    void TryDecline();
    /// Closes the popup, and calls nobody back.
    void Hide();

private:
    struct Offer {
        int Count = 0;
        ReviveCallback OnRevive;
        Action OnDecline;
        GameMode Mode = GameMode::Default;
        float PaintPercent = 0.f;
        Ref<WorldV3PlayerModel> KilledBy;
    };

    static Handle<RevivePopupView> TryGetOpenRevivePopup();

    void Present();
    Task<> OpenPopup();
    void OnTimedOut();
    void ReviveByVideo();
    void ReviveByPaying();
    void GetMissingGems();
    void OnPurchaseComplete(bool success);
    void Succeed();
    void OfferAgain();

    Offer _offer;
    CurrencyAmount _cost;
    UILease _reviveBlock;
};

} // namespace Corvel
