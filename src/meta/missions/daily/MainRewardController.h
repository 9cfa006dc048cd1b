#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "meta/missions/daily/MissionsV2Records.h"

#include <vector>

namespace Corvel {

class RectTransform;

/// The main reward track: a cycle of rewards, each earned after a number of claimed daily missions.
class MainRewardController final : public Object {
public:
    explicit MainRewardController(std::vector<RawMainRewardModel> models);

    /// With the on-screen element that the reward flies from.
    Event<CurrencyAmount, Handle<RectTransform>> RewardEarned;

    int Index() const { return _index; }
    int Progress() const { return _progress; }
    int Goal() const;
    bool Dirty() const { return _dirty; }
    /// Evaluated once per entry, as soon as the economy answers; a chest that cannot be given becomes its fallback.
    CurrencyAmount Reward();
    const Handle<RectTransform>& RewardPosition() const { return _rewardPosition; }

    void LoadProgress(int index, int progress);
    /// One more claimed mission; the last one that an entry needs earns its reward and moves the track on.
    void GainProgress();
    void IncrementIndex();
    void SetRewardPosition(Handle<RectTransform> element) { _rewardPosition = std::move(element); }
    void MarkSaved() { _dirty = false; }

    static CurrencyAmount FilterChest(CurrencyAmount reward);

private:
    int Wrap(int index) const;

    std::vector<RawMainRewardModel> _models;
    bool _rewardResolved = false;
    CurrencyAmount _reward{};
    int _index = 0;
    int _progress = 0;
    bool _dirty = false;
    Handle<RectTransform> _rewardPosition;
};

} // namespace Corvel
