/*
 * Runs the chapter introduction while it is open: the header slides away, a sound and a vibration
 * play, and the character portraits pop in as their icons load. Opening subscribes the two buttons
 * and closing unsubscribes them. The close button is the way into the chapter: it marks the mode
 * as entered, swaps to it and then opens the home. The info button puts an explanation popup over
 * the screen.
 */
#include "meta/chapters/ui/ChaptersIntroScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/assets/AssetLoadExtensions.h"
#include "economy/header/HeaderView.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/season/ChaptersExplanationPopupView.h"
#include "meta/home/HomeController.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"

namespace Corvel {

namespace {

constexpr float HeaderSlideSeconds = 0.2f;
constexpr float VibrationSeconds = 0.7f;
constexpr float PortraitSeconds = 0.35f;
constexpr float PortraitDelay = 0.12f;

} // namespace

void ChaptersIntroScreenView::TrackShown(OpeningType trigger) {
    TrackingHelper::TrackChapterIntroOpened(trigger == OpeningType::Automatic ? "Automatic" : "Manual");
}

void ChaptersIntroScreenView::OnOpen() {
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Hide(/*instantly=*/false, /*fade=*/false, HeaderSlideSeconds);
    }
    _closeButton->Click.Subscribe(this, &ChaptersIntroScreenView::OnCloseButtonClick);
    _infoButton->Click.Subscribe(this, &ChaptersIntroScreenView::OnInfoButtonClick);
    AudioManager::TryPlay("ConfettiBig");
    if (const auto haptics = ServiceController::TryGet<AbstractHapticController>()) {
        haptics->PlayDuration(VibrationSeconds);
    }
    ShowFamilyAsync(OpenToken()).Forget();
}

Task<> ChaptersIntroScreenView::ShowFamilyAsync(CancellationToken token) {
    const auto skins = ServiceController::Get<SkinController>();
    const auto& family = ChaptersController::Config().FamilySkinsOrder;
    // Stops at the shorter of the two lists, so a config with fewer ids leaves slots hidden and
    // extra ids are ignored.
    for (std::size_t index = 0; index < _family.size() && index < family.size(); ++index) {
        const Handle<SkinModel> skin = skins->TryGetSkinById(family[index]);
        if (!skin) {
            continue;
        }
        // Each load is awaited before the next begins, so a slow icon also holds back the ones
        // after it. One that fails leaves its slot hidden, as Build made it.
        _familyIcons[index] = co_await AssetLoadExtensions::SafeLoadAsync<Sprite>(skin->Icon(), token);
        if (_familyIcons[index].Status() != AssetStatus::Succeeded) {
            continue;
        }
        Image& portrait = *_family[index];
        portrait.SetSprite(_familyIcons[index].Result());
        portrait.Owner().SetActive(true);
        // Zero scale comes before the delayed tween, otherwise the portrait would stand at full
        // size until its delay ran out.
        portrait.Owner().SetLocalScale(Vector3(0.f));
        Tween::Scale(portrait.Owner(), 1.f, PortraitSeconds)
            .Ease(Ease::OutBack)
            .Delay(PortraitDelay * static_cast<float>(index))
            .Unscaled()
            .Link(portrait.Owner());
    }
}

void ChaptersIntroScreenView::OnClose() {
    _closeButton->Click.UnsubscribeAll(this);
    _infoButton->Click.UnsubscribeAll(this);
}

void ChaptersIntroScreenView::OnCloseButtonClick() {
    const auto chapters = ServiceController::Get<ChaptersController>();
    chapters->MarkChapterModeEntered();
    TrackingHelper::TrackChapterIntroClosed();
    // The mode changes before the home opens. The level panel's mode handler looks at the current
    // screen, and away from the home it takes its final look without the pop-in.
    chapters->SwapToMode(ProgressionMode::Chapter);
    ServiceController::Get<HomeController>()->Open(HomeOpeningOrigin::IntroScreen);
}

void ChaptersIntroScreenView::OnInfoButtonClick() {
    UiController->OpenPopup<ChaptersExplanationPopupView>(OpenToken()).Forget();
}

} // namespace Corvel
