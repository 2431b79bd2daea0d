// The number texts: the cell reader, its quick path and the platform conversions agree with
// each other and never fail other than by their documented error.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Exception.h"
#include "platform/NumberText.h"
#include "platform/RegionalSettings.h"

namespace {

// NaN is unequal to itself, so two NaN results need their own case to count as agreement.
bool Same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    // Three bytes steer the run and the rest is the text: ';', 25, 3, '1', '2' give separator ';',
    // precision 5, digits 3 and text "12".
    const char separator = static_cast<char>(data[0]);
    const int precision = data[1] % 20;
    const int digits = data[2] % 20;
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    // Comma and point are tried with every input; the third separator can be any byte, even a
    // digit.
    for (const char d : {',', '.', separator}) {
        double tried = 0;
        const bool ok = TryParseCellNumber(text, d, tried);
        double parsed = 0;
        bool threw = false;
        try {
            parsed = ParseCellNumber(text, d);
        } catch (const EConvertError&) {
            threw = true;
        }
        // Exactly one may hold: the trying reader succeeds or the throwing one throws. Any
        // exception other than EConvertError escapes and ends the run.
        Check(ok != threw);
        if (ok)
            Check(Same(parsed, tried));

        double plain = 0;
        TPlainDecimal shape;
        // Checked one way only: the quick path may decline a text the full reader accepts, but
        // what it accepts must have the same value.
        if (TryParsePlainDecimal(text, d, plain, shape)) {
            Check(ok);
            Check(Same(plain, tried));
        }
    }

    double f = 0;
    const bool floatOk = TryStrToFloat(text, f);
    try {
        Check(Same(StrToFloat(text), f) && floatOk);
    } catch (const EConvertError&) {
        Check(!floatOk);
    }
    int32_t i = 0;
    const bool intOk = TryStrToInt(text, i);
    try {
        Check(StrToInt(text) == i && intOk);
    } catch (const EConvertError&) {
        Check(!intOk);
    }
    // The default must appear exactly when the text is no integer.
    Check(StrToIntDef(text, 12345) == (intOk ? i : 12345));

    if (floatOk) {
        (void)FloatToStr(f);
        // The texts are discarded; this looks only for crashes and exceptions, with precision and
        // digits from 0 to 19.
        for (const TFloatFormat format : {ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency})
            (void)FloatToStrF(f, format, precision, digits);
    }
    return 0;
}
