#pragma once

#include <string>

namespace Corvel::Sdk {

/// What the SDK tells servers about the machine.
class DeviceUtils {
public:
    static const std::string& Model();
    static const std::string& OsVersion();
    static std::string Manufacturer() { return "unknown"; }
    /// Such as "540x960".
    static std::string ScreenResolution();
    static std::string Connectivity();
    static bool HasBottomSafeArea();
};

} // namespace Corvel::Sdk
