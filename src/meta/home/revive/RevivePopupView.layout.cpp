#include "meta/home/revive/RevivePopupView.h"

#include "economy/display/RewardView.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "meta/home/revive/RevivePopupPlayerView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/NoThanksButtonView.h"
#include "ui/widgets/RvLoadingImageView.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float HeartSize = 270.f;
constexpr float Stagger = 0.06f;

} // namespace

Ref<RevivePopupView> RevivePopupView::Build(Node& parent) {
    Draft root(parent, "Revive");
    auto& view = root->Add<RevivePopupView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), {});
    view._reviveTitleText = popup.ribbon.label;

    view.BuildHeart(Tray(popup).Height(450.f).Clip(Theme::Corner));
    view._killedByPlayerView = RevivePopupPlayerView::Build(popup);
    view._hintLabel = Paragraph(popup, {}, 54.f).Named("Hint");

    const auto choices = Column(popup, 18.f);
    const auto video =
        TextButton(choices, "Video", "Revive/Free", Tones::Reward).WithIcon("video").Width(560.f).Shine();
    const auto gems = TextButton(choices, "Gems", {}).Width(560.f).Shine();
    view._rvButton = video;
    view._rvButton->SetRvLook({.RecolorGraphics = {video.icon, video.label}});
    // A sign turns in place of the video icon until a video is ready.
    video.Add<RvLoadingImageView>(Handle<Button>(video), Handle<Image>(video.icon));
    view._gemButton = gems;
    // The offer's one answer, whichever of the two its price shows: Enter takes it, with the ring on it where the keys
    // steered, as the player dies. It is the match's own question, not one that comes by itself.
    PressOnEnter(video);
    PressOnEnter(gems);
    view._gemCostText = gems.label;
    view._balanceText = Note(choices, {}, 42.f).Named("Balance");

    view._noThanksButtonView = NoThanksButtonView::Build(popup);
    Place(view._noThanksButtonView->Owner()).On(Anchor::Bottom, 0.f, -140.f);

    view._entrances = {{popup.ribbon, Stagger},
                       {view._hintLabel->Owner(), 2 * Stagger},
                       {view._heart, 2 * Stagger},
                       {view._reviveCountText->Owner(), 3 * Stagger},
                       {choices, 4 * Stagger}};
    return root.Wake(view);
}

void RevivePopupView::BuildHeart(Node& tray) {
    Disc(tray, Colors::White, 370.f);
    _ringFill = Ring(tray, 380.f).fill;
    _heartWave = Icon(tray, "home/heart-empty", HeartSize).Tint(Tones::Pink.face).On(Anchor::Center, 0.f, -12.f);

    const auto heart = Icon(tray, "home/heart-empty", HeartSize).Named("Heart").On(Anchor::Center, 0.f, -12.f);
    _heart = heart;
    _heartFillImage = Icon(heart, "home/heart", HeartSize);
    _heartFillImage->SetFillMethod(FillMethod::FromBottom);
    _reviveCountText = Title(tray, {}, 120.f).Named("Countdown").Size(160.f).On(Anchor::Center, 0.f, -4.f);
}

} // namespace Corvel
