#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"
#include "ui/progress/ILevelProgressView.h"

#include <map>

namespace Corvel {

enum class LevelProgressDesign { Plain, Milestones, Reskin, Ranking, Light, LightWide, Improved };

/// Hands out the progress bar of the design that the features ask for. A bar is built when it is first wanted.
class LevelProgressController final : public Component, public IService {
public:
    /// Under the interface's canvas.
    static Ref<LevelProgressController> Build(Node& parent);
    static LevelProgressDesign ChooseDesign();

    void OnServiceInitialize() override { View().Setup(); }

    /// When the choice has changed, the bar before it is hidden at once.
    ILevelProgressView& View();
    void Show(bool instantly) { View().Show(instantly); }
    void Hide(bool instantly) { View().Hide(instantly); }

private:
    static Handle<ILevelProgressView> BuildBar(LevelProgressDesign design, Node& parent);

    std::map<LevelProgressDesign, Handle<ILevelProgressView>> _bars;
    Handle<ILevelProgressView> _cachedView;
};

} // namespace Corvel
