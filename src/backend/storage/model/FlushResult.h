#pragma once

#include "backend/storage/model/StorageObjectDefinition.h"

#include <cstdint>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>

namespace Corvel::Backend {

enum class FlushStatus {
    Success,
    /// Written, but not sent: it is local-only, or the storage is not synchronised yet.
    SuccessLocalOnly,
    /// This device first had to become the master again.
    SuccessAfterSync,
    LocalSavedRemoteFailed,
    SequenceOutOfOrder,
    Skipped,
    Failed,
};

int GetFlushStatusSeverity(FlushStatus status);
bool IsSuccessfulFlushStatus(FlushStatus status);

struct FlushResult {
    FlushStatus Status = FlushStatus::Skipped;
    std::string ErrorMessage;
    std::exception_ptr Exception;
    /// For each key that was refused, the sequence that the backend holds.
    std::map<std::string, std::int64_t> SequenceMismatches;
};

/// The worse of the two, and `current` of equals.
FlushResult MergeFlushResults(const FlushResult& current, const FlushResult& next);

/// An object's local file could not be written.
class FailedToSaveLocalError final : public std::runtime_error, public std::nested_exception {
public:
    FailedToSaveLocalError(const std::string& message, StorageObjectDefinition definition)
        : std::runtime_error(message), Definition(std::move(definition)) {}

    StorageObjectDefinition Definition;
};

} // namespace Corvel::Backend
