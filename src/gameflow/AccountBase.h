// The publisher accounts a build can be branded for, and which one this build uses.
#pragma once

#include <string>
#include <vector>

enum class AccountName { Kestrune = 0, BRK = 1 };

class AccountBase {
public:
    // One account. value: 0 package-id pattern, 1 store account name, 2 hashtag,
    // 3 privacy-policy document, 4 the page the "policy" button opens.
    struct Accounts {
        Accounts(AccountName code, std::vector<std::string> value);
        AccountName code;
        std::vector<std::string> value;
    };

    // Where this game's own web pages live; every link below is under it.
    static constexpr const char* kWebHome = "https://mirabloc.example";

    // The entry of accountName; when no entry carries it, an error and the first entry
    // (an empty record when the list itself is empty).
    Accounts GetAccounts() const;

    AccountName accountName = AccountName::Kestrune;
    std::string urlAppMarket = "ссылка на аппу";
    std::vector<Accounts> accounts = ShippedAccounts();

private:
    static std::vector<Accounts> ShippedAccounts();
};
