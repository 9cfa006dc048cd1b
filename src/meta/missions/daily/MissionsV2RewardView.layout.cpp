#include "meta/missions/daily/MissionsV2RewardView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<MissionsV2RewardView> MissionsV2RewardView::Build(Node& parent, float size) {
    auto column = Column(parent, 0.f).Named("Reward").Align(Anchor::Center);
    auto& view = column.Add<MissionsV2RewardView>();
    view._icon = Icon(column, {}, size * 0.62f);
    view._quantity = Title(column, {}, size * 0.3f);
    return view;
}

} // namespace Corvel
