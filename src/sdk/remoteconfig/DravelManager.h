#pragma once

#include "engine/data/Json.h"
#include "engine/data/JsonMapping.h"
#include "engine/object/Object.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Sdk {

struct QuorvinConfig;

/// The remote configuration in force. Items go by the full name of their class: those of the service's last valid
/// answer, and for every other class those that ship with the game.
class DravelManager {
public:
    /// Asks the service, and calls back once: on its answer, after the time-out, or at once when there is none to ask.
    /// A second call only calls back, and only if the first has finished.
    static void Initialize(Action callback);

    /// The first item of the class that can be read, or a default one.
    template <class T>
    static T GetItemOrDefault(std::string_view className = T::ClassName) {
        for (const Json& json : ItemsOf(className)) {
            if (T item; TryReadItem(className, json, JsonMapping::Bind(item))) {
                return item;
            }
        }
        return T();
    }

    template <class T>
    static std::vector<T> GetItems(std::string_view className = T::ClassName) {
        std::vector<T> items;
        for (const Json& json : ItemsOf(className)) {
            if (T item; TryReadItem(className, json, JsonMapping::Bind(item))) {
                items.push_back(std::move(item));
            }
        }
        return items;
    }

    static QuorvinConfig GetAssignment();
    static std::vector<std::string> GetSegmentationUuidsAsList();
    static std::string GetAbTestCohortNames();
    static std::vector<std::string> GetAbTestCohortNamesAsList();
    static bool GetDebuggerAuthorization();

    /// Serves this configuration, a JSON object of classes, for the rest of the run in place of the one received; the
    /// saved answer stays as it was. Throws `JsonError` for a text that is no such object.
    static void SaveAndRefreshConfig(std::string_view json);

    /// The saved answer; empty when there is none.
    static std::string GetRawConfiguration();
    static bool HasCache() { return !GetRawConfiguration().empty(); }
    /// The address of the last request.
    static std::string GetSavedUrl();
    static std::string GetNextSessionConfigurationUrl();
    /// In words, how the start-up went.
    static const std::string& LastInitMessage();

private:
    static std::span<const Json> ItemsOf(std::string_view className);
    static bool TryReadItem(std::string_view className, const Json& json, const JsonBinding& item);
};

} // namespace Corvel::Sdk
