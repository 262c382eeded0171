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
    // The store's app-details page of an app: this address and the app's package id
    // (the rate-us dialog opens it for a high rating).
    static constexpr const char* kAppDetailsUrl = "https://store.example/apps/details?id=";
    // This game's package id in the store.
    static constexpr const char* kPackageName = "com.kestrune.mirabloc";

    // The entry of accountName; when no entry carries it, an error and the first entry
    // (an empty record when the list itself is empty).
    Accounts GetAccounts() const;

    AccountName accountName = AccountName::Kestrune;
    std::string urlAppMarket = "ссылка на аппу";
    // The rate-us dialog's store page: appDetailsUrl and packageName after it.
    std::string appDetailsUrl = kAppDetailsUrl;
    std::string packageName = kPackageName;
    std::vector<Accounts> accounts = ShippedAccounts();

private:
    static std::vector<Accounts> ShippedAccounts();
};
