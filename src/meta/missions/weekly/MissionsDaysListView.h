/*
 * Declares the two layers of the weekly strip: a list that keeps the cells in day order and a cell
 * that shows one day. The list passes each cell its day and whether it is the current one, and
 * later asks single cells to play their change. Build is the way to get either, since it fills the
 * handles that the other methods use unchecked.
 */
#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class Image;
class Label;
class MissionDayModel;
class MissionsPrizePanelArrowView;
class MissionsStateModel;
class MissionsV2RewardView;
class Node;
class RectTransform;
class UIButtonView;

/// One day of the weekly strip: its name, reward and state.
class MissionsDayView final : public Component {
public:
    static constexpr Color CommonChestColor{0.635f, 0.925f, 1.f, 1.f};
    static constexpr Color RareChestColor{0.996f, 0.941f, 0.278f, 1.f};
    static constexpr Color EpicChestColor{0.953f, 0.6f, 1.f, 1.f};
    static constexpr Color LegendaryChestColor{1.f, 1.f, 0.102f, 1.f};
    static constexpr Color ClassicChestColor{0.733f, 0.871f, 1.f, 1.f};
    static constexpr Color CoinsColor{1.f, 0.992f, 0.4f, 1.f};
    static constexpr Color GemsColor{0.922f, 0.576f, 0.949f, 1.f};
    static constexpr float CurrentSize = 138.f;
    // Sides of a square, used both at once by SetData and as tween targets by SetCompleted and
    // SetCurrent.
    static constexpr float OtherSize = 116.f;

    static Ref<MissionsDayView> Build(Node& parent, std::string name);
    /// White for anything but chests, coins and gems.
    static Color OutlineColor(CurrencyAmount reward);

    void SetData(const Handle<MissionDayModel>& day, bool isCurrent);
    void SetPrizeArrow(Handle<MissionsPrizePanelArrowView> arrow) { _arrowView = std::move(arrow); }
    void SetCompleted();
    // Unlike SetCompleted, this also writes to the model, setting the day's state to Current;
    // without a day it does nothing.
    void SetCurrent();
    const Handle<MissionDayModel>& Day() const { return _day; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnClicked();
    void ApplyDayStateVisuals();

    Handle<MissionDayModel> _day;
    // Kept from SetData, so SetCurrent can colour the outline with it.
    CurrencyAmount _reward{};
    // The card inside the fixed slot. Resizing it leaves the slot's width alone, so the
    // neighbouring days stay in place.
    Handle<RectTransform> _cell;
    Handle<Image> _outline;
    Handle<Image> _checkmark;
    Handle<Image> _lock;
    Handle<Image> _overlay;
    Handle<Label> _dayText;
    Handle<MissionsV2RewardView> _prizeView;
    Handle<UIButtonView> _button;
    // Null until SetPrizeArrow is called, and tested before use.
    Handle<MissionsPrizePanelArrowView> _arrowView;
};

/// The strip of the week's days at the top of the weekly missions screen.
class MissionsDaysListView final : public Component {
public:
    static Ref<MissionsDaysListView> Build(Node& parent);

    void SetData(const Handle<MissionsStateModel>& week);
    void GoNextDay(const Handle<MissionDayModel>& currentDay, const Handle<MissionDayModel>& nextDay);
    void SetDayCompleted(const Handle<MissionDayModel>& day);
    const std::vector<Handle<MissionsDayView>>& Days() const { return _days; }
    void SetPrizeArrow(const Handle<MissionsPrizePanelArrowView>& arrow);

private:
    Handle<MissionsDayView> CellOf(const MissionDayModel& day) const;

    // Filled once by Build; a cell's position here is the day index that CellOf looks up.
    std::vector<Handle<MissionsDayView>> _days;
};

} // namespace Corvel
