/*
 * Shows the seconds since the last reset, with two decimals, and switches the audit indicator.
 */
#include "qa/autorun/AutoRunnerScreenView.h"

#include "engine/data/FormatText.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace Corvel {

void AutoRunnerScreenView::ResetTimer() {
    // `OnEnable` comes through here as well, so the clock starts from zero whenever the overlay is
    // shown.
    _startTime = Time::SinceStartup();
}

void AutoRunnerScreenView::SetAuditActive(bool active) {
    _auditIndicator->SetActive(active);
}

void AutoRunnerScreenView::OnUpdate() {
    _timer->SetText(FormatText("{0:0.00}", Time::SinceStartup() - _startTime));
}

} // namespace Corvel
