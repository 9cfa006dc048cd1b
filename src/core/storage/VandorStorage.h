#pragma once

#include "engine/object/Event.h"

#include <set>
#include <string>
#include <string_view>

namespace Corvel {

/// The local save: the preference store, with an index of the keys written and a notice of each write.
/// Writing under a key with a comma throws std::invalid_argument.
class VandorStorage {
public:
    using KeySet = std::set<std::string, std::less<>>;

    static Event<std::string> OnKeySaved;

    static void Initialize();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool GetBool(std::string_view key, bool defaultValue = false);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);

    static bool HasKey(std::string_view key);
    static const KeySet& SavedKeys();

    /// Neither deletion asks for a flush or raises OnKeySaved.
    static void DeleteKey(std::string_view key);
    static void DeleteStorage();

    /// Asks for a flush at the end of the frame.
    static void Save();
};

} // namespace Corvel
