#pragma once

#include "core/async/AsyncService.h"
#include "engine/object/Event.h"
#include "meta/world/WorldV3PlayerModel.h"

namespace Corvel {

/// Holds the player's name and picture, and makes up those of bots.
class ProfileController final : public AsyncService {
public:
    static constexpr int PlaceholderPictureId = -1;
    static constexpr int UserPictureId = -100;

    Event<Ref<Sprite>> UserProfilePictureUpdate;

    ProfileController();

    void OnServiceInitialize() override {}

    Ref<WorldV3PlayerModel> GetPlayerProfileModel();
    /// Its picture and name are in use until they are released, so that no two bots of a match look alike.
    Ref<WorldV3PlayerModel> GetBotProfileModel();
    void ReleaseProfilePictureInUse(const Ref<Sprite>& profilePicture);
    void ReleaseNameInUse(const std::string& name);

    // Names

    std::string GetPlayerName() const;
    bool HasCustomName() const;
    /// False when the name is refused.
    Task<bool> SetPlayerName(std::string name, CancellationToken token);
    std::string GetRandomName() const;
    /// A random name that none of `taken` bears, numbered when the pool gives none after a few tries.
    std::string GetRandomNameOtherThan(std::span<const std::string> taken) const;
    /// Fewer when the pool runs out.
    std::vector<std::string> GetRandomUniqueNames(int count, std::span<const std::string> excluded = {}) const;

    // The player's own picture

    bool HasUserProfilePicture() const;
    /// The placeholder when there is none.
    Ref<Sprite> GetUserProfilePicture();
    /// Keeps a small square copy of a PNG. False when the file is none, or the copy cannot be written.
    bool SetUserPictureFromFile(const std::string& path);
    void SetUserPlaceholderPicture();

    // The game's pictures

    int ProfilePictureCount() const { return _pictureCount; }
    /// The placeholder for an unknown id.
    Ref<Sprite> GetProfilePictureById(int id);
    int GetRandomProfilePictureId() const;
    /// The placeholder's when all are used.
    int GetRandomUniqueProfilePictureId(std::span<const int> inUse) const;
    std::vector<int> GetRandomUniqueProfilePictureIds(int count, std::span<const int> excluded = {}) const;
    std::vector<Ref<Sprite>> GetRandomOpponentProfilePictures(int count);

private:
    int _pictureCount = 0;
    std::vector<int> _picturesInUse;
    std::vector<std::string> _namesInUse;
    Ref<Sprite> _userPicture;
};

} // namespace Corvel
