#pragma once

#include "core/async/AsyncService.h"

namespace Corvel {

/// Keeps the save in step with its copy on the backend.
// TODO(cloudsave): everything; as it stands there is no cloud to wait for
class DataSavingController final : public AsyncService {
public:
    void OnServiceInitialize() override {}

    void Initialize() {}
    bool IsReady() const { return false; }
    bool IsUnavailable() const { return true; }
};

} // namespace Corvel
