#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

class Image;
class Label;
class RectTransform;
struct XPRoadRankModel;
struct XPRoadStepModel;

/// A rank's badge with its row of stars.
class XPRoadBadgeView final : public Component {
public:
    static constexpr int MaxStars = 3;

    static Ref<XPRoadBadgeView> Build(Node& parent, float size);

    void SetData(const XPRoadRankModel& rank, int starCount) const;

private:
    Handle<Image> _disc;
    Handle<Image> _badgeImage;
    std::vector<Handle<Image>> _starImages;
};

/// The plate with a step's name, in its rank's colours.
class XPRoadRankLabelView final : public Component {
public:
    static Ref<XPRoadRankLabelView> Build(Node& parent);

    void SetData(const XPRoadStepModel& step) const;
    /// A gleam runs across the plate.
    void AnimateReflection();

private:
    void OnDestroy() override { _reflectionSequence.Kill(); }

    Handle<Label> _rankLabel;
    Handle<Image> _mainPanel;
    Handle<Image> _darkPanel;
    Handle<Image> _lightPanel;
    Handle<RectTransform> _reflection;
    std::vector<Handle<Image>> _overrideImages;
    Tween _reflectionSequence;
};

} // namespace Corvel
