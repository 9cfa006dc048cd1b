/*
 * Reads device facts from the engine: model and system name once per process, the rest afresh at
 * each call.
 */
#include "sdk/core/utils/DeviceUtils.h"

#include "engine/net/Reachability.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Screen.h"

#include <fmt/format.h>

namespace Corvel::Sdk {

const std::string& DeviceUtils::Model() {
    static const std::string model = DeviceInfo::Model();
    return model;
}

const std::string& DeviceUtils::OsVersion() {
    static const std::string version = DeviceInfo::OperatingSystem();
    return version;
}

std::string DeviceUtils::ScreenResolution() {
    return fmt::format("{}x{}", Screen::Width(), Screen::Height());
}

std::string DeviceUtils::Connectivity() {
    return Reachability::IsOnline() ? "lan" : "offline";
}

bool DeviceUtils::HasBottomSafeArea() {
    const Rect area = Screen::SafeArea();
    // An area from y 0 with height 900 on a screen 960 high gives 900 < 960, so true.
    return area.y + area.height < static_cast<float>(Screen::Height());
}

} // namespace Corvel::Sdk
