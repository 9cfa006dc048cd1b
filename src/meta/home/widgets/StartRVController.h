#pragma once

#include "core/services/CachedService.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "meta/home/HomeModel.h"

namespace Corvel {

class Canvas;
class Node;
class RectTransform;
class ScreenLayoutService;
class UIScalingAnimation;

/// The home screen's offer to start with a larger zone for a video, with a button for each of its two arrangements.
class StartRVController final : public Component {
public:
    static constexpr float DefaultChapterX5Position = -130.f;
    static constexpr float OffsetChapterX5Position = -240.f;
    /// Moved in, the offer also rises onto the island, above which it is then drawn: at its usual height it would
    /// cover the end of the World and Season switch.
    static constexpr float DefaultChapterX5Height = 640.f;
    static constexpr float OffsetChapterX5Height = 740.f;

    /// Covers `parent`, with both buttons hidden.
    static Ref<StartRVController> Build(Node& parent);
    /// On a short screen the league's rank needs the room.
    static bool ShouldRepositionChapterOffer();

    Event<> UseStartBigger;

    void Enable(HomeModel::RvTypes type);
    void Disable(bool instantly) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void UseStartBiggerRv() const;
    void ApplyChapterOfferPosition() const;

    CachedService<ScreenLayoutService> _screenLayoutService;
    Handle<UIScalingAnimation> _startBigger;
    Handle<UIScalingAnimation> _startBiggerChapter;
    Handle<RectTransform> _startBiggerChapterTransform;
    Handle<Canvas> _startBiggerChapterCanvas;
};

} // namespace Corvel
