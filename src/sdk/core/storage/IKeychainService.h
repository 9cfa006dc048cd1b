#pragma once

#include "engine/async/Task.h"

#include <string>
#include <string_view>

namespace Corvel::Sdk {

/// The store of small secrets, such as session tokens. Any thread may read and write it.
class IKeychainService {
public:
    virtual ~IKeychainService() = default;

    virtual Task<> WaitForReady() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key, std::string_view defaultValue) const = 0;
    /// These answer false, and change nothing, when the change could not be saved.
    virtual bool SetString(const std::string& key, std::string_view value) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
};

} // namespace Corvel::Sdk
