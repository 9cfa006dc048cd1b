#include "chests/cards/PowersChestDistributor.h"

#include "engine/data/Enum.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <utility>

namespace Corvel {

namespace {

/// The state of one split, step by step.
class Distribution {
public:
    explicit Distribution(const PowersChestDistributionRequest& request)
        : _request(request),
          _rarities(static_cast<int>(request.RarityChances.size())),
          _chestRarity(static_cast<int>(request.ChestRarity)) {}

    std::vector<PowersChestSlotAllocation> Run() {
        _cardCount = SplitByRarityChances(_request.TotalCards);
        const std::vector<int> slotCount = SplitByRarityChances(_request.SlotCount);
        _leftoverCards.assign(static_cast<std::size_t>(_rarities), 0);
        const int largest = slotCount.empty() ? 1 : std::max(1, std::ranges::max(slotCount));
        _granted.assign(static_cast<std::size_t>(largest), 0);
        const std::vector<int> cardSlotCounts = BuildCardSlotCounts(slotCount);
        for (int r = 0; r < _rarities; ++r) {
            FillRaritySlots(r, cardSlotCounts[static_cast<std::size_t>(r)]);
        }
        CorrectTotalCardCount();
        std::erase_if(_slots, [](const PowersChestSlotAllocation& slot) { return slot.Cards < 1; });
        PlaceLeftoverCards();
        SortAndShuffle();
        return std::move(_slots);
    }

private:
    bool OwnRarityWithoutNew(int r) const { return r == _chestRarity && !_request.IncludesNewCharacter; }

    int CandidateCount(int r) const {
        const auto& capacities = _request.CandidateCapacities;
        return r >= 0 && r < static_cast<int>(capacities.size()) ? static_cast<int>(capacities[r].size()) : 0;
    }

    int Capacity(int r, int i) const {
        if (i < 0 || i >= CandidateCount(r)) {
            return 0;
        }
        return std::max(0, _request.CandidateCapacities[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)]);
    }

    bool HasCarrier(int r) const {
        const auto& carriers = _request.HasCurrencyCarrier;
        return r >= 0 && r < static_cast<int>(carriers.size()) && carriers[static_cast<std::size_t>(r)];
    }

    std::vector<int> SplitByRarityChances(int total) const {
        std::vector<int> shares(static_cast<std::size_t>(_rarities));
        for (int r = 0; r < _rarities; ++r) {
            const float share = static_cast<float>(_request.RarityChances[static_cast<std::size_t>(r)]) / 100.f *
                                static_cast<float>(total);
            int value = Math::RoundToInt((share));
            if (OwnRarityWithoutNew(r) && value <= 1) {
                value = 1;
            }
            shares[static_cast<std::size_t>(r)] = value;
        }
        return shares;
    }

    std::vector<int> BuildCardSlotCounts(const std::vector<int>& slotCount) {
        const float scale = SlotScale(slotCount);
        std::vector<int> counts(static_cast<std::size_t>(_rarities));
        for (int r = 0; r < _rarities; ++r) {
            int c = std::min(Math::RoundToInt((scale * static_cast<float>(slotCount[static_cast<std::size_t>(r)]))),
                             CandidateCount(r));
            if (OwnRarityWithoutNew(r)) {
                c = std::max(c, std::min(CandidateCount(r), 1));
            }
            counts[static_cast<std::size_t>(r)] = c;
        }
        if (_request.MaxSlotCount > 0) {
            TrimToMaxSlotCount(counts);
        }
        return counts;
    }

    /// The smallest ratio of candidates to slots among the rarities that have both, at most 1: every rarity's slots
    /// scale by it.
    float SlotScale(const std::vector<int>& slotCount) const {
        float scale = 1.f;
        bool found = false;
        for (int r = 0; r < _rarities; ++r) {
            const int slots = slotCount[static_cast<std::size_t>(r)];
            if (slots < 1) {
                continue;
            }
            const float ratio = static_cast<float>(CandidateCount(r)) / static_cast<float>(slots);
            if (ratio > 0.f && (!found || ratio < scale)) {
                scale = ratio;
                found = true;
            }
        }
        return found ? std::min(scale, 1.f) : 1.f;
    }

    /// Takes slots away, lowest rarity first, until the slots and the carriers they need fit.
    void TrimToMaxSlotCount(std::vector<int>& counts) {
        while (CountNeededSlots(counts) > _request.MaxSlotCount) {
            const std::optional<int> reducible = FirstReducibleRarity(counts);
            if (!reducible) {
                return;
            }
            --counts[static_cast<std::size_t>(*reducible)];
        }
    }

    /// The lowest rarity with a slot to spare; the chest's own rarity keeps one when no new character comes.
    std::optional<int> FirstReducibleRarity(const std::vector<int>& counts) const {
        for (int r = 0; r < _rarities; ++r) {
            const int floor = OwnRarityWithoutNew(r) ? 1 : 0;
            if (counts[static_cast<std::size_t>(r)] > floor) {
                return r;
            }
        }
        return std::nullopt;
    }

    int CountNeededSlots(const std::vector<int>& counts) {
        int needed = 0;
        for (int r = 0; r < _rarities; ++r) {
            const int k = counts[static_cast<std::size_t>(r)];
            const int cards = _cardCount[static_cast<std::size_t>(r)];
            needed += k;
            if (cards > 0 && HasCarrier(r) && SpreadCards(r, cards, k) > 0) {
                ++needed;
            }
        }
        return needed;
    }

    void FillRaritySlots(int r, int k) {
        _leftoverCards[static_cast<std::size_t>(r)] += SpreadCards(r, _cardCount[static_cast<std::size_t>(r)], k);
        for (int i = 0; i < k; ++i) {
            _slots.push_back({static_cast<CharacterRarityType>(r), i, _granted[static_cast<std::size_t>(i)], false});
        }
    }

    /// Fills `_granted` for the k slots and answers the cards left over.
    int SpreadCards(int r, int cards, int k) {
        if (k <= 0) {
            return cards;
        }
        if (static_cast<int>(_granted.size()) < k) {
            _granted.resize(static_cast<std::size_t>(k));
        }
        std::vector<int> sequence = PowersChestDistributor::BuildCascadingSequence(cards, k);
        int overflow = 0;
        for (int i = 0; i < k; ++i) {
            const int granted = std::min(sequence[static_cast<std::size_t>(i)], Capacity(r, i));
            _granted[static_cast<std::size_t>(i)] = granted;
            const int excess = sequence[static_cast<std::size_t>(i)] - granted;
            if (excess <= 0) {
                continue;
            }
            if (i + 1 < k) {
                sequence[static_cast<std::size_t>(i) + 1] += excess;
            } else {
                overflow += excess;
            }
        }
        for (int i = 0; i < k && overflow > 0; ++i) {
            const int room = Capacity(r, i) - _granted[static_cast<std::size_t>(i)];
            if (room > 0) {
                const int moved = std::min(overflow, room);
                _granted[static_cast<std::size_t>(i)] += moved;
                overflow -= moved;
            }
        }
        return overflow;
    }

    void CorrectTotalCardCount() {
        const int total = CountPlacedCards();
        if (total < _request.TotalCards) {
            AddMissingCards(_request.TotalCards - total);
        } else {
            RemoveSurplusCards(total - _request.TotalCards);
        }
    }

    int CountPlacedCards() const {
        int total = std::accumulate(_leftoverCards.begin(), _leftoverCards.end(), 0);
        for (const PowersChestSlotAllocation& slot : _slots) {
            total += slot.Cards;
        }
        return total;
    }

    /// Fills the slots' room in order; what does not fit is left over at the chest's rarity.
    void AddMissingCards(int missing) {
        for (PowersChestSlotAllocation& slot : _slots) {
            const int room = Capacity(static_cast<int>(slot.Rarity), slot.CandidateIndex) - slot.Cards;
            if (missing > 0 && room > 0) {
                const int moved = std::min(missing, room);
                slot.Cards += moved;
                missing -= moved;
            }
        }
        if (missing > 0 && _rarities > 0) {
            _leftoverCards[static_cast<std::size_t>(std::clamp(_chestRarity, 0, _rarities - 1))] += missing;
        }
    }

    /// Takes from the leftovers first, then from the slots, lowest rarity and most cards first.
    void RemoveSurplusCards(int surplus) {
        for (int& leftover : _leftoverCards) {
            const int taken = std::min(surplus, leftover);
            leftover -= taken;
            surplus -= taken;
        }
        while (surplus > 0) {
            PowersChestSlotAllocation* richest = SlotToTrimFirst();
            if (!richest) {
                return;
            }
            const int taken = std::min(surplus, richest->Cards);
            richest->Cards -= taken;
            surplus -= taken;
        }
    }

    PowersChestSlotAllocation* SlotToTrimFirst() {
        PowersChestSlotAllocation* richest = nullptr;
        for (PowersChestSlotAllocation& slot : _slots) {
            if (slot.Cards <= 0) {
                continue;
            }
            if (!richest || slot.Rarity < richest->Rarity ||
                (slot.Rarity == richest->Rarity && slot.Cards > richest->Cards)) {
                richest = &slot;
            }
        }
        return richest;
    }

    void PlaceLeftoverCards() {
        for (int r = _rarities - 1; r >= 0; --r) {
            const int leftover = _leftoverCards[static_cast<std::size_t>(r)];
            if (leftover <= 0) {
                continue;
            }
            const bool room = _request.MaxSlotCount <= 0 || static_cast<int>(_slots.size()) < _request.MaxSlotCount;
            if (room && HasCarrier(r)) {
                _slots.push_back({static_cast<CharacterRarityType>(r), -1, leftover, true});
                continue;
            }
            Log::Write(LogType::Warning,
                       fmt::format("[{}] Dropped {} {} cards, no slot left to grant them", "PowersChestDistributor",
                                   leftover, Enum::Name(static_cast<CharacterRarityType>(r))));
        }
    }

    void SortAndShuffle() {
        std::ranges::stable_sort(_slots, {}, &PowersChestSlotAllocation::Rarity);
        std::size_t start = 0;
        while (start < _slots.size()) {
            std::size_t end = start + 1;
            while (end < _slots.size() && _slots[end].Rarity == _slots[start].Rarity) {
                ++end;
            }
            for (std::size_t j = end - 1; j > start; --j) {
                const auto m =
                    static_cast<std::size_t>(Random::Range(static_cast<int>(start), static_cast<int>(j) + 1));
                std::swap(_slots[j], _slots[m]);
            }
            start = end;
        }
    }

    const PowersChestDistributionRequest& _request;
    int _rarities;
    int _chestRarity;
    std::vector<int> _cardCount;
    std::vector<int> _leftoverCards;
    std::vector<int> _granted;
    std::vector<PowersChestSlotAllocation> _slots;
};

} // namespace

std::vector<PowersChestSlotAllocation>
PowersChestDistributor::Distribute(const PowersChestDistributionRequest& request) {
    if (request.RarityChances.empty()) {
        return {};
    }
    return Distribution(request).Run();
}

std::vector<int> PowersChestDistributor::BuildCascadingSequence(int cards, int slots) {
    std::vector<int> raw(static_cast<std::size_t>(std::max(slots, 0)));
    for (int i = 0; i < slots; ++i) {
        raw[static_cast<std::size_t>(i)] = Math::RoundToInt((std::ldexp(1.f, -i) * static_cast<float>(cards)));
    }
    const int sum = std::accumulate(raw.begin(), raw.end(), 0);
    if (sum <= 0) {
        return raw;
    }
    const float factor = static_cast<float>(cards) / static_cast<float>(sum);
    int remaining = cards;
    std::vector<int> sequence(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const int value = std::clamp(Math::RoundToInt((factor * static_cast<float>(raw[i]))), 0, remaining);
        sequence[i] = value;
        remaining -= value;
    }
    if (remaining > 0 && !sequence.empty()) {
        sequence[0] += remaining;
    }
    return sequence;
}

} // namespace Corvel
