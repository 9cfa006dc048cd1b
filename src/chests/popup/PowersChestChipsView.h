#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace Corvel {

class Animator;
class CanvasGroup;
class Label;
class LayoutElementsDisabler;

/// The row of chips that counts a chest's taps: the current one glows, those done are empty.
class PowersChestChipsView final : public VandorBehaviour {
public:
    std::vector<Handle<Animator>> _chips;
    Handle<CanvasGroup> _chipsCanvasGroup;
    Handle<LayoutElementsDisabler> _layoutElementsDisabler;

    void Reset();
    void Show();
    void Hide();
    void SetStep(int step);

private:
    void OnStart() override;
};

/// The number of cards a chest holds, which counts up as taps add some.
class PowersChestCounterView final : public VandorBehaviour {
public:
    Handle<Label> _counterText;

    void SetCounter(int counter);
    void AddCounter(int counter);

private:
    int _counter = 0;
    Tween _count;
};

/// The "+5" that a tap throws out of the chest.
class PowersChestAddCardView final : public VandorBehaviour {
public:
    static Ref<PowersChestAddCardView> Build(Node& parent);

    void SetData(int count);

private:
    void OnStart() override;

    Handle<Label> _countText;
    Handle<CanvasGroup> _canvasGroup;
    Vector2 _yRangeFactor{150.f, 300.f};
};

} // namespace Corvel
