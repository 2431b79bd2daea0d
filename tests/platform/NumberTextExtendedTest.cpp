// Number texts of the extended type: up to 18 significant digits where asked for.
#include <gtest/gtest.h>

#include <string>

#include "platform/NumberText.h"

namespace {

TEST(FloatToStrFExtended, FormatsTheDigitsAskedForUpToEighteen)
{
    const long double third = 1.0L / 3;
    const long double oneTenth = 0.1;   // the double's exact value, 0,1000000000000000055511...
    struct Case {
        long double value;
        TFloatFormat format;
        int precision, digits;
        const char* text;
    };
    const Case cases[] = {
        {third, ffGeneral, 16, 2, "0,3333333333333333"},
        {third, ffGeneral, 17, 2, "0,33333333333333333"},
        {third, ffGeneral, 18, 2, "0,333333333333333333"},
        {third, ffExponent, 18, 2, "3,33333333333333333E-01"},
        {-2 * third, ffExponent, 17, 2, "-6,6666666666666667E-01"},
        {oneTenth, ffGeneral, 17, 2, "0,10000000000000001"},
        {oneTenth, ffGeneral, 18, 2, "0,100000000000000006"},
        {123456789012345678.0L, ffGeneral, 18, 2, "123456789012345678"},
        {1234567890123456789.0L, ffGeneral, 18, 2, "1,23456789012345679E18"},
        {0.125L, ffGeneral, 16, 2, "0,125"},
        {2.5L, ffFixed, 17, 2, "2,50"},
        {1e-30L, ffExponent, 16, 2, "1,000000000000000E-30"},
        {0.0L, ffExponent, 17, 2, "0,0000000000000000E+00"},
        // Beyond the type's digits, and up to a double's: formatted as a double.
        {third, ffGeneral, 19, 2, "0,333333333333333"},
        {third, ffGeneral, 15, 2, "0,333333333333333"},
        {third, ffExponent, 5, 2, "3,3333E-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, RegionalSettings::German()), c.text);
    }
}

TEST(FloatToStrFExtended, ExactHalvesRoundAwayFromZero)
{
    // Seventeen integer digits and a half, exact in the extended type.
    const RegionalSettings& de = RegionalSettings::German();
    EXPECT_EQ(FloatToStrF(12345678901234567.5L, ffGeneral, 17, 2, de), "12345678901234568");
    EXPECT_EQ(FloatToStrF(12345678901234566.5L, ffGeneral, 17, 2, de), "12345678901234567");
    EXPECT_EQ(FloatToStrF(-12345678901234566.5L, ffGeneral, 17, 2, de), "-12345678901234567");
    EXPECT_EQ(FloatToStrF(12345678901234566.5L, ffGeneral, 18, 2, de), "12345678901234566,5");
}

}   // namespace
