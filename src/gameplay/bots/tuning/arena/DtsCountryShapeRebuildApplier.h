#pragma once

namespace Corvel::DtsCountryShapeRebuildApplier {

/// For the next level. The bots controllers go on holding their bots through it.
void RebuildOnCountryCompleteTransition();
bool IsRebuildingOnCountryComplete();

/// For the next attempt, at another size. The bots live through it.
void RebuildOnFailedAttempt();
bool PendingReconcileAfterPerAttemptShrink();
/// At the start of that attempt: cuts the zones to the new coast, and brings in whoever was left in the sea.
void ReconcileIfPending();

} // namespace Corvel::DtsCountryShapeRebuildApplier
