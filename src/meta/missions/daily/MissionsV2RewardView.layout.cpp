#include "meta/missions/daily/MissionsV2RewardView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

/// What the icon and the amount take of the height together; the rest is air between them and around.
constexpr float FilledShare = 0.92f;

} // namespace

Ref<MissionsV2RewardView> MissionsV2RewardView::Build(Node& parent, float size, float amountShare) {
    auto column = Column(parent, 0.f).Named("Reward").Align(Anchor::Center);
    auto& view = column.Add<MissionsV2RewardView>();
    view._icon = Icon(column, {}, size * (FilledShare - amountShare));
    view._quantity = Title(column, {}, size * amountShare);
    return view;
}

} // namespace Corvel
