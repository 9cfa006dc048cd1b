#pragma once

#include "engine/runtime/Application.h"
#include "utils/BuildInfo.h"

#include <string_view>

namespace Corvel::Sdk {

/// What the SDK tells servers about this program.
struct PlatformUtils {
    static constexpr const char* PlatformString = "linux";
    static inline const char* const& Version = Application::Version;
    static constexpr const char* InstallMode = "DeveloperBuild";
    static constexpr std::string_view BundleId = BuildInfo::ApplicationId;
    static constexpr const char* SdkVersion = "1.0.0";
};

} // namespace Corvel::Sdk
