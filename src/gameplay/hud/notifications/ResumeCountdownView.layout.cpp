/*
 * Builds the countdown's node tree: a root that holds the view and one large centred label raised
 * above the middle.
 */
#include "gameplay/hud/notifications/ResumeCountdownView.h"

#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float DigitsSize = 260.f;
/// Above the player, who stands in the middle.
constexpr float Rise = 280.f;

} // namespace

Ref<ResumeCountdownView> ResumeCountdownView::Build(Node& parent) {
    Draft root(parent, "ResumeCountdown");
    auto& view = root->Add<ResumeCountdownView>();
    const auto digits = Title(root, {}, DigitsSize).Named("Digits").Size(400.f, 320.f).On(Anchor::Center, 0.f, Rise);
    digits->SetRaycastTarget(false);
    view._digits = digits;
    // The digits start inactive because IsPlaying reads exactly this flag; left active, the view
    // would report a running count before Play.
    digits.GetNode().SetActive(false);
    return root.Wake(view);
}

} // namespace Corvel
