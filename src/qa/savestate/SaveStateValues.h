#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Corvel {

/// One stored value that the save-state tool can read as text, write from text and reset.
class ISaveStateValue {
public:
    virtual ~ISaveStateValue() = default;

    virtual const std::string& Key() const = 0;
    virtual std::string LoadFromLocalStorage() const = 0;
    virtual void SaveToLocalStorage(std::string_view text) = 0;
    virtual void Reset() = 0;
};

class BaseSaveStateValue : public ISaveStateValue {
public:
    explicit BaseSaveStateValue(std::string key) : _key(std::move(key)) {}

    const std::string& Key() const override { return _key; }
    void SaveToLocalStorage(std::string_view) override {}

private:
    std::string _key;
};

/// A whole number in the save; a text that is no such number writes nothing.
class IntSaveStateValue final : public BaseSaveStateValue {
public:
    using BaseSaveStateValue::BaseSaveStateValue;
    std::string LoadFromLocalStorage() const override;
    void SaveToLocalStorage(std::string_view text) override;
    void Reset() override;
};

/// A number in the save, as text with a point whatever the player's language.
class FloatSaveStateValue final : public BaseSaveStateValue {
public:
    using BaseSaveStateValue::BaseSaveStateValue;
    std::string LoadFromLocalStorage() const override;
    void SaveToLocalStorage(std::string_view text) override;
    void Reset() override;
};

/// A text in the save; resetting deletes it.
class StringSaveStateValue final : public BaseSaveStateValue {
public:
    using BaseSaveStateValue::BaseSaveStateValue;
    std::string LoadFromLocalStorage() const override;
    void SaveToLocalStorage(std::string_view text) override;
    void Reset() override;
};

/// 1 or 0 in the save, "true" or "false" as text.
class BoolSaveStateValue final : public BaseSaveStateValue {
public:
    using BaseSaveStateValue::BaseSaveStateValue;
    std::string LoadFromLocalStorage() const override;
    void SaveToLocalStorage(std::string_view text) override;
    void Reset() override;
};

/// A 64-bit whole number, kept in the save as its decimal text.
class LongSaveStateValue final : public BaseSaveStateValue {
public:
    using BaseSaveStateValue::BaseSaveStateValue;
    std::string LoadFromLocalStorage() const override;
    void SaveToLocalStorage(std::string_view text) override;
    void Reset() override;
};

/// A whole number straight in the engine's preferences, beside the save's index of keys; each write is flushed.
class IntPreferencesSaveStateValue final : public BaseSaveStateValue {
public:
    using BaseSaveStateValue::BaseSaveStateValue;
    std::string LoadFromLocalStorage() const override;
    void SaveToLocalStorage(std::string_view text) override;
    void Reset() override;
};

/// A set of stored values of one kind, each under its own key, as one JSON object of texts.
class DictionarySaveStateValueBase : public BaseSaveStateValue {
public:
    enum class ResetBehavior { ResetValue, DeleteKey };

    DictionarySaveStateValueBase() : BaseSaveStateValue({}) {}

    /// The first value tracked under a key stays.
    void TrackNewValue(const std::string& key, std::unique_ptr<ISaveStateValue> value);
    void TrackNewValue(const std::string& key) { TrackNewValue(key, MakeValue(key)); }
    void SetResetBehavior(ResetBehavior behavior) { _resetBehavior = behavior; }

    std::string LoadFromLocalStorage() const override;
    /// Throws `JsonError` for a text that is no JSON object.
    void SaveToLocalStorage(std::string_view text) override;
    void Reset() override;

protected:
    virtual std::unique_ptr<ISaveStateValue> MakeValue(const std::string& key) const = 0;

private:
    std::map<std::string, std::unique_ptr<ISaveStateValue>, std::less<>> _state;
    ResetBehavior _resetBehavior = ResetBehavior::ResetValue;
};

template <class T>
class DictionarySaveStateValue final : public DictionarySaveStateValueBase {
protected:
    std::unique_ptr<ISaveStateValue> MakeValue(const std::string& key) const override {
        return std::make_unique<T>(key);
    }
};

} // namespace Corvel
