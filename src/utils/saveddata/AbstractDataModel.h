#pragma once

#include "engine/data/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel {

/// Typed values in the save store under one prefix. Nothing is kept in memory, so any two of one prefix are the same.
class DataModelBase {
public:
    virtual ~DataModelBase() = default;

    /// Asks for a flush at the end of the frame.
    virtual void Save();
    void DeleteKey(std::string_view key);

protected:
    explicit DataModelBase(std::string_view keyPrefix);

    std::string StoreKey(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    bool GetBool(std::string_view key, bool defaultValue = false) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// A damaged value is logged and reads as the default; so does a damaged date.
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0) const;
    DateTime GetDateTime(std::string_view key, DateTime defaultValue = {}) const;

    void SetBool(std::string_view key, bool value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void SetLong(std::string_view key, std::int64_t value);
    void SetDateTime(std::string_view key, DateTime value);

private:
    void ReportDamage(std::string_view key) const;

    std::string _storePrefix;
};

/// The base of a feature's saved values. `T` is the model itself, and names its prefix:
///
///     class SettingsDataModel final : public AbstractDataModel<SettingsDataModel> {
///     public:
///         static constexpr std::string_view KeyPrefix = "Settings";
///         bool Vibration() const { return GetBool("Vibration", true); }
///     };
template <class T>
class AbstractDataModel : public DataModelBase {
public:
    AbstractDataModel() : DataModelBase(T::KeyPrefix) {}

    static T& Instance() {
        static T instance;
        return instance;
    }

    /// The store key under which the model keeps `key`.
    static std::string GetKey(std::string_view key) { return Instance().StoreKey(key); }
};

} // namespace Corvel
