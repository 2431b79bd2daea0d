/*
 * Checks how regional settings are derived from a Qt locale and how the number formatting uses
 * them. One helper holds the German values that several tests expect, and another levels out
 * blanks and minus signs before text is compared with Qt's own output. The last test changes the
 * process-wide current settings, which the conversions without a settings argument read, and ends
 * by setting the German ones.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <string>

#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"

namespace {

// The two currency formats are numeric layout codes: with 8, a negative amount has its minus in
// front and the symbol after a blank, as in "-1.234,50 €".
void ExpectGerman(const RegionalSettings& rs)
{
    EXPECT_EQ(rs.decimalSeparator, ',');
    EXPECT_EQ(rs.thousandSeparator, ".");
    EXPECT_EQ(rs.currencyString, "€");
    EXPECT_EQ(rs.currencyFormat, 3);
    EXPECT_EQ(rs.negCurrencyFormat, 8);
}

// Qt and we may choose different kinds of blank and minus sign; the layout is what counts.
std::string Normalised(QString text)
{
    // The no-break space and the narrow no-break space both become a plain blank.
    for (const QChar space : {QChar(0x00A0), QChar(0x202F)})
        text.replace(space, QLatin1Char(' '));
    text.replace(QChar(0x2212), QLatin1Char('-'));
    return text.toStdString();
}

// Decodes the bytes as UTF-8 first, so that a special blank or minus is one character for the
// replacement and not several bytes.
std::string Normalised(const std::string& text) { return Normalised(QString::fromStdString(text)); }

TEST(RegionalSettings, GermanConventions)
{
    ExpectGerman(RegionalSettings::German());
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, RegionalSettings::German()), "-1.234,50 €");
}

TEST(RegionalSettings, TheNeutralLocaleMeansGerman)
{
    // Qt's C locale itself has a decimal point, so the German comma shows that it is handled as a
    // case of its own.
    ExpectGerman(RegionalSettingsFromLocale(QLocale::c()));
    ExpectGerman(RegionalSettingsFromLocale(QLocale(QStringLiteral("C"))));
    ExpectGerman(RegionalSettingsFromLocale(QLocale(QStringLiteral("POSIX"))));
}

TEST(RegionalSettings, TakenFromTheLocale)
{
    ExpectGerman(RegionalSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany)));

    const RegionalSettings us = RegionalSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSeparator, '.');
    EXPECT_EQ(us.thousandSeparator, ",");
    EXPECT_EQ(us.currencyString, "$");
    // Format 0 puts the symbol directly before the amount, as in "$1.00".
    EXPECT_EQ(us.currencyFormat, 0);

    const RegionalSettings nl = RegionalSettingsFromLocale(QLocale(QLocale::Dutch, QLocale::Netherlands));
    EXPECT_EQ(nl.decimalSeparator, ',');
    EXPECT_EQ(nl.currencyFormat, 2);   // "€ 1,00"
}

// Amounts and numbers written with a locale's settings look as Qt writes them for it.
TEST(RegionalSettings, AmountsLookAsTheLocaleWritesThem)
{
    // (Not compared: locales that leave four-digit numbers ungrouped or group in twos; we
    // always group in threes.)
    const char* const names[] = {"de_DE", "de_CH", "en_US", "en_GB", "fr_FR", "nl_NL",
                                 "pt_BR", "it_IT", "sv_SE", "ja_JP", "ru_RU"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QLocale locale{QString::fromLatin1(name)};
        const RegionalSettings rs = RegionalSettingsFromLocale(locale);
        const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
        // Large and small amounts cover text with and without grouping, and both signs are needed
        // because negative amounts have a layout code of their own.
        for (double amount : {1234567.5, -1234567.5, 7.0, -7.0}) {
            EXPECT_EQ(Normalised(FloatToStrF(amount, ffCurrency, 15, 2, rs)),
                      Normalised(locale.toCurrencyString(amount, symbol, 2)))
                << amount;
        }
        // 1234567.25 is exact in binary, so two decimals need no rounding that could differ
        // between the two sides.
        EXPECT_EQ(Normalised(FloatToStrF(1234567.25, ffNumber, 15, 2, rs)),
                  Normalised(locale.toString(1234567.25, 'f', 2)));
    }
}

TEST(RegionalSettings, CurrentIsProcessWide)
{
    RegionalSettings us = RegionalSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    RegionalSettings::SetCurrent(us);
    EXPECT_EQ(RegionalSettings::Current().decimalSeparator, '.');
    EXPECT_EQ(FloatToStr(-2.25), "-2.25");
    EXPECT_EQ(StrToFloat("0.5"), 0.5);
    // The setting outlives this test, so the US values would otherwise reach later tests in the
    // same process.
    RegionalSettings::SetCurrent(RegionalSettings::German());
    ExpectGerman(RegionalSettings::Current());
    EXPECT_EQ(FloatToStr(-2.25), "-2,25");
}

}   // namespace
