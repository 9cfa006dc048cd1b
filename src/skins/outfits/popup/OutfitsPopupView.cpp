/*
 * Shows an outfit at once and stages its character later, when the skin config has loaded.
 * ShowOutfit settles `_currentPrice`, which then decides the label's colour and which way a tap on
 * the buy button goes: a video, the not-enough popup or a direct payment. A finished video and a
 * direct payment meet in EarnPurchasedOutfit, which gives the outfit first and celebrates
 * afterwards. Loading and buying run side by side, so the code that needs `_skinView` either
 * checks it or waits for it. Tweens keep the shadow plane up to date as they run, and are stopped
 * on disposal.
 */
#include "skins/outfits/popup/OutfitsPopupView.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "economy/CurrenciesController.h"
#include "economy/EconomyController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/canvas/layout/LinearLayout.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/vfx/shadows/ShadowsExtendedController.h"
#include "meta/offers/NotEnoughPopUpController.h"
#include "sdk/ads/Placement.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/CharacterOutfitsConfig.h"
#include "skins/outfits/SkinOutfitData.h"
#include "skins/view/PremiumSkinVfxHelper.h"
#include "skins/view/SkinView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/motion/Rotators.h"
#include "ui/sprites/AsyncSpriteLoader.h"
#include "ui/texts/TimerView.h"
#include "ui/widgets/PersistentConfettiView.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float PopInSeconds = 0.3f;
constexpr float PatternFadeSeconds = 0.3f;
// The buttons leave in 0.15 s and the checkmark then grows for 0.25 s, so it is done after 0.4 s,
// together with the turn to the front.
constexpr float ButtonsAwaySeconds = 0.15f;
constexpr float CheckmarkSeconds = 0.25f;
constexpr float TurnToFrontSeconds = 0.4f;
constexpr Vector3 FrontAngles{0.f, -25.f, 0.f};
constexpr float RaysSeconds = 0.5f;
constexpr float CelebrationSeconds = 2.f;
constexpr float HolderAwaySeconds = 0.2f;
constexpr Insets PricedLabelPadding{27.f, 0.f, 0.f, 0.f};
constexpr Insets FreeLabelPadding{32.f, 0.f, 32.f, 0.f};
constexpr int EffectsSortingRaise = 22;

// A skin that belongs to no character goes by its own title.
std::string CharacterNameOf(const SkinModel& skin) {
    const auto character = CharactersUtils::GetCharacterBySkinId(skin.Id());
    return character ? character->ViewConfig().Name() : skin.Title();
}

/// "SPARKY" and "sparky" both read "Sparky".
std::string Capitalised(const std::string& name) {
    return Localization::Capitalize(Localization::ToLower(name));
}

} // namespace

void OutfitsPopupView::OnWake() {
    _buyButtonView->Click.Subscribe(this, &OutfitsPopupView::OnBuyClick);
    _noThanksView->Click.Subscribe(this, &OutfitsPopupView::OnNoThanksClicked);
    _closeButtonView->Click.Subscribe(this, &OutfitsPopupView::OnNoThanksClicked);
}

void OutfitsPopupView::Initialize(const OutfitsPopupViewData& data) {
    // The load below runs under this token, which is tied to the lifetime handed in with the data.
    const CancellationToken token = InitMainTokenSource(data.LifetimeToken);
    _skinLease = {};
    _buyButton->SetInteractable(true);
    InitializeInternal(data.Outfit, token).Forget();
}

void OutfitsPopupView::SetRvPrice() {
    _currencyIcon->Owner().SetActive(false);
    _rvIcon->Owner().SetActive(true);
    _priceText->SetText(Localization::Translate("GetFree"));
    // The switch to a video button is made once; a button that already is one keeps its state and
    // its subscription.
    if (!_buyButtonView->IsRvButton()) {
        _buyButtonView->SetIsRvButton(true);
        _buyButtonView->SetRvLoaded(true);
        _buyButtonView->CheckRvEventSubscription();
    }
}

void OutfitsPopupView::SetCurrencyPrice(const SkinOutfitData& outfit) {
    _currencyIcon->Owner().SetActive(true);
    _rvIcon->Owner().SetActive(false);
    const CurrencyAmount base = CharacterOutfitsController::GetPrice(outfit);
    const auto& offer = Data().Offer;
    if (offer) {
        _currentPrice = offer->Price;
        // The sign is turned round, so that a positive discount reads as a reduction.
        _discountTagText->SetText(Locale::FormatPercent(-offer->DiscountPercentage));
        _discountText->SetText(std::to_string(offer->OriginalPrice.Quantity));
    } else {
        // Without an offer the text is filled in all the same, but OnOpen keeps its container
        // hidden.
        _currentPrice = base;
        _discountText->SetText(base.Currency == Currency::GE
                                   ? CurrencySpriteHelper::FormatCurrency(base.Currency, base.Quantity)
                                   : std::to_string(base.Quantity));
    }
    _priceText->SetText(std::to_string(_currentPrice.Quantity));
    _currencyIcon->SetSprite(CurrencySpriteHelper::GetSpriteForCurrency(base, /*blueOutline=*/true));
}

Task<> OutfitsPopupView::InitializeInternal(Handle<SkinOutfitData> outfit, CancellationToken token) {
    // Held by the coroutine itself, so that the skin is still at hand after the wait, whatever has
    // become of the popup's data.
    const Handle<SkinModel> skin = Data().Skin;
    // Texts, price and colours do not need the config, so they are set before the wait and the
    // popup is readable while the character loads.
    ShowOutfit(*outfit);
    PrepareSkinShadow();

    auto lease = co_await _skinViewConfigsProvider->LoadConfig(skin, outfit->Id, token);
    // The popup may have gone away during the load. The lease that came back is then dropped with
    // this coroutine, and nothing is staged.
    if (token.IsCancelled()) {
        co_return;
    }
    // Kept in a member because StageCharacter instantiates from its asset and the character goes
    // on living after this coroutine ends. OnDispose or the next Initialize lets it go.
    _skinLease = std::move(lease);
    if (!_skinLease.IsValid()) {
        VandorLogger::LogError("[OutfitsPopupView] Skin config missing for " + skin->Id() + "/" + outfit->Id,
                               LogCategory::Assets);
        co_return;
    }
    // Fades to the alpha that ShowOutfit saved: a pattern laid out at 0.3 is set to 0 there and
    // climbs back to 0.3 here.
    Images::LoadSpriteAsync(*_backgroundPattern, outfit->BackgroundPattern, token, PatternFadeSeconds, _patternColor.a);
    StageCharacter();
}

void OutfitsPopupView::ShowOutfit(const SkinOutfitData& outfit) {
    _skinNameText->SetText(Capitalised(CharacterNameOf(*Data().Skin)));
    _titleText->SetText(outfit.Name());
    _descriptionText->SetText(outfit.Description());

    const auto& offer = Data().Offer;
    // Both branches must leave `_currentPrice` set, since UpdateButtons and OnBuyClick read it.
    // SetCurrencyPrice does so itself, while SetRvPrice only changes the looks, so the free price
    // is stored here.
    if (offer && offer->IsFree()) {
        _currentPrice = offer->Price;
        SetRvPrice();
    } else {
        SetCurrencyPrice(outfit);
    }

    _backgroundGradient->SetFirstColor(outfit.BackgroundColorTop);
    _backgroundGradient->SetSecondColor(outfit.BackgroundColorBottom);
    _dividerImage->SetColor(outfit.GlowLineColor);
    for (const Handle<Image>& line : _dividerLines) {
        line->SetColor(outfit.GlowColor);
    }
    _dividerGlowImage->SetColor(outfit.GlowColor);

    // The pattern fades in once it has loaded.
    _patternColor = _backgroundPattern->GetColor();
    _backgroundPattern->SetColor(_patternColor.WithAlpha(0.f));
    _backgroundPattern->SetSprite(nullptr);
}

void OutfitsPopupView::StageCharacter() {
    // Setting `_skinView` is also what lets a purchase made during the load go on to its
    // celebration.
    _skinView = _skinLease.Asset()->Instantiate(*_characterRotator);
    Node& character = _skinView->Owner();
    character.SetLocalPosition({0.f, 0.f, 0.f});
    character.SetLocalRotation(SkinView::UprightRotation());
    character.SetLocalScale(Vector3(0.f));
    PlayStageTween(character, Vector3(1.f));
    // With extended shadows on, PrepareSkinShadow has switched the flat shadow off, so there is
    // nothing to grow.
    if (!IsExtendedShadowsEnabled()) {
        PlayStageTween(_skinShadow->Owner(), Vector3(1.f));
    }
    // Comes after the character is instantiated under the container, so that its nodes get the
    // popup's layer too.
    _skinContainer->SetLayerRecursively(Owner().Layer());
    _skinView->SetSkinLOD(SkinLODType::High, /*setupSkinVfx=*/true, /*forceDefaultContext=*/false,
                          /*shadowWorldFloor=*/0.f, /*castProjectedShadow=*/false);
    // Just over the popup's own canvas, so that the panel does not hide it.
    _skinView->ApplyUIRenderQueue(UISortingOrder::Popups + 1);
    ApplyExtendedShadows();
    // The character's own effects draw over it.
    if (const Handle<PremiumSkinVfxHelper>& effects = _skinView->SkinVFXHelper()) {
        for (const Handle<ParticleRenderer>& renderer :
             effects->Owner().GetAllInChildren<ParticleRenderer>(Search::IncludeInactive)) {
            // Adding to the order, rather than setting it, keeps the effects sorted among
            // themselves: 3 and 5 become 25 and 27.
            renderer->SetSortingOrder(renderer->SortingOrder() + EffectsSortingRaise);
        }
    }
}

void OutfitsPopupView::PlayStageTween(Node& node, Vector3 scale) const {
    // OutBack overshoots the target a little before settling. The shadow plane is worked out anew
    // at every step, as it depends on world position and scale.
    Tween::Scale(node, scale, PopInSeconds).Ease(Ease::OutBack).OnUpdate(this, [this] { UpdateShadowPlane(); });
}

void OutfitsPopupView::OnOpen() {
    if (_header.TryGet()) {
        // Remembered before hiding, so that OnClose brings the plus back only if it was showing.
        _lastHeaderState = _header->VisiblePlus();
        _header->ForceHidePlus();
    }
    const auto& offer = Data().Offer;
    _timerRoot->SetActive(offer.has_value());
    if (offer) {
        _timerView->Initialize(offer->EndDate, {}, /*pulse=*/false, /*setTextOnExpiration=*/true);
    }
    // Three cases follow. No offer shows neither timer nor discount, a priced offer shows both,
    // and a free one shows the timer alone, with the padding of the free label.
    const bool isPricedOffer = offer && !offer->IsFree();
    _discountContainer->SetActive(isPricedOffer);
    _discountTagContainer->SetActive(isPricedOffer);
    _buyLabelGroup->SetPadding(offer && offer->IsFree() ? FreeLabelPadding : PricedLabelPadding);
    UpdateButtons();
}

void OutfitsPopupView::OnOpened() {
    UpdateShadowPlane();
}

void OutfitsPopupView::OnClose() {
    if (_header.TryGet()) {
        if (_lastHeaderState) {
            _header->ForceShowPlus();
        }
        _header->SetSortingOrder(UISortingOrder::ScreensOverlay);
    }
    // The holder carries both the character and its flat shadow, so the two shrink together.
    Tween::Scale(*_characterHolder, 0.f, HolderAwaySeconds).Ease(Ease::OutCubic);
}

void OutfitsPopupView::UpdateButtons() const {
    // Only the colour changes. The button stays tappable when the player is short, because that
    // tap leads to the not-enough popup. A video price never asks for a balance.
    const bool canPay = _currentPrice.Currency == Currency::RV || CurrenciesController::CanSpendCurrency(_currentPrice);
    _priceText->SetColor(canPay ? Colors::White : CantAffordColor);
}

void OutfitsPopupView::OnBuyClick() {
    if (_currentPrice.Currency == Currency::RV) {
        // The video may outlast this popup, so the callback is bound to the view's life.
        ServiceController::Get<QuorvinTallixWrapper>()->ShowRv(
            WhileAlive(this, [this](bool success) { OnRvCompleted(success); }), Placement::character_outfits);
        return;
    }
    if (!CurrenciesController::CanSpendCurrency(_currentPrice)) {
        // Price and callback are copied out before Close, after which the popup's data can no
        // longer be counted on.
        const CurrencyAmount price = _currentPrice;
        Action onComplete = Data().PurchaseCompleteCallback;
        Close();
        ServiceController::Get<NotEnoughPopUpController>()->Show(
            price.Currency, NotEnoughPopUpController::GetRequiredQuanlity(price.Currency, price.Quantity),
            Placement::character_outfits, std::move(onComplete));
        return;
    }
    // The price is taken before the outfit is given, and only after the balance check above has
    // passed.
    CurrenciesController::SpendCurrency(_currentPrice, Placement::character_outfits);
    EarnPurchasedOutfit(LifetimeToken()).Forget();
}

void OutfitsPopupView::OnRvCompleted(bool success) {
    // EarnPurchasedOutfit reads the data straight away, so a video that ends when the data is gone
    // must stop here.
    if (success && HasData()) {
        EarnPurchasedOutfit(LifetimeToken()).Forget();
    }
}

void OutfitsPopupView::OnNoThanksClicked() {
    Close();
}

Task<> OutfitsPopupView::EarnPurchasedOutfit(CancellationToken token) {
    // A copy, because the callback and the handles are needed again after the waits below.
    const OutfitsPopupViewData data = Data();
    const Handle<SkinOutfitData> outfit = data.Outfit;
    const Handle<SkinModel> skin = data.Skin;
    TrackingHelper::TrackCharacterOutfitUnlocked(outfit->Id, data.Offer.has_value(), data.PurchasePlacement);
    PlayPurchased();
    // Given before the first wait, so closing the popup during the celebration does not cost the
    // player the outfit.
    GiveOutfit(skin, outfit, data.Offer.has_value());

    _raysParticle->SetActive(true);
    co_await Delay(RaysSeconds, token);
    // A quick buyer can get here before the config has loaded, when there is no character to
    // celebrate yet.
    co_await WaitUntil([this] { return static_cast<bool>(_skinView); }, token);
    _skinView->PlayCelebration();
    co_await Delay(CelebrationSeconds, token);
    // Comes 2.5 s after the purchase at the earliest, 0.5 for the rays and 2 for the celebration,
    // and later if the character was still loading.
    if (data.BuyCallback) {
        data.BuyCallback({skin, outfit});
    }
    Close();
}

void OutfitsPopupView::PlayPurchased() {
    // Disabled before anything moves, so that a second tap cannot pay again while the button
    // shrinks.
    _buyButton->SetInteractable(false);
    _closeButton->SetInteractable(false);
    // The tap's own bounce would bring the buttons back to full size over the scale below.
    _buyButtonView->StopAnimation();
    _closeButtonView->StopAnimation();
    Tween::Scale(_closeButton->Owner(), 0.f, ButtonsAwaySeconds);
    // The checkmark waits for the buy button to be gone, and starts from zero so that it can grow.
    Tween::Scale(_buyButton->Owner(), 0.f, ButtonsAwaySeconds).OnComplete(this, [this] {
        _checkmark->SetLocalScale(Vector3(0.f));
        _checkmark->SetActive(true);
        Tween::Scale(*_checkmark, 1.f, CheckmarkSeconds).Ease(Ease::OutBack);
    });

    // The idle turning would otherwise go on changing the same rotation as the tween below.
    _characterRotator->Get<RotateView>()->SetEnabled(false);
    Tween::LocalRotate(*_characterRotator, FrontAngles, TurnToFrontSeconds)
        .Ease(Ease::InOutSine)
        .OnUpdate(this, [this] { UpdateShadowPlane(); });
    PersistentConfettiView::TryPlay();
}

void OutfitsPopupView::GiveOutfit(const Handle<SkinModel>& skin, const Handle<SkinOutfitData>& outfit,
                                  bool wasOffered) {
    // The save and the loaded model each hold the unlocked state, so both are updated. The event
    // comes after them and after the character is selected, so its listeners find the new state in
    // place.
    CharacterOutfitPersistentData::UnlockOutfit(outfit->Id);
    outfit->IsUnlocked = true;
    CharacterOutfitPersistentData::SetCurrentOutfit(skin->Id(), outfit->Id);
    if (const auto character = CharactersUtils::GetCharacterBySkinId(skin->Id())) {
        ServiceController::Get<CharactersManager>()->SelectCharacter(character->Id());
    }
    EventBus::FireCharacterOutfitSelected(skin, outfit);
    if (wasOffered) {
        if (const auto outfits = ServiceController::TryGet<CharacterOutfitsController>()) {
            outfits->OnBuy({skin, outfit});
        }
    }
}

void OutfitsPopupView::PrepareSkinShadow() const {
    // An earlier tween still running would overwrite the zero scale set below.
    Tween::KillAll(_skinShadow->Owner());
    _skinShadow->Owner().SetActive(!IsExtendedShadowsEnabled());
    _skinShadow->Owner().SetLocalScale(Vector3(0.f));
}

bool OutfitsPopupView::IsExtendedShadowsEnabled() const {
    // The service is looked up first. A true result therefore also tells callers that
    // `_shadowsExtended` can be used.
    return _shadowsExtended.TryGet() && ShadowsExtendedController::IsFeatureEnabled();
}

void OutfitsPopupView::ApplyExtendedShadows() const {
    if (!_skinView || !IsExtendedShadowsEnabled()) {
        return;
    }
    _shadowsExtended->ApplyActorUiShadow(_skinContainer->Position().y, _skinView->AllSkinnedMeshRenderers());
    UpdateShadowPlane();
}

void OutfitsPopupView::UpdateShadowPlane() const {
    // Tween steps and OnOpened call this at times when the character may not have loaded, or the
    // data may already be gone.
    if (!HasData() || !_skinView || !_skinView->SkinRenderer() || !IsExtendedShadowsEnabled()) {
        return;
    }
    const Vector3 normal = _realSkinShadowReferencePlane->Up();
    // The skin's offset is in model units, so the container's scale converts it. At a world scale
    // of 210, an offset of 0.1 lifts the plane by 21 along its normal.
    const float lift = Data().Skin->RealUiShadowOffsetWorldY() * _skinContainer->WorldScale().y;
    _shadowsExtended->SetShadowPlane(_skinView->SkinRenderer(),
                                     _realSkinShadowReferencePlane->Position() + normal * lift, normal);
}

void OutfitsPopupView::OnDispose() {
    // These nodes carry the tweens started in this class, some of which call back into the view. A
    // newly animated node belongs in this list. The handles are checked because disposal can come
    // before the character, for one, exists.
    for (const Handle<Node>& node :
         {Handle<Node>(_closeButton ? &_closeButton->Owner() : nullptr),
          Handle<Node>(_buyButton ? &_buyButton->Owner() : nullptr), _checkmark, _skinContainer, _characterRotator,
          _characterHolder, Handle<Node>(_skinShadow ? &_skinShadow->Owner() : nullptr),
          Handle<Node>(_skinView ? &_skinView->Owner() : nullptr)}) {
        if (node) {
            Tween::KillAll(*node);
        }
    }
    _skinLease = {};
    UIPopupViewWith<OutfitsPopupViewData>::OnDispose();
}

} // namespace Corvel
