#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Label;

/// The overlay of an automated run: its clock, and the buttons that end it and start it over.
class AutoRunnerScreenView final : public Component {
public:
    /// It starts hidden.
    static Ref<AutoRunnerScreenView> Build(Node& parent);

    Event<> ReturnPressed;
    Event<> ResetPressed;

    void ResetTimer();
    void SetAuditActive(bool active);

private:
    void OnEnable() override { ResetTimer(); }
    void OnUpdate() override;

    Handle<Label> _timer;
    Handle<Node> _auditIndicator;
    double _startTime = 0.0;
};

} // namespace Corvel
