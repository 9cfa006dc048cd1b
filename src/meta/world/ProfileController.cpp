/*
 * Supplies names and pictures for the player and for bots. The game's pictures are numbered from
 * zero and counted once at construction, while two negative ids stand for the placeholder and the
 * player's own picture. Bot profiles record what they take in two lists, and whoever takes a
 * profile must release its name and picture for them to be drawn again. The player's picture is a
 * file in the data directory, loaded on first use and cached until it is changed.
 */
#include "meta/world/ProfileController.h"

#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/Bitmap.h"
#include "gameplay/match/PlayerDataModel.h"
#include "social/player/NakamaPlayerService.h"
#include "social/session/NakamaService.h"
#include "utils/collections/ListExtensions.h"
#include "utils/collections/PseudoPool.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace Corvel {

namespace {

constexpr std::string_view PlaceholderArt = "profile/none";
constexpr std::string_view UserPictureFile = "profile-picture.png";
constexpr int UserPictureSize = 256;

std::string PictureArt(int id) {
    return "profile/" + std::to_string(id);
}

template <class T>
std::vector<T> Draw(std::vector<T> pool, int count, std::span<const T> excluded) {
    // Works on its own copy of the pool, so the caller's list keeps its order. From a pool of 5
    // with 2 excluded, a count of 10 gives 3 items, and a negative count gives none.
    std::erase_if(pool, [excluded](const T& item) { return std::ranges::find(excluded, item) != excluded.end(); });
    ListExtensions::Shuffle(pool);
    pool.resize(std::clamp(count, 0, static_cast<int>(pool.size())));
    return pool;
}

// The block must lie inside the picture and `side` must be at least 1, as the sum is divided by
// its area.
Color32 AverageOfBlock(const Bitmap& picture, int left, int top, int side) {
    Color sum = Colors::Clear;
    for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x) {
            sum = sum + picture.At(x, y).ToColor();
        }
    }
    return sum * (1.f / static_cast<float>(side * side));
}

/// The middle square of a picture, scaled down.
Bitmap Thumbnail(const Bitmap& picture) {
    // A picture of 1000 by 600 gives side 600, size 256, left 200 and top 0. A square smaller than
    // 256 keeps its size and is never scaled up.
    const int side = std::min(picture.width, picture.height);
    const int size = std::min(side, UserPictureSize);
    const int left = (picture.width - side) / 2;
    const int top = (picture.height - side) / 2;
    Bitmap thumbnail(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Multiplying before dividing spreads the blocks over the whole square. With side 600
            // each block is 2 pixels wide, and the last column starts at 200 + 597 = 797, still
            // inside the square's edge at 800.
            thumbnail.At(x, y) = AverageOfBlock(picture, left + x * side / size, top + y * side / size, side / size);
        }
    }
    return thumbnail;
}

} // namespace

ProfileController::ProfileController() {
    // Counts up to the first missing number: with pictures 0, 1 and 3, the count is 2 and picture
    // 3 is not used.
    while (Art::Has(PictureArt(_pictureCount))) {
        ++_pictureCount;
    }
}

Ref<WorldV3PlayerModel> ProfileController::GetPlayerProfileModel() {
    auto profile = MakeRef<WorldV3PlayerModel>();
    profile->id = UserPictureId;
    profile->playerName = GetPlayerName();
    profile->profilePicture = GetUserProfilePicture();
    profile->isLocalPlayer = true;
    return profile;
}

Ref<WorldV3PlayerModel> ProfileController::GetBotProfileModel() {
    auto profile = MakeRef<WorldV3PlayerModel>();
    profile->id = GetRandomUniqueProfilePictureId(_picturesInUse);
    // Every picture is taken, so this bot repeats one. The repeat is not recorded, which keeps
    // each id in the list once.
    if (profile->id == PlaceholderPictureId) {
        profile->id = GetRandomProfilePictureId();
    } else {
        _picturesInUse.push_back(profile->id);
    }
    profile->playerName = GetRandomName();
    // A cheap random pick comes first, and the unused names are searched only when it clashes.
    // When none is left, the repeated name stays.
    if (std::ranges::find(_namesInUse, profile->playerName) != _namesInUse.end()) {
        if (const std::vector<std::string> unused = GetRandomUniqueNames(1, _namesInUse); !unused.empty()) {
            profile->playerName = unused.front();
        }
    }
    // Recorded even when repeated, so a name is listed once for each bot that bears it.
    _namesInUse.push_back(profile->playerName);
    profile->profilePicture = GetProfilePictureById(profile->id);
    return profile;
}

void ProfileController::ReleaseProfilePictureInUse(const Ref<Sprite>& profilePicture) {
    // Only the sprite is known here, so the picture of each id in use is fetched and compared with
    // it. This relies on the same id giving an equal reference each time.
    std::erase_if(_picturesInUse, [&](int id) { return GetProfilePictureById(id) == profilePicture; });
}

void ProfileController::ReleaseNameInUse(const std::string& name) {
    // Removes a single entry, so that a second bot with the same name still holds it.
    if (const auto found = std::ranges::find(_namesInUse, name); found != _namesInUse.end()) {
        _namesInUse.erase(found);
    }
}

std::string ProfileController::GetPlayerName() const {
    return PlayerDataModel::Instance().NameShownToThemselves();
}

bool ProfileController::HasCustomName() const {
    return PlayerDataModel::Instance().HasCustomName();
}

Task<bool> ProfileController::SetPlayerName(std::string name, CancellationToken token) {
    token.ThrowIfCancelled();
    // With no server at all, there is nobody to ask.
    if (NakamaService::IsServerConfigured() &&
        co_await ServiceController::Get<NakamaPlayerService>()->UpdatePlayerName(name, token, /*showToast=*/true) !=
            PlayerNameUpdateResult::Success) {
        co_return false;
    }
    PlayerDataModel& player = PlayerDataModel::Instance();
    player.SetLocalPlayerName(name);
    player.SetHasCustomName(true);
    player.Save();
    co_return true;
}

std::string ProfileController::GetRandomName() const {
    return PseudoPool::BotNames().GetRandomString();
}

// Draws at most 8 times, the first pick included. If the last is still taken and `taken` holds 3
// names, it gets the number 4 behind it.
std::string ProfileController::GetRandomNameOtherThan(std::span<const std::string> taken) const {
    constexpr int Attempts = 8;
    const auto isTaken = [taken](const std::string& name) { return std::ranges::find(taken, name) != taken.end(); };
    std::string name = GetRandomName();
    for (int attempt = 1; attempt < Attempts && isTaken(name); ++attempt) {
        name = GetRandomName();
    }
    return isTaken(name) ? fmt::format("{} {}", name, taken.size() + 1) : name;
}

std::vector<std::string> ProfileController::GetRandomUniqueNames(int count,
                                                                 std::span<const std::string> excluded) const {
    return Draw(PseudoPool::BotNames().Strings, count, excluded);
}

bool ProfileController::HasUserProfilePicture() const {
    return !PlayerDataModel::Instance().LocalPlayerPicturePath().empty();
}

Ref<Sprite> ProfileController::GetUserProfilePicture() {
    // A file that does not load leaves the cache empty: the placeholder is returned, and the next
    // call tries the file again.
    if (!_userPicture && HasUserProfilePicture()) {
        if (const auto picture = Bitmap::LoadPng(Paths::Data(UserPictureFile))) {
            const auto texture = MakeRef<Texture>(*picture);
            texture->SetFilter(TextureFilter::Trilinear);
            _userPicture = MakeRef<Sprite>(texture);
        }
    }
    return _userPicture ? _userPicture : Art::Get(PlaceholderArt);
}

bool ProfileController::SetUserPictureFromFile(const std::string& path) {
    const auto picture = Bitmap::LoadPng(path);
    // The directory must be there before the thumbnail can be saved into it.
    Files::CreateDirectories(Paths::DataDirectory());
    if (!picture || !Thumbnail(*picture).SavePng(Paths::Data(UserPictureFile))) {
        return false;
    }
    // Stores the bare file name. Loading goes by the constant, so the stored path only tells that
    // there is a picture.
    PlayerDataModel::Instance().SetLocalPlayerPicturePath(UserPictureFile);
    // The cache has to go before the event is raised, or listeners would be handed the old
    // picture.
    _userPicture.Reset();
    UserProfilePictureUpdate.Raise(GetUserProfilePicture());
    return true;
}

void ProfileController::SetUserPlaceholderPicture() {
    // With the path empty, the picture raised below is the placeholder.
    PlayerDataModel::Instance().SetLocalPlayerPicturePath({});
    Files::Delete(Paths::Data(UserPictureFile));
    _userPicture.Reset();
    UserProfilePictureUpdate.Raise(GetUserProfilePicture());
}

Ref<Sprite> ProfileController::GetProfilePictureById(int id) {
    // Checked before the range, where this negative id would end up as the placeholder.
    if (id == UserPictureId) {
        return GetUserProfilePicture();
    }
    return id >= 0 && id < _pictureCount ? Art::Get(PictureArt(id)) : Art::Get(PlaceholderArt);
}

int ProfileController::GetRandomProfilePictureId() const {
    return Random::Range(0, _pictureCount);
}

int ProfileController::GetRandomUniqueProfilePictureId(std::span<const int> inUse) const {
    const std::vector<int> drawn = GetRandomUniqueProfilePictureIds(1, inUse);
    return drawn.empty() ? PlaceholderPictureId : drawn.front();
}

std::vector<int> ProfileController::GetRandomUniqueProfilePictureIds(int count, std::span<const int> excluded) const {
    // Lists the ids from 0 to one less than the count, so the draw can return neither of the
    // negative ones.
    std::vector<int> ids(_pictureCount);
    std::iota(ids.begin(), ids.end(), 0);
    return Draw(std::move(ids), count, excluded);
}

std::vector<Ref<Sprite>> ProfileController::GetRandomOpponentProfilePictures(int count) {
    std::vector<Ref<Sprite>> pictures;
    // No picture comes twice, so asking for more than the game has gives a shorter list.
    for (const int id : GetRandomUniqueProfilePictureIds(count)) {
        pictures.push_back(GetProfilePictureById(id));
    }
    return pictures;
}

} // namespace Corvel
