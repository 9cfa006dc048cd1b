/*
 * Runs the explainer popup, the subtitle that fades out while it is open, and a drawer that slides
 * up from below. SetMode loads the panel of a mode, which stays until another mode is set or the
 * popup has finished closing. Open loads nothing itself, so SetMode has to come first for a panel
 * to be there. The subtitle follows the popup through its opening and closing events.
 */
#include "online/lobby/explainer/PartyExplainerPopupView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/data/Enum.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "online/lobby/OverlayPop.h"
#include "online/lobby/modes/PartyModeTheme.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr float ShowSeconds = 0.2f;
constexpr const char* PopupName = "PartyExplainerPopupView";

} // namespace

void PartyExplainerPopupView::OnEnable() {
    _noThanksView->Clicked.Subscribe(this, &PartyExplainerPopupView::Close);
}

void PartyExplainerPopupView::OnDisable() {
    _noThanksView->Clicked.Unsubscribe(this, &PartyExplainerPopupView::Close);
}

void PartyExplainerPopupView::SetMode(MultiplayerGameMode mode) {
    // A panel already loaded for this mode is kept. After a failed load _panel is empty, so the
    // next call tries again.
    if (!_panel || _panelMode != mode) {
        LoadPanel(mode);
    }
}

void PartyExplainerPopupView::LoadPanel(MultiplayerGameMode mode) {
    // The old panel goes first, so a failure below leaves the popup empty and not with another
    // mode's rules.
    ReleasePanel();
    const auto reference = _theme ? _theme->GetExplainerPanel(mode) : std::nullopt;
    if (!reference || !reference->RuntimeKeyIsValid() || !Assets::Contains(reference->RuntimeKey)) {
        VandorLogger::LogError(fmt::format("[{}] No explainer panel set for {}.", PopupName, Enum::Name(mode)),
                               LogCategory::Multiplayer);
        return;
    }
    _panelHandle = Assets::Load<TemplateAsset>(*reference);
    try {
        // Blocks until the asset is there. A load that throws and one that yields no asset both
        // end with an empty _panel, which releases the handle and logs the error below.
        const Ref<TemplateAsset> asset = _panelHandle.WaitForCompletion();
        _panel = asset ? asset->Instantiate<PartyExplainerPanelView>(*_panelParent) : Ref<PartyExplainerPanelView>{};
    } catch (const std::exception&) {
        _panel = {};
    }
    if (!_panel) {
        _panelHandle.Release();
        VandorLogger::LogError(
            fmt::format("[{}] Failed to load the explainer panel for {}.", PopupName, Enum::Name(mode)),
            LogCategory::Multiplayer);
        return;
    }
    _panelMode = mode;
}

// Destroys the instance before releasing the asset it was made from. It also runs when nothing is
// loaded, so each step has to accept an empty state.
void PartyExplainerPopupView::ReleasePanel() {
    if (_panel) {
        Destroy(_panel->Owner());
    }
    _panel = {};
    _panelMode.reset();
    _panelHandle.Release();
}

bool PartyExplainerPopupView::IsShown() const {
    return _content->Owner().ActiveSelf();
}

void PartyExplainerPopupView::Open() {
    _content->Owner().SetActive(true);
    // Stops a hide still under way, whose completion would deactivate the content and release the
    // panel.
    _show.Kill();
    _show = OverlayPop::Show(_popup->Owner(), *_content, *_popup, ShowSeconds);
    OnOpening.Raise();
}

void PartyExplainerPopupView::Close() {
    _show.Kill();
    // The content stays active and the panel loaded until the hide has played, as both are still
    // visible. OnClosing is raised at once, so the subtitle fades in meanwhile.
    _show = OverlayPop::Hide(_popup->Owner(), *_content, *_popup, ShowSeconds).OnComplete(this, [this] {
        _content->Owner().SetActive(false);
        ReleasePanel();
    });
    OnClosing.Raise();
}

void PartySubtitleView::OnEnable() {
    _canvasGroup = Owner().Get<CanvasGroup>();
    if (ExplainerPopup) {
        ExplainerPopup->OnOpening.Subscribe(this, &PartySubtitleView::Hide);
        ExplainerPopup->OnClosing.Subscribe(this, &PartySubtitleView::Show);
    }
}

void PartySubtitleView::OnDisable() {
    if (ExplainerPopup) {
        ExplainerPopup->OnOpening.Unsubscribe(this, &PartySubtitleView::Hide);
        ExplainerPopup->OnClosing.Unsubscribe(this, &PartySubtitleView::Show);
    }
}

void PartySubtitleView::Hide() {
    _fade.Kill();
    if (_canvasGroup) {
        _fade = Tween::Fade(*_canvasGroup, 0.f, FadeSpeed).Ease(Ease::InSine).Unscaled();
    }
}

void PartySubtitleView::Show() {
    _fade.Kill();
    if (_canvasGroup) {
        _fade = Tween::Fade(*_canvasGroup, 1.f, FadeSpeed).Ease(Ease::OutBack).Unscaled();
    }
}

void PartyDrawerPanel::Open() {
    Owner().SetActive(true);
    _slide.Kill();
    // Read once, before the first slide moves the panel, and then kept: a reading taken in the
    // middle of a slide would become a wrong resting place.
    if (!_rest) {
        _rest = PanelRect->AnchoredPosition();
    }
    const float height = PanelRect->Size().y;
    // Starts one panel height below the rest position: with rest at y 0 and a height of 600, it
    // rises from -600.
    PanelRect->SetAnchoredPosition(*_rest - Vector2{0.f, height});
    _slide = Tween::AnchoredMove(*PanelRect, *_rest, 0.2f).Ease(Ease::OutBack).Unscaled();
    if (CloseHelper) {
        CloseHelper->Owner().SetActive(true);
    }
}

void PartyDrawerPanel::Close() {
    _slide.Kill();
    if (!_rest) {
        _rest = PanelRect->AnchoredPosition();
    }
    const float height = PanelRect->Size().y;
    _slide = Tween::AnchoredMove(*PanelRect, *_rest - Vector2{0.f, height}, 0.1f).Unscaled().OnComplete(this, [this] {
        Owner().SetActive(false);
    });
    // The helper goes at once, so IsOpen already returns false while the panel still slides out.
    if (CloseHelper) {
        CloseHelper->Owner().SetActive(false);
    }
}

bool PartyDrawerPanel::IsOpen() const {
    return Owner().ActiveSelf() && CloseHelper && CloseHelper->Owner().ActiveSelf();
}

void PartyDrawerCloseHelper::OnClick() {
    if (PanelView) {
        PanelView->Close();
    }
    AudioManager::TryPlay("Tap");
    AbstractHapticController::TryPlay(HapticGroups::UiDefaultClick);
}

} // namespace Corvel
