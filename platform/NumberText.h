#pragma once
// Conversions between numbers and texts with the user's regional settings.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/EnumNames.h"
#include "platform/RegionalSettings.h"

enum TFloatFormat : uint8_t { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// Member names as files and tools spell them; "" for a value that is no member.
inline constexpr const char* kFloatFormatNames[] = {"ffGeneral", "ffExponent", "ffFixed", "ffNumber", "ffCurrency"};
static_assert(std::size(kFloatFormatNames) == ffCurrency + 1);
constexpr const char* FloatFormatName(TFloatFormat f) { return NameOf(kFloatFormatNames, f); }
constexpr bool FloatFormatFromName(std::string_view name, TFloatFormat& out)
{
    return FromName(kFloatFormatNames, name, out);
}

// A value cell's text: leading blanks, optional sign, digits, optional decimal
// separator D with digits, optional exponent (reading stops at 500), trailing blanks.
// Computed in extended precision. Throws EConvertError on anything else or overflow.
double ParseCellNumber(std::string_view text);
double ParseCellNumber(std::string_view text, char decimalSeparator);
// The same without exceptions and allocation: false where ParseCellNumber would throw.
bool TryParseCellNumber(std::string_view text, char decimalSeparator, double& value) noexcept;

// What a plain decimal text holds: an optional sign, digits, at most one separator and
// nothing else (no blanks, no exponent).
struct TPlainDecimal {
    bool digitsBefore = false;   // digits before the separator (or without one)
    bool separator = false;
    bool digitsAfter = false;
};
// Reads a plain decimal text quickly, with the value TryParseCellNumber gives. False when
// the text is of another form or needs the general conversion (very many digits).
bool TryParsePlainDecimal(std::string_view text, char decimalSeparator, double& value, TPlainDecimal& shape) noexcept;

// General format, 15 significant digits: FloatToStr(-2.25) = "-2,25".
std::string FloatToStr(double value);
std::string FloatToStr(double value, const RegionalSettings& rs);
// The five formats; precision = significant digits, digits as each format reads them.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const RegionalSettings& rs);
// The extended value with up to 18 significant digits; a precision up to 15 or above 18
// formats it as a double, as above.
std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits, const RegionalSettings& rs);

// Platform text-to-number conversions: blanks around the number are allowed.
// Throw EConvertError with "'%s' ist kein gültiger Gleitkommawert" / "... Integerwert".
double StrToFloat(const std::string& text);
double StrToFloat(const std::string& text, const RegionalSettings& rs);
bool TryStrToFloat(const std::string& text, double& value);
// Decimal, or hexadecimal after "$", "0x" or "0X"; an optional sign before it.
int32_t StrToInt(const std::string& text);
bool TryStrToInt(const std::string& text, int32_t& value);
int32_t StrToIntDef(const std::string& text, int32_t def);
std::string IntToStr(int64_t value);

// The platform's conversion messages.
extern const char* const kInvalidFloatMessage;     // "'%s' ist kein gültiger Gleitkommawert"
extern const char* const kInvalidIntegerMessage;   // "'%s' ist kein gültiger Integerwert"
