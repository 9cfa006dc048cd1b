/*
 * Turns the skin and character choices of a scripted match into string ids, and looks such scripts
 * up in the library. The library is read from a JSON asset and searched by folder and index, with
 * a list of the whole library as the fallback. Lookups return copies, and a choice or index that
 * matches nothing gives an empty optional.
 */
#include "qa/autorun/AutoRunDefinitionData.h"

#include "engine/data/Enum.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Strings.h"

namespace Corvel {

namespace {

struct SkinBlock {
    BotSkinType First;
    /// Separated by spaces.
    std::string_view Ids;
};

// An id's number is its block's first value plus its place in the list, so `WATERMELON` is 104.
// Inserting or reordering ids renumbers those behind them, and scripts that store the numbers
// would then get other skins.
constexpr SkinBlock SkinBlocks[] = {
    {BotSkinType::Plain, "CUBE"},
    {BotSkinType::FirstCommon, "CUBE_alt CUBE_mint CUBE_violet CUBE_sunny WATERMELON BURGER STRAWBERRY CACTUS MUSHROOM "
                               "FROG BEE CUPCAKE PINEAPPLE ICECREAM chewy puddy noodle derpit nibble chomp cubby_view"},
    {BotSkinType::FirstRare, "VOITURE TeddyBear SKULL DONUT Whale ALIEN_GREEN Snails WC LICORNE VACHE COBRA CANARD PQ "
                             "AVION GHOST PENGUIN SANTA BRAIN DINO MUMMY GLOBE PIGGY PIRATE MIMIC"},
    {BotSkinType::FirstEpic, "ROBOT DRAGON ROCKET LION SNOWMAN PUMPKIN STAR CLOUD dotti_view"},
    {BotSkinType::FirstHero, "spook_view bamboo_view sandy_view squiddo_view pengu_view eko_view cheery_view "
                             "bunbun_view hornix_view paws_view kraby_view chimp_view"},
};

template <class T>
bool IsIndexOf(const std::vector<T>& items, int index) {
    return index >= 0 && index < std::ssize(items);
}

} // namespace

std::optional<std::string> AutoRunDefinitionData::GetSkinId(BotSkinType skinType) {
    for (const SkinBlock& block : SkinBlocks) {
        const std::vector<std::string> ids = Strings::Split(block.Ids, " ");
        // For 203, `Plain` gives index 202 and `FirstCommon` 103, both past their lists, then
        // `FirstRare` gives 3, which is `DONUT`. `Random` is 0, so its index is negative in every
        // block.
        if (const int index = static_cast<int>(skinType) - static_cast<int>(block.First); IsIndexOf(ids, index)) {
            return ids[index];
        }
    }
    return std::nullopt;
}

std::optional<std::string> AutoRunDefinitionData::GetCharacterId(BotCharacterType characterType) {
    // `Oracle` has to stay the last enumerator, because values above it are taken as naming
    // nothing.
    if (characterType == BotCharacterType::Random || characterType > BotCharacterType::Oracle) {
        return std::nullopt;
    }
    // `BunBun` becomes "bunbun_char", so renaming an enumerator changes the id it asks for.
    return Strings::ToLower(Enum::Name(characterType)) + "_char";
}

AutoRunDefinitionsDataContainer AutoRunDefinitionsDataContainer::Shipped() {
    return JsonSerializer::LoadAsset<AutoRunDefinitionsDataContainer>("config/auto-runs.json");
}

std::vector<AutoRunDefinitionData> AutoRunDefinitionsDataContainer::DataList() const {
    // A single folder, even one without entries, is enough for `FlatList` to be ignored.
    if (Folders.empty()) {
        return FlatList;
    }
    std::vector<AutoRunDefinitionData> all;
    for (const AutoRunDataAddress& folder : Folders) {
        for (const std::optional<AutoRunDefinitionData>& entry : folder.Templates) {
            // Skipping empty entries shifts the indices: in a folder of A, empty, B, the last has
            // index 2, but 1 in this list.
            if (entry) {
                all.push_back(*entry);
            }
        }
    }
    return all;
}

std::optional<AutoRunDefinitionData> AutoRunDefinitionsDataContainer::Find(std::string_view folderName,
                                                                           int index) const {
    const auto folder =
        folderName.empty() ? Folders.end() : std::ranges::find(Folders, folderName, &AutoRunDataAddress::Name);
    // An unknown folder, an index out of range and an empty entry all fall through to the list
    // below, where the same index may pick a definition from another folder.
    if (folder != Folders.end() && IsIndexOf(folder->Templates, index) && folder->Templates[index]) {
        return folder->Templates[index];
    }
    const std::vector<AutoRunDefinitionData> all = DataList();
    return IsIndexOf(all, index) ? std::optional(all[index]) : std::nullopt;
}

} // namespace Corvel
