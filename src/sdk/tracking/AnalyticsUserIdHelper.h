#pragma once

#include <string>

namespace Corvel::Sdk {

/// The random name under which analytics knows this installation.
class AnalyticsUserIdHelper {
public:
    static const std::string& GetUserId();
};

} // namespace Corvel::Sdk
