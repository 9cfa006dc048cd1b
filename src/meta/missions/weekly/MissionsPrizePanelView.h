#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

namespace Kit {
class Plate;
}

class Image;
class Label;
class MissionDayModel;
class MissionsV2RewardView;
class Node;

class RectTransform;
class ShineEffect;
class UIGradient;
class UIButtonView;
struct MissionUiTheme;

/// The small arrow under the day strip that points at the current day, and shrinks away near the panel's edges.
class MissionsPrizePanelArrowView final : public Component {
public:
    static constexpr float EdgeMargin = 70.f;
    static constexpr float FadeWidth = 20.f;

    void SetTarget(const Handle<RectTransform>& target, bool smooth);
    /// The scale for an anchored x within a parent of that width.
    static float ScaleAt(float anchoredX, float parentWidth);

private:
    friend class MissionsPrizePanelView;
    void OnUpdate() override;

    Handle<RectTransform> _target;
    Handle<RectTransform> _rect;
    Handle<RectTransform> _parentRect;
    bool _followTarget = true;
};

/// The day's reward on the weekly missions screen: what it is, how many of the day's missions are claimed, and the
/// claim once they all are. Its colours follow the prize and the day's state.
class MissionsPrizePanelView final : public AsyncBehaviour {
public:
    static Ref<MissionsPrizePanelView> Build(Node& parent);

    Event<Handle<MissionDayModel>> Claim;

    void SetData(const Handle<MissionDayModel>& day, bool instantly);
    /// The claimable state: the claim shines and the title says so.
    void Complete(bool instantly);
    void UpdateProgress(int current, int target, bool instantly);
    /// Claimed missions over the day's missions.
    void SetProgress(bool instantly);
    /// Once the day's prize is taken: the day again, at once.
    void SetClaimed();
    void GoNextDay(const Handle<MissionDayModel>& next) { SetData(next, false); }
    void ClaimPrize();
    Handle<RectTransform> RewardTransform() const { return _rewardRect; }
    Vector3 CurrencyPosition() const;
    Handle<MissionsPrizePanelArrowView> Arrow() const { return _arrow; }

private:
    static constexpr float SpiralDegreesPerSecond = 20.f;
    static constexpr float WavesUnitsPerSecond = 30.f;
    /// The waves' period.
    static constexpr float WavesWrap = 192.f;

    void OnWake() override;
    void OnUpdate() override;
    void ApplyTheme(const MissionUiTheme& theme, bool instantly);
    void SetPattern(std::string_view art);
    void BuildDecor(Node& panel);
    std::string DayText(const std::string& key) const;

    Handle<MissionDayModel> _day;
    Handle<Node> _panel;
    Handle<Kit::Plate> _background;
    Handle<Kit::Plate> _claimPlate;
    Handle<Image> _glow;
    Handle<Image> _arrowImage;
    Handle<Label> _title;
    Handle<Label> _completeTitle;
    Handle<Node> _progress;
    Handle<MissionsV2RewardView> _rewardView;
    Handle<RectTransform> _rewardRect;
    Handle<Image> _progressFill;
    Handle<Label> _progressText;
    Handle<UIButtonView> _claimButton;
    Handle<Node> _claimBubble;
    Handle<Node> _claimedMark;
    Handle<MissionsPrizePanelArrowView> _arrow;

    // What a theme changes besides the colours of the face and the glow.
    Handle<Image> _backgroundImage;
    Handle<UIGradient> _backgroundGradient;
    Handle<ShineEffect> _claimShiny;
    Handle<Image> _pattern;
    std::vector<Handle<Image>> _dots;
    std::vector<Handle<Image>> _splashes;
    Handle<RectTransform> _idleWaves;
    Handle<Node> _idleSparkles;
    Handle<Node> _idleSpiral;
    Handle<Node> _idleSpiralInternal;
    Handle<Node> _idleDiamond;
    Tween _patternSwap;
    int _ongoingIdle = 0;
};

} // namespace Corvel
