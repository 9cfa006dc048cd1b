/*
 * Decides whether the power tutorial is due, opens it and plays it. OnOpen locks the button,
 * starts loading the look of the selected character's zone, and after a short delay launches one
 * timeline that brings in the title, the two explanations and the button. Callbacks on that
 * timeline start the two endless illustration loops and finally unlock the button. Confirming
 * stores the seen flag and runs the caller's callback. The tweens here run towards end values, so
 * they rely on the starting alphas, scales and offsets set in Build.
 */
#include "characters/tutorial/CharacterPowersTutorialScreenView.h"

#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "meta/home/flightmode/FlightModeController.h"
#include "skins/SkinController.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinViewConfig.h"
#include "ui/animations/ColorAnimations.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "ui/texts/LabelHelpers.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

// Both ratios are height over width, as for a portrait screen.
constexpr float TallRatio = 16.f / 9.f;
constexpr float WideRatio = 4.f / 3.f;
/// Between the title's last letter and a bolt.
constexpr float BoltGap = 12.f;

/// Fades in and scales up a title.
Tween ShowTitle(Label& title) {
    // Both parts start together. The title must start transparent and shrunk, as Build leaves it,
    // or there is nothing to see.
    return Tween::Sequence()
        .Join(Tween::Fade(title, 1.f, 0.15f).Ease(Ease::OutCubic))
        .Join(Tween::Scale(title.Owner(), 1.f, 0.3f).Ease(Ease::InOutBack));
}

} // namespace

bool CharacterPowersTutorialScreenView::ShouldAppear() {
    const auto characters = ServiceController::TryGet<CharactersManager>();
    if (!characters || !characters->CanShowPowers()) {
        return false;
    }
    // Checked ahead of the SkipAll case below, which stores the flag: without a power skin nothing
    // is stored, and the tutorial can still come up later.
    const auto skins = ServiceController::TryGet<SkinController>();
    const Handle<SkinModel> skin = skins ? skins->GetCurrentSkin() : Handle<SkinModel>{};
    if (!skin || !skin->IsCharacterPowerSkin()) {
        return false;
    }
    if (CharactersUtils::GetFtueChestSequenceType() == FtueChestSequenceType::SkipAll) {
        // Marked as seen although it was not shown, so that it stays away even if the sequence
        // type is different next time.
        SetSeenFlagTrue();
        return false;
    }
    if (VandorStorage::GetInt(AlreadySeenFlag) != 0) {
        return false;
    }
    return CharactersUtils::CharacterPowersEnabled();
}

void CharacterPowersTutorialScreenView::SetSeenFlagTrue() {
    VandorStorage::SetInt(AlreadySeenFlag, 1);
}

void CharacterPowersTutorialScreenView::Open(const CancellationToken& token, const Action& validationCallback) {
    const auto ui = ServiceController::TryGet<UIController>();
    // Without a UIController nothing opens and the callback does not run, so a caller must not
    // count on it.
    if (!ui) {
        return;
    }
    ui->OpenScreen<CharacterPowersTutorialScreenView>(token, {.ValidationCallback = validationCallback}).Forget();
}

Vector2 CharacterPowersTutorialScreenView::BoltsPosition(float ratio) {
    if (ratio >= TallRatio) {
        return {0.f, 0.f};
    }
    // Runs from 0 at 16:9 to 1 at 4:3. A ratio of 14:9 lies halfway, giving 0.5 and a shift of 80;
    // the clamp keeps screens wider than 4:3 at the full 160.
    const float closeness = std::clamp((TallRatio - ratio) / (TallRatio - WideRatio), 0.f, 1.f);
    return {WideScreenBoltShift * closeness, 0.f};
}

void CharacterPowersTutorialScreenView::OnWake() {
    _validateButton->Click.Subscribe(this, &CharacterPowersTutorialScreenView::OnValidatePressed);
}

void CharacterPowersTutorialScreenView::OnOpen() {
    _explanation1Label->SetText(Localization::Translate(_defaultExplanation1Key));
    _defaultExplanation1->SetActive(true);
    ServiceController::Get<HeaderView>()->Hide(true, false, 0.2f);
    // The button is still transparent at this point, so it must not take presses.
    // HandleApparitionComplete undoes both settings at the end of the timeline.
    _buttonGroup->SetBlocksRaycasts(false);
    _buttonGroup->SetInteractable(false);
    // Not awaited: the timeline runs on its own clock, and the zone changes its look whenever the
    // assets arrive.
    LoadZoneAppearance().Forget();
    // Killed with the screen's content, which goes inactive when it closes.
    DelayCall(ApparitionDelay, [this] { LaunchApparitionSequence(); }, TweenLink::KillOnDisable);
}

Task<> CharacterPowersTutorialScreenView::LoadZoneAppearance() {
    const auto characters = ServiceController::Get<CharactersManager>();
    const Handle<CharacterModel> selected = characters->TryGetSelectedCharacter();
    // Without a selected character or a skin, the zone and its shadow keep the colours from Build.
    if (!selected || !selected->ViewConfig().Skin) {
        co_return;
    }
    const Handle<SkinModel> skin = selected->ViewConfig().Skin;
    const std::string outfit = ServiceController::Get<SkinController>()->GetCurrentOutfitId(skin->Id());
    // Comes from the skin itself, so it need not wait for the load.
    _fakeZoneShadow->SetColor(skin->ZoneShadowColor());
    // Lets go of a lease from an earlier opening before the member is given a new one.
    ReleaseSkinAssetsHandle();
    // Kept in a member because the zone goes on showing a texture from these assets after this
    // task ends; OnClose and OnDispose release it.
    _skinAssetsHandle =
        co_await ServiceController::Get<SkinViewConfigsProvider>()->LoadConfig(skin, outfit, OpenToken());
    if (!_skinAssetsHandle.IsValid()) {
        co_return;
    }
    const Ref<Material>& zone = _skinAssetsHandle.Asset()->GetZoneMaterial();
    if (zone && zone->MainTexture()) {
        // White leaves the texture's own colours as they are; the red from Build would tint them.
        _fakeZone->SetColor(Colors::White);
        _fakeZone->SetTexture(zone->MainTexture());
        co_return;
    }
    // Without a texture the zone is a flat area in the skin's colour.
    _fakeZone->SetColor(skin->ZoneColor());
}

void CharacterPowersTutorialScreenView::LaunchApparitionSequence() {
    // The casts avoid an integer division, and the lower bound of 1 avoids dividing by a width of
    // zero.
    const float ratio = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(1, Screen::Width()));
    Vector2 bolts = BoltsPosition(ratio);
    // A long word of the title pushes the bolts out, so that they stand beside it and not on it.
    if (Node* holder = _titleThunderbolts[1]->Owner().Parent()) {
        // The distance from the title's middle to the bolt's inner edge when the bolt is
        // unshifted. The right bolt is measured for both, as the two holders mirror each other.
        const float inner = std::abs(RectTransform::Of(*holder).AnchoredPosition().x) -
                            RectTransform::Of(_titleThunderbolts[1]->Owner()).Size().x / 2.f;
        const float word = _titleBottomLabel->Layout().Extent().width / 2.f;
        // With a holder at 330 and a bolt 150 wide, inner is 255. A word 640 wide then needs 320 +
        // 12 - 255 = 77, which replaces a shift of 0 but not one of 160. A word 400 wide gives
        // -43, and the screen's shift stands.
        bolts.x = std::max(bolts.x, word + BoltGap - inner);
    }
    auto sequence = Tween::Sequence()
                        .Insert(0.f, Tween::Fade(*_backgroundTopGlow, 1.f, 0.3f).Ease(Ease::OutCubic))
                        .Insert(0.f, ShowTitle(*_titleTopLabel))
                        .Insert(0.1f, ShowTitle(*_titleBottomLabel))
                        .Insert(0.35f, Tween::Fade(*_titleThunderbolts[0], 1.f, 0.15f).Ease(Ease::OutQuart))
                        .Insert(0.35f, Tween::Fade(*_titleThunderbolts[1], 1.f, 0.15f).Ease(Ease::OutQuart));
    for (const Handle<Image>& bolt : _titleThunderbolts) {
        // The left bolt's holder is mirrored, so that both move outwards.
        sequence = sequence.Insert(
            0.35f, Tween::AnchoredMove(RectTransform::Of(bolt->Owner()), bolts, 0.15f).Ease(Ease::OutCubic));
    }
    sequence = sequence.InsertCallback(0.35f, this, [this] { _electricityFx->SetActive(true); })
                   .InsertCallback(0.5f, this, [this] {
                       // By 0.5 seconds the titles have reached full scale and the bolts have
                       // finished fading in. Earlier, the idle animations would compete with the
                       // fade for the bolts' alpha.
                       _fontsizeSynchronizer->SetEnabled(true);
                       _fontsizeSynchronizer->Refresh();
                       for (const Handle<UIFadingAnimation>& idle : _thunderboltsIdle) {
                           // Build left the bolts transparent, so the idle animation is told to
                           // start from the full alpha that the fade has just reached.
                           idle->OverrideInitialAlpha(1.f);
                           idle->SetEnabled(true);
                       }
                   });
    // Start times in seconds. The arrow at 1.8 falls between the two.
    const std::pair<float, std::pair<Handle<CanvasGroup>, Handle<CanvasGroup>>> explanations[] = {
        {0.9f, {_explanation1IlluGroup, _explanation1LabelGroup}},
        {2.2f, {_explanation2IlluGroup, _explanation2LabelGroup}}};
    for (const auto& [at, groups] : explanations) {
        const auto& [illustration, label] = groups;
        RectTransform& labelRect = RectTransform::Of(label->Owner());
        // The words slide from the offset of 60 set in Build to -10, while the illustration grows
        // from 0.8 to full size.
        sequence = sequence.Insert(at, Tween::Fade(*illustration, 1.f, 0.3f).Ease(Ease::OutCubic))
                       .Insert(at, Tween::Scale(illustration->Owner(), 1.f, 0.3f).Ease(Ease::OutCubic))
                       .Insert(at, Tween::AnchoredMoveX(labelRect, -10.f, 0.3f).Ease(Ease::OutCubic))
                       .Insert(at, Tween::Fade(*label, 1.f, 0.2f));
    }
    // Each loop starts 0.3 seconds after its illustration, at 0.9 + 0.3 and 2.2 + 0.3, when that
    // has fully appeared. The button is unlocked the same way, at 3.1 + 0.3.
    sequence = sequence.InsertCallback(1.2f, this, [this] { LaunchExplanation1IdleAnimation(); })
                   .Insert(1.8f, Tween::Scale(*_arrow, 1.f, 0.3f).Ease(Ease::OutBack))
                   .Insert(1.8f, Tween::LocalRotate(*_arrow, Vector3{0.f, 0.f, 18.f}, 0.3f).Ease(Ease::OutCubic))
                   .Insert(1.8f, Tween::Fade(*_arrowImage, 1.f, 0.1f))
                   .InsertCallback(2.5f, this, [this] { LaunchExplanation2IdleAnimation(); })
                   .InsertCallback(3.1f, this, [this] { _buttonGroup->Owner().SetLocalScale(Vector3(0.8f)); })
                   .Insert(3.1f, Tween::Scale(_buttonGroup->Owner(), 1.f, 0.3f).Ease(Ease::OutBack))
                   .Insert(3.1f, Tween::Fade(*_buttonGroup, 1.f, 0.2f))
                   .InsertCallback(3.4f, this, [this] { HandleApparitionComplete(); });
    _apparition = sequence.Target(*this).Link(Owner());
}

void CharacterPowersTutorialScreenView::LaunchExplanation1IdleAnimation() {
    // Read before the loop changes them, so that each round can begin from the gauge as it was
    // built: empty, with its icon darkened.
    const float startFill = _gaugeFill1->FillAmount();
    const Color startTint = _gaugeIconTint1->GetColor();
    Tween::Sequence()
        .AppendCallback(this,
                        [this, startFill, startTint] {
                            // Without this reset, every round after the first would find the gauge
                            // already full and the icon already bright.
                            _gaugeFill1->SetFillAmount(startFill);
                            _gaugeIconTint1->SetColor(startTint);
                        })
        .Append(Tween::Fill(*_gaugeFill1, 1.f, 1.f).Ease(Ease::Linear))
        .Append(Tween::Tint(*_gaugeIconTint1, Colors::Black.WithAlpha(0.f), 0.3f).Ease(Ease::OutCubic))
        .AppendInterval(0.5f)
        .Loops(Tween::Forever, LoopMode::Restart)
        .Target(*this)
        .Link(Owner());
}

void CharacterPowersTutorialScreenView::LaunchExplanation2IdleAnimation() {
    Node& gauge = *_gauge2Transform;
    // A function and not one shared tween, because the loop needs a separate pulse for each of the
    // two taps.
    const auto pulse = [&gauge] {
        return Tween::Sequence()
            .Append(Tween::Scale(gauge, 0.9f, 0.06f).Ease(Ease::OutCubic))
            .Append(Tween::Scale(gauge, 1.f, 0.06f).Ease(Ease::InCubic));
    };
    // Spreads a ring to 2.5 times its size as it fades out, and so leaves it large and transparent
    // until the next reset.
    const auto ring = [](Image& image) {
        return Tween::Sequence()
            .Join(Tween::Scale(image.Owner(), 2.5f, 0.5f).Ease(Ease::OutCubic))
            .Join(Tween::Fade(image, 0.f, 0.5f).Ease(Ease::OutCubic));
    };
    Image& first = *_doubleTapFx[0];
    Image& second = *_doubleTapFx[1];
    // One round is two taps. The first ring spreads along with its pulse and costs nothing. The
    // second is appended after its pulse, and the gauge empties, its icon darkens and its glow
    // goes out along with it: this is the tap that fires the power. A pause then holds the empty
    // gauge before the next round.
    Tween::Sequence()
        .AppendCallback(this,
                        [this] {
                            // Undoes what the last round left behind: spread rings, a drained bar,
                            // a darkened icon and no glow.
                            for (const Handle<Image>& tap : _doubleTapFx) {
                                tap->Owner().SetLocalScale(Vector3(1.f));
                                tap->SetAlpha(1.f);
                            }
                            _gaugeFill2->SetAlpha(1.f);
                            _gaugeIconTint2->SetAlpha(0.f);
                            _gaugeGlow->SetAlpha(1.f);
                        })
        .AppendInterval(0.2f)
        .Append(pulse())
        .Join(ring(first))
        .AppendInterval(0.05f)
        .Append(pulse())
        .Append(ring(second))
        .Join(Tween::Fade(*_gaugeFill2, 0.f, 0.3f).Ease(Ease::OutCubic))
        .Join(Tween::Fade(*_gaugeIconTint2, 0.5f, 0.3f).Ease(Ease::OutCubic))
        .Join(Tween::Fade(*_gaugeGlow, 0.f, 0.3f).Ease(Ease::OutCubic))
        .AppendInterval(1.08f)
        .Loops(Tween::Forever, LoopMode::Restart)
        .Target(*this)
        .Link(Owner());
}

void CharacterPowersTutorialScreenView::HandleApparitionComplete() {
    // The counterpart of OnOpen, run at 3.4 seconds when the button has finished appearing.
    _buttonGroup->SetBlocksRaycasts(true);
    _buttonGroup->SetInteractable(true);
}

void CharacterPowersTutorialScreenView::OnValidatePressed() {
    // This check comes before anything is stored or disabled, so a player who is turned back with
    // the popup can press again and has not used up the tutorial.
    if (FeatureManager::Configuration().FlightModeBetterFlow.IsEnabled()) {
        const auto gate = ServiceController::TryGet<FlightModeController>();
        if (gate && !gate->CanStartGame()) {
            gate->ShowInGamePopup();
            return;
        }
    }
    // Keeps a second press from running the callback twice.
    _validateButton->Owner().Get<Button>()->SetInteractable(false);
    // Stored before the callback, so the tutorial counts as seen whatever the callback goes on to
    // do.
    SetSeenFlagTrue();
    if (HasData() && Data().ValidationCallback) {
        Data().ValidationCallback();
    }
}

void CharacterPowersTutorialScreenView::ReleaseSkinAssetsHandle() {
    // Called from both OnClose and OnDispose, and before a load, so it often runs with nothing to
    // release. Putting an empty lease in place means the same assets are not disposed of twice.
    _skinAssetsHandle.Dispose();
    _skinAssetsHandle = {};
}

void CharacterPowersTutorialScreenView::OnClose() {
    ReleaseSkinAssetsHandle();
}

void CharacterPowersTutorialScreenView::OnDispose() {
    UIScreenView::OnDispose();
    // Covers a screen that is disposed of while it still holds its assets.
    ReleaseSkinAssetsHandle();
}

} // namespace Corvel
