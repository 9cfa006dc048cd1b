#include "backend/identity/sticky/StickyIdService.h"

#include "backend/identity/sticky/StickyIdFile.h"
#include "engine/data/Strings.h"
#include "engine/data/codec/Guid.h"

#include <memory>
#include <string>

namespace Corvel::Backend {
namespace {

/// Answers the same id until it is reset, so that a failed save does not make a new device of every retry.
class RandomIdProvider final : public IStickyIdProvider {
public:
    std::string GetStickyId() override { return _id.ToString(); }
    void Reset() override { _id = Guid::New(); }

private:
    Guid _id = Guid::New();
};

} // namespace

StickyIdService StickyIdService::ForThisDevice() {
    return {std::make_shared<RandomIdProvider>(), std::make_shared<StickyIdFile>(StickyIdFile::DefaultPath())};
}

StickyId StickyIdService::GetOrCreate() const {
    if (!_storage->IsReady()) {
        return {};
    }
    if (std::string stored = _storage->Load(); !Strings::IsBlank(stored)) {
        return {std::move(stored), true};
    }
    const std::string made = _provider->GetStickyId();
    return {made, _storage->Save(made)};
}

bool StickyIdService::Reset() const {
    const bool isDeleted = _storage->Delete();
    _provider->Reset();
    return isDeleted;
}

bool StickyIdWrapper::Reset() const {
    const bool isDeleted = Service.Reset();
    return (!LegacyService || LegacyService->Reset()) && isDeleted;
}

} // namespace Corvel::Backend
