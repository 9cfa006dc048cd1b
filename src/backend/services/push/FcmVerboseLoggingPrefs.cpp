#include "backend/services/push/FcmVerboseLoggingPrefs.h"

#include "backend/client/package/NakamaLogger.h"
#include "engine/data/Preferences.h"
#include "sdk/core/utils/PlatformUtils.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace Corvel::Backend {

std::string FcmVerboseLoggingPrefs::PreferencesKey() {
    return fmt::format("io.quorvin.nakama.debugger.fcmVerboseLogging.{}", Sdk::PlatformUtils::BundleId);
}

bool FcmVerboseLoggingPrefs::Enabled() {
    return Preferences::GetInt(PreferencesKey()) != 0;
}

void FcmVerboseLoggingPrefs::Trace(std::string_view message) {
    if (Enabled()) {
        NakamaLogger::Fcm().Warn(message);
    } else {
        NakamaLogger::Fcm().Info(message);
    }
}

} // namespace Corvel::Backend
