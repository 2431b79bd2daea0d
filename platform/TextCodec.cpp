/*
 * Converts byte strings to QString and back. DecodeText judges a text as a whole: one malformed
 * sequence sends all of it through the single-byte table, while plain ASCII reads the same either
 * way. EncodeText writes UTF-8, so umlauts decoded from Windows-1252 come back as different bytes.
 */
#include "platform/TextCodec.h"

#include <QString>

namespace {

// The single-byte code page's 0x80..0x9F block; 0 where it defines no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QString DecodeCp1252(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char b : bytes) {
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t u = kCp1252High[b - 0x80];
            out.append(QChar(u != 0 ? u : char16_t(0xFFFD)));
        } else {
            // Outside that block the code page and Unicode agree: byte 0xE4 is U+00E4.
            out.append(QChar(char16_t(b)));
        }
    }
    return out;
}

}   // namespace

bool IsValidUtf8(std::string_view bytes)
{
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        uint32_t cp;
        // The smallest code point that needs this many bytes. E0 80 80 would decode to 0, below
        // 0x800, and is refused as overlong.
        uint32_t minimum;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
            minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
            minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
            minimum = 0x10000;
        } else {
            return false;   // continuation byte, overlong lead C0/C1, or beyond F4
        }
        // With two bytes left and extra = 2 the test 2 <= 2 refuses, so the loop below stays
        // inside the text.
        if (n - i <= static_cast<size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Also refuses surrogates, such as ED A0 80 for 0xD800, and values past Unicode's end,
        // such as F4 90 80 80 for 0x110000.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

QString DecodeText(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return DecodeCp1252(bytes);
}

std::string EncodeText(const QString& text) { return text.toUtf8().toStdString(); }
