/*
 * Builds the node tree of the claim overlay in code and stores the parts that the overlay's
 * methods use in its handles. A dimmer and a blocker fill the area behind a popup panel, which
 * holds the prize row, a line of text and the three choices.
 */
#include "social/partyleaderboards/popup/ClaimRewardOverlay.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/scene/Template.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIViewKinds.h"
#include "ui/kit/Kit.h"
#include "ui/widgets/PersistentConfettiView.h"

namespace Corvel {

using namespace Kit;

namespace {

// An offset on top of the popup order, not an absolute sorting order.
constexpr int ForegroundOrder = 5;

} // namespace

Ref<ClaimRewardOverlay> ClaimRewardOverlay::Build(Node& parent) {
    Draft root(parent, "ClaimRewardOverlay");
    auto& overlay = root->Add<ClaimRewardOverlay>();
    Place(*root).Fill();
    overlay._group = root->Add<CanvasGroup>();
    // Above the player's own row, which the board draws over its other rows.
    auto& canvas = root->Add<Canvas>();
    // The canvas is nested in the popup, so it needs the override for its own sorting order to
    // count.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(UISortingOrder::Popups + ForegroundOrder);
    Dimmer(*root);
    Blocker(*root).Fill();

    const auto panel = Popup(*root, "Multiplayer/pa_milestones_claim_title", Tones::Reward);
    overlay._panel = panel;
    overlay._prizeContainer = Row(panel, 24.f).Height(300.f).Align(Anchor::Center);
    // Created without words, as is the label of the multiply button: Show fills both in, because
    // their texts contain the multiplier.
    overlay._multiplyTitleText = Paragraph(panel, {}).Named("MultiplyTitle");

    const auto choices = Row(panel);
    const auto claim = TextButton(choices, "Claim", "Multiplayer/pa_milestones_claim", Tones::Go).Grow();
    overlay._claimButton = claim;
    const auto multiply = TextButton(choices, "Multiply", {}, Tones::Reward).WithIcon("video").Grow();
    overlay._multiplyButton = multiply;
    overlay._multiplyText = multiply.label;
    // In the panel: under it, the words lay over the board's own "No, thanks".
    const auto later = DeclineRow(panel, "Multiplayer/pa_milestones_later");
    // The escape key acts as the "later" choice, so it leaves the rewards unclaimed.
    PressOnEscape(later);
    overlay._cancelButton = later;

    overlay._confetti = PersistentConfettiView::Build(*root);
    // Waking comes last, since OnEnable subscribes to the three buttons and needs their handles
    // set.
    return root.Wake(overlay);
}

} // namespace Corvel
