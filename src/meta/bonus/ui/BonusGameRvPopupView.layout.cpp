/*
 * Lays out the popup that sells more time for a video: a tray with a stopwatch and the seconds, a
 * hint, the video button and the refusal under it. The handles filled here are the ones the view's
 * logic subscribes to and writes.
 */
#include "meta/bonus/ui/BonusGameRvPopupView.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Kit.h"
#include "ui/transitions/UITransition.h"
#include "ui/widgets/NoThanksButtonView.h"
#include "ui/widgets/RvLoadingImageView.h"

namespace Corvel {

using namespace Kit;

Ref<BonusGameRvPopupView> BonusGameRvPopupView::Build(Node& parent) {
    Draft root(parent, "BonusGameRv");
    auto& view = root->Add<BonusGameRvPopupView>();
    const auto popup = Popup(view.CreateContent(UITransitions::Popup()), "BonusGame/MoreTime");

    const auto tray = Tray(popup).Height(360.f);
    Glow(tray, Tones::Reward.face.WithAlpha(0.5f), 340.f).On(Anchor::Center, -120.f, 0.f);
    Icon(tray, "stopwatch", 220.f).On(Anchor::Center, -120.f, 0.f);
    // Left empty, as OnOpen writes the seconds. At 320 wide around 150 it begins at -10, just
    // where the 220 wide stopwatch around -120 ends.
    view._timeText = Title(tray, {}, 150.f).Size(320.f, 200.f).On(Anchor::Center, 150.f, 0.f).Tint(Tones::Reward.face);
    Paragraph(popup, "BonusGame/MoreTimeHint", Theme::BodyText).Named("Hint");

    const auto video =
        TextButton(popup, "Video", "BonusGame/Watch", Tones::Reward).WithIcon("video").Width(560.f).Shine();
    video.Add<RvLoadingImageView>(Handle<Button>(video), Handle<Image>(video.icon));
    Handle<UIButtonView>(video)->SetRvLook({.RecolorGraphics = {video.icon, video.label}});
    PressOnEnter(video);
    view._acceptButton = video;

    view._noThanksView = NoThanksButtonView::Build(popup);
    // A negative offset from the bottom anchor puts the refusal below the popup's lower edge.
    Place(view._noThanksView->Owner()).On(Anchor::Bottom, 0.f, -140.f);
    return root.Wake(view);
}

} // namespace Corvel
