#include "server/core/Standing.h"

#include "server/core/Addresses.h"
#include "server/core/Call.h"

#include <algorithm>

namespace Corvel::Server {
namespace {

constexpr std::int64_t SecondsADay = 24 * 60 * 60;
/// A line shared by many players, a provider's address or a campus, keeps this many of them: its level is their best.
constexpr std::size_t LendersPerLine = 8;

} // namespace

Standing::Level Standing::LevelOf(const Account& account, std::int64_t now) {
    if (!account.Saved || account.DaysPlayed < 1) {
        return Level::None;
    }
    if (now - account.Created < RegularAgeSeconds || account.DaysPlayed < RegularDays) {
        return Level::Played;
    }
    return Level::Regular;
}

Standing::Account Standing::AccountOf(Call& call, std::string_view userId) {
    const auto row = call.Db.First(
        R"(SELECT created, days_played,
                  EXISTS (SELECT 1 FROM documents WHERE user = ?1) OR EXISTS (SELECT 1 FROM synced_objects WHERE user = ?1)
           FROM users WHERE id = ?1)",
        {userId});
    if (!row) {
        return {};
    }
    return {row->Number(0), row->Number(1), row->Number(2) != 0};
}

void Standing::Played(Call& call) {
    const auto day = call.Now / SecondsADay;
    if (call.Db.Number("SELECT count(*) FROM users WHERE id = ?1 AND played_day < ?2", {call.UserId, day}) > 0) {
        call.Db.Run("UPDATE users SET days_played = days_played + 1, played_day = ?2 WHERE id = ?1 AND played_day < ?2",
                    {call.UserId, day});
        call.Standings.Recheck(call.UserId);
    }
}

void Standing::Saved(Call& call) {
    call.Standings.Recheck(call.UserId);
}

std::string Standing::LineOf(std::string_view source) {
    return NetworkOf(source, 32, 56);
}

std::string Standing::SiteOf(std::string_view source) {
    return NetworkOf(source, 24, 48);
}

Standing::Level Standing::Verified(const std::string& userId, std::string_view source,
                                   const std::function<Level()>& read, Clock::time_point now) {
    {
        const std::lock_guard lock(_mutex);
        const auto known = _accounts.find(userId);
        if (known != _accounts.end() && now - known->second.Read < RecheckAfter) {
            Touch(_accountAges, known->second.Age);
            Lend(userId, known->second, LineOf(source), now);
            return known->second.Current;
        }
    }
    // Outside the lock: the database may take a while, and another call of the account may read it too.
    const auto level = read ? read() : Level::None;
    const std::lock_guard lock(_mutex);
    auto [known, added] = _accounts.try_emplace(userId);
    if (added) {
        _accountAges.push_back(userId);
        known->second.Age = std::prev(_accountAges.end());
        while (_accounts.size() > MostAccounts) {
            const auto oldest = _accounts.find(_accountAges.front());
            for (const auto& line : oldest->second.Lines) {
                Withdraw(oldest->first, line);
            }
            _accountAges.pop_front();
            _accounts.erase(oldest);
        }
    } else {
        Touch(_accountAges, known->second.Age);
    }
    known->second.Current = level;
    known->second.Read = now;
    Lend(userId, known->second, LineOf(source), now);
    return level;
}

Standing::Level Standing::OfAccount(const std::string& userId) const {
    const std::lock_guard lock(_mutex);
    const auto known = _accounts.find(userId);
    return known == _accounts.end() ? Level::None : known->second.Current;
}

Standing::Level Standing::OfNetwork(std::string_view source, Clock::time_point now) const {
    const std::lock_guard lock(_mutex);
    const auto known = _lines.find(LineOf(source));
    if (known == _lines.end()) {
        return Level::None;
    }
    auto best = Level::None;
    for (const auto& lender : known->second.Lenders) {
        if (now - lender.Seen < NetworkMemory) {
            best = std::max(best, lender.Lent);
        }
    }
    return best;
}

void Standing::Recheck(const std::string& userId) {
    const std::lock_guard lock(_mutex);
    if (const auto known = _accounts.find(userId); known != _accounts.end()) {
        known->second.Read = {};
    }
}

void Standing::Clear() {
    const std::lock_guard lock(_mutex);
    _accounts.clear();
    _lines.clear();
    _accountAges.clear();
    _lineAges.clear();
}

void Standing::Lend(const std::string& userId, KnownAccount& account, const std::string& line, Clock::time_point now) {
    auto& lines = account.Lines;
    if (const auto had = std::ranges::find(lines, line); had != lines.end()) {
        lines.erase(had);
    } else if (lines.size() >= LinesPerAccount) {
        Withdraw(userId, lines.front());
        lines.erase(lines.begin());
    }
    lines.push_back(line);
    if (account.Current == Level::None) {
        // Nothing to lend: a line earns nothing from a fresh account, however many call from it.
        Withdraw(userId, line);
        return;
    }
    auto [known, added] = _lines.try_emplace(line);
    if (added) {
        _lineAges.push_back(line);
        known->second.Age = std::prev(_lineAges.end());
    } else {
        Touch(_lineAges, known->second.Age);
    }
    auto& lenders = known->second.Lenders;
    const auto lender = std::ranges::find(lenders, userId, &Lender::UserId);
    if (lender != lenders.end()) {
        lender->Lent = account.Current;
        lender->Seen = now;
    } else {
        if (lenders.size() >= LendersPerLine) {
            // The least, and of those the one seen longest ago, makes room.
            lenders.erase(std::ranges::min_element(lenders, {},
                                                   [](const Lender& each) { return std::pair(each.Lent, each.Seen); }));
        }
        lenders.push_back({userId, account.Current, now});
    }
    while (_lines.size() > MostLines) {
        _lines.erase(_lineAges.front());
        _lineAges.pop_front();
    }
}

void Standing::Withdraw(const std::string& userId, const std::string& line) {
    const auto known = _lines.find(line);
    if (known == _lines.end()) {
        return;
    }
    std::erase_if(known->second.Lenders, [&](const Lender& each) { return each.UserId == userId; });
    if (known->second.Lenders.empty()) {
        _lineAges.erase(known->second.Age);
        _lines.erase(known);
    }
}

void Standing::Touch(std::list<std::string>& ages, std::list<std::string>::iterator& age) {
    ages.splice(ages.end(), ages, age);
}

} // namespace Corvel::Server
