/*
 * Plain records for an account, its owner and the outcomes of merging, deleting or unlinking; they
 * hold values only, with no checks of their own.
 */
#pragma once

#include "engine/data/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// The owner of an account, with the identities that sign in to it.
struct User {
    std::string Id;
    std::string DisplayName;
    std::string CountryCode;
    std::string AvatarId;
    std::string AvatarUrl;
    std::string FrameId;
    std::vector<std::string> BadgeIds;
    std::string FacebookId;
    std::string GoogleId;
    DateTime CreateTime;
    DateTime UpdateTime;
    std::string AppleId;
    std::string GameCenterId;
    std::vector<std::string> DeviceIds;
    std::vector<std::string> QuorvinIds;
};

struct Device {
    std::string Id;
};

struct Account {
    // Absent is distinct from a User whose strings are all empty. The type is qualified because
    // the member takes its name.
    std::optional<Backend::User> User;
    std::string Email;
    std::vector<Device> Devices;
    std::optional<DateTime> DisableTime;
};

struct MergeAccountResult {
    std::optional<Backend::Account> Account;
};

struct DeleteAccountResult {
    bool Success = false;
};

enum class UnlinkDeviceStatus { Failure, Success, FailureIdNotFound, FailureOnlyLoginMethod };

struct UnlinkDeviceResult {
    // Starts as Failure, so a result that nobody filled in does not read as an unlinked device.
    UnlinkDeviceStatus Status = UnlinkDeviceStatus::Failure;
};

} // namespace Corvel::Backend
