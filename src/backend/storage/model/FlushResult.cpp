/*
 * Ranks flush outcomes by number, so that several results can be reduced to the worst one.
 */
#include "backend/storage/model/FlushResult.h"

namespace Corvel::Backend {

int GetFlushStatusSeverity(FlushStatus status) {
    switch (status) {
    case FlushStatus::Skipped:
        // Lower than success, so that any other outcome replaces it. A new `FlushResult` starts as
        // skipped and is thus a neutral start for merging.
        return -1;
    case FlushStatus::Success:
    case FlushStatus::SuccessLocalOnly:
    case FlushStatus::SuccessAfterSync:
        return 0;
    case FlushStatus::LocalSavedRemoteFailed:
        return 3;
    case FlushStatus::SequenceOutOfOrder:
        return 4;
    case FlushStatus::Failed:
        return 5;
    }
    // Reached only by a value outside the enumerators, which then counts as unsuccessful.
    return 1;
}

bool IsSuccessfulFlushStatus(FlushStatus status) {
    return GetFlushStatusSeverity(status) <= 0;
}

FlushResult MergeFlushResults(const FlushResult& current, const FlushResult& next) {
    return GetFlushStatusSeverity(next.Status) > GetFlushStatusSeverity(current.Status) ? next : current;
}

} // namespace Corvel::Backend
