/*
 * Holds the built-in publisher accounts and picks the one this build is branded for. The choice is
 * a linear search by code, so the first of several entries with the same code wins, and the caller
 * gets a copy.
 */
#include "gameflow/AccountBase.h"

#include <utility>

#include "platform/engine/Log.h"

AccountBase::Accounts::Accounts(AccountName code_, std::vector<std::string> value_)
    : code(code_), value(std::move(value_)) {}

AccountBase::Accounts AccountBase::GetAccounts() const {
    for (const Accounts& a : accounts)
        if (a.code == accountName) return a;
    Log::Error("Не заданн аккаунт");
    if (accounts.empty()) return Accounts(accountName, {});
    return accounts.front();
}

std::vector<AccountBase::Accounts> AccountBase::ShippedAccounts() {
    // Made a std::string first, so that + joins the paths below.
    const std::string home = kWebHome;
    // The "policy" button reads entry 4, so every account carries its policy page there as
    // well as in entry 3.
    return {
        Accounts(AccountName::Kestrune,
                 {"com.kestrune.*", "Kestrune", "#kestrune", home + "/kestrune/privacy", home + "/kestrune/privacy"}),
        Accounts(AccountName::BRK,
                 {"com.brennick.*", " Brennick", "#brk", home + "/brk/privacy", home + "/brk/privacy"}),
    };
}
