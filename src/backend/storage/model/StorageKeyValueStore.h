/*
 * Declares a stored object made of four maps, one for each value type, so the same name can exist
 * in several of them independently.
 */
#pragma once

#include "backend/storage/model/StorageObject.h"
#include "engine/data/Fields.h"

#include <map>
#include <string>

namespace Corvel::Backend {

/// Loose values that follow the account from device to device.
class StorageKeyValueStore final : public StorageObject<StorageKeyValueStore> {
public:
    static constexpr const char* Key = "kvstore";

    std::map<std::string, std::string> StringValues;
    std::map<std::string, int> IntValues;
    std::map<std::string, double> DoubleValues;
    std::map<std::string, bool> BoolValues;

    // These letters are the member names in the JSON. Changing one would leave values stored under
    // the old letter unread.
    CORVEL_FIELDS(Named("s", StringValues), Named("i", IntValues), Named("d", DoubleValues), Named("b", BoolValues))
};

} // namespace Corvel::Backend
