/*
 * Runs the chips that count taps, the number of cards in the chest and the text thrown out by a
 * tap. Chips change through animator triggers, the counter holds its new total at once while a
 * tween brings the shown number after it, and the thrown text moves, fades and destroys itself
 * once started.
 */
#include "chests/popup/PowersChestChipsView.h"

#include "engine/animation/Animator.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/math/Random.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/NumberText.h"
#include "ui/layout/LayoutElementsDisabler.h"

#include <glm/geometric.hpp>

#include <string>

namespace Corvel {

namespace {

constexpr AnimatorId Active = "Active";
constexpr AnimatorId Empty = "Empty";
constexpr float LaunchDistance = 110.f;

} // namespace

void PowersChestChipsView::OnStart() {
    if (!_chips.empty()) {
        _chips.front()->SetTrigger(Active);
    }
}

void PowersChestChipsView::Reset() {
    Show();
    for (const Handle<Animator>& chip : _chips) {
        chip->SetEnabled(false);
        // Rebinding returns the animator to its first state, so a chip that was emptied can light
        // up again.
        chip->Rebind();
        chip->SetEnabled(true);
    }
    if (!_chips.empty() && _chips.front()->Owner().ActiveInHierarchy()) {
        _chips.front()->SetTrigger(Active);
    }
}

void PowersChestChipsView::Show() {
    // A fade left running by Hide would switch the group off when it completes, after it had been
    // shown again.
    Tween::KillAll(*_chipsCanvasGroup);
    _chipsCanvasGroup->SetAlpha(1.f);
    _chipsCanvasGroup->Owner().SetActive(true);
    if (_layoutElementsDisabler) {
        _layoutElementsDisabler->RefreshLayout();
    }
}

void PowersChestChipsView::Hide() {
    const Handle<CanvasGroup> group = _chipsCanvasGroup;
    Tween::Fade(*group, 0.f, 0.1f).Target(*group).OnComplete(this, [group] { group->Owner().SetActive(false); });
}

// With three chips, step 1 empties chip 0, lights chip 1 and leaves chip 2 alone; step 3 or more
// empties all three.
void PowersChestChipsView::SetStep(int step) {
    const int count = static_cast<int>(_chips.size());
    for (int i = 0; i < count; ++i) {
        if (step < count && i == step) {
            _chips[static_cast<std::size_t>(i)]->SetTrigger(Active);
        } else if (i < step || step >= count) {
            _chips[static_cast<std::size_t>(i)]->SetTrigger(Empty);
        }
    }
}

void PowersChestCounterView::SetCounter(int counter) {
    _count.Kill();
    _counter = counter;
    _counterText->SetText(std::to_string(counter));
}

void PowersChestCounterView::AddCounter(int counter) {
    // From 10, adding 5 stores 15 at once and counts the text from 10 to 15. Another call before
    // that ends counts from 15.
    const int from = _counter;
    _counter += counter;
    Node& text = _counterText->Owner();
    Tween::KillAll(text);
    // A killed pulse may have stopped anywhere up to 1.2.
    text.SetLocalScale(Vector3(1.f));
    Tween::Sequence()
        .AppendInterval(0.5f)
        .Append(Tween::Scale(text, 1.2f, 0.1f))
        .Append(Tween::Scale(text, 1.f, 0.2f))
        .Target(text);
    _count.Kill();
    _count = Tween::Count(this, from, _counter, 0.3f, [this](std::int64_t value) {
                 _counterText->SetText(std::to_string(value));
             }).Delay(0.5f);
}

void PowersChestAddCardView::SetData(int count) {
    _countText->SetText(NumberText::Signed(count));
}

void PowersChestAddCardView::OnStart() {
    const Vector2 a = Random::Cosmetic().InsideUnitCircle();
    const Vector2 b = Random::Cosmetic().InsideUnitCircle();
    // The absolute value keeps the launch from pointing downwards. A direction of (0.3, 0.4) has
    // length 0.5, becomes (0.6, 0.8) and starts the text at (66, 88).
    Vector3 direction{a.x, std::abs(b.y), 0.f};
    const float length = glm::length(direction);
    direction = length > 0.00001f ? direction / length : Vector3(0.f);
    Owner().SetLocalPosition(direction * LaunchDistance);
    const Vector3 end{Random::Cosmetic().Range(-50.f, 50.f), Random::Cosmetic().Range(_yRangeFactor.x, _yRangeFactor.y),
                      0.f};
    Tween::LocalMove(Owner(), end, 1.f).Ease(Ease::OutQuad);
    // The fade ends at 0.7 + 0.3 = 1 second, together with the move.
    Tween::Fade(*_canvasGroup, 0.f, 0.3f).Delay(0.7f).Ease(Ease::OutQuad).OnComplete(this, [this] {
        Destroy(Owner());
    });
}

} // namespace Corvel
