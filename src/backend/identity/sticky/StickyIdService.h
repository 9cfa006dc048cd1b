#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Corvel::Backend {

/// Makes the id of a device that has none.
class IStickyIdProvider {
public:
    virtual ~IStickyIdProvider() = default;
    virtual std::string GetStickyId() = 0;
    virtual void Reset() {}
};

/// Keeps the id of a device.
class IStickyIdStorage {
public:
    virtual ~IStickyIdStorage() = default;
    virtual bool IsReady() = 0;
    /// Empty when there is none.
    virtual std::string Load() = 0;
    // These answer whether they succeeded.
    virtual bool Save(const std::string& stickyId) = 0;
    virtual bool Delete() = 0;
};

struct StickyId {
    /// Empty while the storage is not ready.
    std::string Value;
    bool IsPersisted = false;
};

/// Answers the stored id, or makes one and stores it.
class StickyIdService {
public:
    StickyIdService(std::shared_ptr<IStickyIdProvider> provider, std::shared_ptr<IStickyIdStorage> storage)
        : _provider(std::move(provider)), _storage(std::move(storage)) {}

    /// A random id in a file beside the save folder, so that it outlasts the save.
    static StickyIdService ForThisDevice();

    bool IsReady() const { return _storage->IsReady(); }
    StickyId GetOrCreate() const;
    /// Whether the stored id is gone.
    bool Reset() const;

private:
    std::shared_ptr<IStickyIdProvider> _provider;
    std::shared_ptr<IStickyIdStorage> _storage;
};

/// The device's id, and the one that older builds used. No desktop build had another, so by default the two are one.
struct StickyIdWrapper {
    StickyIdService Service = StickyIdService::ForThisDevice();
    std::optional<StickyIdService> LegacyService;

    bool IsReady() const { return Service.IsReady(); }
    StickyId Get() const { return Service.GetOrCreate(); }
    StickyId GetLegacy() const { return LegacyService ? LegacyService->GetOrCreate() : Get(); }
    bool Reset() const;
};

} // namespace Corvel::Backend
