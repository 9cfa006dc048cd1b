#pragma once

#include "engine/data/Json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvel {

/// One value of the local save that a cloud record carries, bound to its key of the key/value store.
class IBaseSyncedValue {
public:
    virtual ~IBaseSyncedValue() = default;

    virtual const std::string& Key() const = 0;
    virtual void LoadFromLocalStorage() = 0;
    virtual void SaveToLocalStorage() = 0;
    virtual bool HasNonDefaultValue() const = 0;

    /// The bare JSON value, as the store holds it now.
    Json ToJson() {
        LoadFromLocalStorage();
        return ValueToJson();
    }
    /// Throws `JsonError` on a token that is not a number, a text or a boolean, or that does not convert.
    void FromJson(const Json& json);

protected:
    virtual Json ValueToJson() const = 0;
    virtual void ValueFromJson(const Json& json) = 0;
    /// The qualified name that a failed read reports.
    virtual std::string_view TypeName() const = 0;
};

template <class T>
class BaseSyncedValue : public IBaseSyncedValue {
public:
    explicit BaseSyncedValue(std::string key, T value = T()) : Value(std::move(value)), _key(std::move(key)) {}

    const std::string& Key() const override { return _key; }

    /// A value other than the type's own zero; a text has its own rule.
    bool HasNonDefaultValue() const override { return Value != T(); }

    void CopyValueFrom(const BaseSyncedValue& other) { Value = other.Value; }
    void CopyValueFrom(T value) { Value = std::move(value); }
    operator const T&() const { return Value; }

    T Value;

protected:
    Json ValueToJson() const override { return Json(Value); }

private:
    std::string _key;
};

class IntSyncedValue final : public BaseSyncedValue<int> {
public:
    using BaseSyncedValue::BaseSyncedValue;
    void LoadFromLocalStorage() override;
    void SaveToLocalStorage() override;

private:
    void ValueFromJson(const Json& json) override;
    std::string_view TypeName() const override { return "Corvel.DataSaving.Data.IntSyncedValue"; }
};

/// Kept as decimal text, since the store has no 64-bit integers.
class LongSyncedValue final : public BaseSyncedValue<std::int64_t> {
public:
    using BaseSyncedValue::BaseSyncedValue;
    /// Throws `std::invalid_argument` when the stored text is not a decimal integer.
    void LoadFromLocalStorage() override;
    void SaveToLocalStorage() override;

private:
    void ValueFromJson(const Json& json) override;
    std::string_view TypeName() const override { return "Corvel.DataSaving.Data.LongSyncedValue"; }
};

class FloatSyncedValue final : public BaseSyncedValue<float> {
public:
    using BaseSyncedValue::BaseSyncedValue;
    void LoadFromLocalStorage() override;
    void SaveToLocalStorage() override;

private:
    void ValueFromJson(const Json& json) override;
    std::string_view TypeName() const override { return "Corvel.DataSaving.Data.FloatSyncedValue"; }
};

/// Stored as 1 or 0; any other integer reads as false.
class BoolSyncedValue final : public BaseSyncedValue<bool> {
public:
    using BaseSyncedValue::BaseSyncedValue;
    void LoadFromLocalStorage() override;
    void SaveToLocalStorage() override;

private:
    void ValueFromJson(const Json& json) override;
    std::string_view TypeName() const override { return "Corvel.DataSaving.Data.BoolSyncedValue"; }
};

/// Empty and "0" both count as default, so that a balance of nothing is no progress.
class StringSyncedValue final : public BaseSyncedValue<std::string> {
public:
    using BaseSyncedValue::BaseSyncedValue;
    void LoadFromLocalStorage() override;
    void SaveToLocalStorage() override;
    bool HasNonDefaultValue() const override { return !Value.empty() && Value != "0"; }

private:
    void ValueFromJson(const Json& json) override;
    std::string_view TypeName() const override { return "Corvel.DataSaving.Data.StringSyncedValue"; }
};

} // namespace Corvel
