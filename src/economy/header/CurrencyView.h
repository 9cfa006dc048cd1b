#pragma once

#include "economy/Currency.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <optional>

namespace Corvel {

class Animator;
class Label;
class ParticleImage;

/// One counter of the header.
class CurrencyView final : public Component {
public:
    static Ref<CurrencyView> Build(Node& parent, Currency currency);

    Currency GetCurrency() const { return _currency; }
    /// What it shows now.
    std::int64_t LastValue() const { return _lastValue; }
    Node& IconNode() const;
    Node& PlusButton() const { return *_plus; }
    Label& Text() const { return *_text; }

    /// Ends a running count, and shows the value at once.
    void SetValue(std::int64_t value);
    /// From `from`, or else from where the count before it would have ended.
    void CountTo(std::int64_t value, float seconds, std::optional<std::int64_t> from = {});
    void CompleteCount() const { _count.Kill(); }
    void SetMuted(bool isMuted) { _isMuted = isMuted; }

private:
    void Show(std::int64_t value);
    void Tick(std::int64_t value);
    void SetCollecting(bool isCollecting) const;

    Currency _currency = Currency::None;
    std::int64_t _lastValue = 0;
    Handle<Label> _text;
    Handle<Animator> _icon;
    Handle<ParticleImage> _particle;
    Handle<Node> _plus;
    Tween _count;
    bool _isMuted = false;
};

} // namespace Corvel
