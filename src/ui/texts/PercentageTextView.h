#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class Label;

/// Shows a percentage on the label of its node, and rewrites it only when what is shown changes.
class PercentageTextView final : public Component {
public:
    /// "{0}" stands for the percentage.
    const std::string& Format() const { return _format; }
    void SetFormat(std::string format);

    int Value() const;
    void SetValue(int value);
    /// With two decimals.
    void SetFloatValue(float value);

    Label& Text() const;

private:
    void OnWake() override { Render(); }
    void Show(float value, bool hasDecimals);
    void Render() const;

    std::string _format = "{0}";
    float _value = 0.f;
    bool _hasDecimals = false;
};

} // namespace Corvel
