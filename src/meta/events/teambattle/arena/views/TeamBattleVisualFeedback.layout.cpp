/*
 * Builds a 600 by 160 box at the parent's centre with an empty label filling it; OnStart later
 * gives the label its text and colour.
 */
#include "meta/events/teambattle/arena/views/TeamBattleVisualFeedback.h"

#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<TeamBattleVisualFeedback> TeamBattleVisualFeedback::Build(Node& parent) {
    Draft root(parent, "VisualFeedback");
    Place(*root).Size(600.f, 160.f).On(Anchor::Center, 0.f, 0.f);
    auto& feedback = root->Add<TeamBattleVisualFeedback>();
    feedback._text = Title(*root, {}, Theme::DisplayText).Fill();
    return root.Wake(feedback);
}

} // namespace Corvel
