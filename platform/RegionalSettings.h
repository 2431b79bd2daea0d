#pragma once
// The user's number conventions. Taken from the system locale; the neutral C/POSIX
// locale means the German conventions, because the suite is German.
#include <string>

class QLocale;

struct RegionalSettings {
    char decimalSeparator = ',';
    std::string thousandSeparator = ".";
    std::string currencyString = "€";
    // Position of the currency symbol for positive amounts:
    // 0 "€1", 1 "1€", 2 "€ 1", 3 "1 €".
    int currencyFormat = 3;
    // Negative amounts: 8 "-1 €" (the German choice); 0 "(€1)", 1 "-€1", 5 "-1€",
    // 9 "-€ 1" (enough of the platform's table for the locales we meet).
    int negCurrencyFormat = 8;

    static RegionalSettings German();
    static RegionalSettings FromSystem();
    // The settings in use (FromSystem() until SetCurrent is called).
    static const RegionalSettings& Current();
    static void SetCurrent(const RegionalSettings& settings);
};

// The conventions of one locale (FromSystem uses the system locale); the C locale gives German().
RegionalSettings RegionalSettingsFromLocale(const QLocale& locale);
