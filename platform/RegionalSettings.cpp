#include "platform/RegionalSettings.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace {

// The currency layouts by code, "$" standing for the symbol and "1" for the amount.
const char* const kPositivePatterns[] = {"$1", "1$", "$ 1", "1 $"};
const char* const kNegativePatterns[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                         "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

// A currency text of the locale reduced to the pattern alphabet above.
QString CurrencyPattern(const QLocale& locale, qlonglong amount)
{
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    QString text = locale.toCurrencyString(amount, symbol);
    // Locales separate symbol and amount with the various no-break spaces.
    for (const QChar space : {QChar(0x00A0), QChar(0x202F), QChar(0x2009), QChar(0x2007)})
        text.replace(space, QLatin1Char(' '));
    if (!symbol.isEmpty())
        text.replace(symbol, QStringLiteral("$"));
    text.replace(locale.negativeSign(), QStringLiteral("-"));
    text.replace(QChar(0x2212), QLatin1Char('-'));
    text.replace(locale.toString(1), QStringLiteral("1"));
    // Bidirectional marks carry no layout of their own.
    for (const QChar mark : {QChar(0x200E), QChar(0x200F), QChar(0x061C)})
        text.remove(mark);
    return text.trimmed();
}

template <size_t N>
std::optional<int> FindPattern(const QString& text, const char* const (&patterns)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (text == QLatin1String(patterns[i]))
            return static_cast<int>(i);
    return std::nullopt;
}

// A layout outside the table: symbol before or after the amount, with or without a blank.
int GuessPositiveFormat(const QString& text)
{
    const auto symbolPos = text.indexOf(QLatin1Char('$'));
    const auto amountPos = text.indexOf(QLatin1Char('1'));
    if (symbolPos < 0 || amountPos < 0)
        return 3;
    const bool blank = text.contains(QLatin1Char(' '));
    if (symbolPos < amountPos)
        return blank ? 2 : 0;
    return blank ? 3 : 1;
}

// The negative layout that goes with a positive one: a leading minus sign.
int NegativeFormatFor(int positiveFormat)
{
    static const int kMatching[] = {1, 5, 9, 8};
    return kMatching[positiveFormat];
}

RegionalSettings& CurrentSettings()
{
    static RegionalSettings current = RegionalSettings::FromSystem();
    return current;
}

}   // namespace

RegionalSettings RegionalSettings::German()
{
    RegionalSettings rs;
    rs.decimalSeparator = ',';
    rs.thousandSeparator = ".";
    rs.currencyString = "€";
    rs.currencyFormat = 3;
    rs.negCurrencyFormat = 8;
    return rs;
}

RegionalSettings RegionalSettings::FromSystem() { return RegionalSettingsFromLocale(QLocale::system()); }

const RegionalSettings& RegionalSettings::Current() { return CurrentSettings(); }

void RegionalSettings::SetCurrent(const RegionalSettings& settings) { CurrentSettings() = settings; }

RegionalSettings RegionalSettingsFromLocale(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return RegionalSettings::German();

    RegionalSettings rs = RegionalSettings::German();
    // Number texts need a one-byte separator; a locale without one keeps the German comma.
    const QString decimal = locale.decimalPoint();
    if (decimal.size() == 1 && decimal.at(0).unicode() > 32 && decimal.at(0).unicode() < 127)
        rs.decimalSeparator = static_cast<char>(decimal.at(0).unicode());
    rs.thousandSeparator = locale.groupSeparator().toStdString();
    if (rs.thousandSeparator.size() == 1 && rs.thousandSeparator[0] == rs.decimalSeparator)
        rs.thousandSeparator.clear();
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    if (!symbol.isEmpty())
        rs.currencyString = symbol.toStdString();

    const QString positive = CurrencyPattern(locale, 1);
    rs.currencyFormat = FindPattern(positive, kPositivePatterns).value_or(GuessPositiveFormat(positive));
    rs.negCurrencyFormat =
        FindPattern(CurrencyPattern(locale, -1), kNegativePatterns).value_or(NegativeFormatFor(rs.currencyFormat));
    return rs;
}
