#pragma once

namespace Corvel::Sdk {

/// A service that has something to stop when it leaves the locator.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Corvel::Sdk
