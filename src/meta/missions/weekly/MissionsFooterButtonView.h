#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Image;
class NavTabView;
class ShineEffect;

/// The missions tab's decoration: while a mission or a day can be claimed, its picture shines, warms and wears a badge.
class MissionsFooterButtonView final : public Component {
public:
    static constexpr float TintSeconds = 0.2f;
    static constexpr Color ClaimableColor{1.f, 0.91f, 0.62f, 1.f};

    /// On the navigation bar's missions tab.
    static Ref<MissionsFooterButtonView> Build(NavTabView& tab);

    void SetClaimable(bool claimable);
    bool IsClaimable() const { return _claimable; }

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnDailyClaimableCountChanged();

    Handle<ShineEffect> _uiShiny;
    Handle<Image> _sheetImage;
    Color _claimableColor = ClaimableColor;
    Handle<NavTabView> _tabView;
    Tween _tint;
    bool _claimable = false;
    bool _followsDailyMissions = false;
};

} // namespace Corvel
