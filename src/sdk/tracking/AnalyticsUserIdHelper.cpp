/*
 * Provides the installation's analytics identifier, creating and storing it on first use. The work
 * happens once, when the stored holder is built; later calls return a reference to the same text.
 */
#include "sdk/tracking/AnalyticsUserIdHelper.h"

#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "engine/data/codec/Guid.h"
#include "engine/runtime/UntilShutdown.h"

#include <string_view>

namespace Corvel::Sdk {
namespace {

constexpr std::string_view IdentifierKey = "QUORVIN_ANALYTICS_USER_IDENTIFIER";
constexpr std::string_view NormalizedKey = "QUORVIN_ANALYTICS_USER_IDENTIFIER_NORMALIZED";

struct StoredUserId {
    StoredUserId() : Value(Preferences::GetString(IdentifierKey)) {
        // Three cases: no identifier gets a new one, one without the marker is put into lower case
        // once, and one with the marker is used as it stands. Only the marker's presence is
        // tested, not its value.
        if (Value.empty() || !Preferences::HasKey(NormalizedKey)) {
            Value = Value.empty() ? Guid::New().ToString() : Strings::ToLower(Value);
            Preferences::SetString(IdentifierKey, Value);
            Preferences::SetInt(NormalizedKey, 1);
        }
    }

    std::string Value;
};

} // namespace

const std::string& AnalyticsUserIdHelper::GetUserId() {
    return Engine::UntilShutdown<StoredUserId>().Value;
}

} // namespace Corvel::Sdk
