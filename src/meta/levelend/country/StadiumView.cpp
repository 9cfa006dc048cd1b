#include "meta/levelend/country/StadiumView.h"

#include "engine/scene/Template.h"
#include "meta/world/WorldLeagueController.h"
#include "ui/kit/Kit.h"

namespace Corvel {

Ref<StadiumView> StadiumView::Build(Node& parent) {
    Draft root(parent, "Stadium");
    auto& view = Kit::Place(root).Fill().Add<StadiumView>();
    // Narrow enough to leave room at its right end for home's video offer, which the league moves in beside it.
    const auto row = Kit::Row(root, 24.f).On(Anchor::Center, 0.f, -150.f);
    const auto crowns = Kit::Pill(row, "crown").Width(190.f);
    const auto rank = Kit::Pill(row, "trophy").Width(190.f).Hidden();
    view._crown = crowns.icon;
    view._crownCount = crowns.label;
    view._rankPill = rank;
    view._rankText = rank.label;
    return root.Wake(view);
}

void StadiumView::SetCrownCount(int crowns) {
    _crownCount->SetText(std::to_string(crowns));
}

void StadiumView::SetRank(int rank) {
    _rank = rank;
    _rankText->SetText(fmt::format("#{}", rank));
    _rankPill->SetActive(_showRank && rank != WorldLeagueController::Unranked);
}

void StadiumView::SetShowRank(bool showRank) {
    _showRank = showRank;
    SetRank(_rank);
}

} // namespace Corvel
