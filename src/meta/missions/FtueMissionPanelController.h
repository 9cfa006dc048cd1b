#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/CachedService.h"
#include "economy/CurrencyAmount.h"
#include "engine/assets/AssetHandle.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace Corvel {

class CanvasGroup;
class FirstWeekController;
class Image;
class Label;
class Node;
class RectTransform;
class RewardView;
class SkinModel;
class Sprite;

/// The first week's mission on the home screen: what to do, how far the player is, and the reward under its lock.
/// What it shows and when is the first week's to decide.
class FtueMissionPanelController final : public AsyncBehaviour {
public:
    static constexpr float ApparitionDuration = 0.5f;
    static constexpr float UpdateDuration = 0.3f;

    static Ref<FtueMissionPanelController> Build(Node& parent);

    void Appear();
    void Disappear();
    /// `missionDescription` words the mission in the language of the moment. `midAnimCallback` runs right after the
    /// content changes.
    void SetupMission(std::function<std::string()> missionDescription, CurrencyAmount reward, bool animated,
                      Action midAnimCallback);
    void UpdateProgress(int progress, int goal, bool animated);
    void OpenLock();
    void ResetLock();
    Task<> LoadRewardIcon(Handle<SkinModel> skin);

    const Handle<RectTransform>& CurrencyOrigin() const { return _currencyOrigin; }
    bool Visible() const;
    bool OngoingMissionSwap() const { return _ongoingMissionSwap; }

private:
    void OnStart() override;
    void OnDispose() override;
    void UpdateContent(std::function<std::string()> description, CurrencyAmount reward);
    static std::string ProgressText(int progress, int goal);

    CachedService<FirstWeekController> _firstWeekController;
    AssetHandle<Sprite> _skinIconHandle;
    bool _ongoingMissionSwap = false;

    Handle<Node> _transform;
    Handle<RectTransform> _currencyOrigin;
    Handle<CanvasGroup> _canvas;
    Handle<CanvasGroup> _content;
    Handle<Label> _missionDescription;
    Handle<Label> _progressLabel;
    Handle<Image> _progressGauge;
    Handle<RewardView> _currencyRewardView;
    Handle<Image> _chestRewardView;
    Handle<Image> _skinRewardView;
    Handle<Image> _rewardLock;
    Handle<RectTransform> _lockTransform;
    Handle<Image> _skinOutline;
    Handle<Node> _classicChestGlow;
    Tween _appear;
    Tween _swap;
    Tween _gauge;
    Tween _lock;
};

} // namespace Corvel
