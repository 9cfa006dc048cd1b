#include "sdk/core/async/AsyncExtensions.h"

#include "sdk/core/diagnostics/LogContext.h"

namespace Corvel::Sdk {

void AsyncExtensions::Forget(const AnyTask& task) {
    task.OnOutcome([](Corvel::Detail::TaskState* outcome) {
        if (outcome && outcome->Status() == TaskStatus::Faulted) {
            CoreLogger::Core().Exception(outcome->ObserveFailure());
        }
    });
}

} // namespace Corvel::Sdk
