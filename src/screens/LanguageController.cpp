/*
 * Looks texts up by code in a fixed table and picks the form for the device's language. Nothing is
 * cached: GetString asks for the language when an entry matches, so a string already returned
 * keeps the language it was given in.
 */
#include "screens/LanguageController.h"

#include "platform/device/Device.h"
#include "platform/host/Host.h"

const std::array<LanguageController::Trans, LanguageController::kCount>& LanguageController::translations() {
    // Russian stands first in each pair, to match kRu = 0 and kEn = 1. Trans has no default
    // constructor, so a table shorter than kCount does not compile.
    static const std::array<Trans, kCount> table{{
        {"velto_failed",
         {"Не удалось загрузить видео. Проверьте соединение с интернетом",
          "Failed to load the video. Check internet connection"}},
        {"error", {"Ошибка", "Error"}},
        {"record_failed", {"Не удалось определить голос", "Unable to determine the voice"}},
        {"save_image", {"Изображение сохранено", "Image saved"}},
        {"video", {"Открыть новый элемент за просмотр рекламы?", "Open new element for viewing ads?"}},
        {"yes", {"Да", "Yes"}},
        {"take", {"Забрать", "Take"}},
        {"saved", {"Сохранено", "Saved"}},
        {"not_buy", {"Покупка не прошла :(", "Purchase failed :("}},
        {"iplay", {"Побей мой рекорд!", "Beat my record!"}},
        {"inapp", {"в приложении", "in the app"}},
        {"app_name", {"Mirabloc Головоломка", "Mirabloc Puzzle"}},
    }};
    return table;
}

// The match is exact: a value such as "ru-RU" would count as English.
bool LanguageController::IsRussian() { return Host::GetDevice().Language() == "ru"; }

const char* LanguageController::Language() { return IsRussian() ? "ru" : "en"; }

std::string LanguageController::GetString(std::string_view code) {
    for (const Trans& t : translations())
        if (t.code == code) return t.val[IsRussian() ? kRu : kEn];
    return std::string(code);
}
