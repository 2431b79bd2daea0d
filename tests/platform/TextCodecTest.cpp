/*
 * Checks the choice between UTF-8 and a single-byte western code page. Decoding takes the whole
 * text as UTF-8 if it is valid and otherwise maps each byte through the code page, so the validity
 * check decides how everything is read. Encoding writes UTF-8, which must pass that check and
 * decode to the same text.
 */
#include <gtest/gtest.h>

#include <QString>

#include "platform/TextCodec.h"

namespace {

// Takes numbers so that bytes above 0x7F can be listed without casts or escape sequences.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

}   // namespace

TEST(IsValidUtf8, AcceptsWellFormedText)
{
    // The values sit on the borders: F4 8F BF BF is U+10FFFF, the last code point, and ED 9F BF is
    // U+D7FF, just before the surrogates. EF BF BD is U+FFFD itself, valid text and not a sign of
    // failure.
    for (const std::string& s : {std::string(), std::string("abc"), Bytes({0xC3, 0xA4}), Bytes({0xE2, 0x82, 0xAC}),
                                 Bytes({0xF0, 0x9F, 0x98, 0x80}), Bytes({0xF4, 0x8F, 0xBF, 0xBF}),
                                 Bytes({0xED, 0x9F, 0xBF}), Bytes({0xEF, 0xBF, 0xBD})})
        EXPECT_TRUE(IsValidUtf8(s)) << QString::fromUtf8(s.data(), s.size()).toStdString();
}

TEST(IsValidUtf8, RejectsOverlongsSurrogatesAndBrokenSequences)
{
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"overlong two bytes", Bytes({0xC0, 0x80})},
        {"overlong two bytes C1", Bytes({0xC1, 0xBF})},
        {"overlong three bytes", Bytes({0xE0, 0x80, 0x80})},
        {"overlong four bytes", Bytes({0xF0, 0x8F, 0xBF, 0xBF})},
        {"high surrogate", Bytes({0xED, 0xA0, 0x80})},
        {"low surrogate", Bytes({0xED, 0xBF, 0xBF})},
        {"beyond U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80})},
        {"lead F5", Bytes({0xF5, 0x80, 0x80, 0x80})},
        {"lone continuation", Bytes({'a', 0x80, 'b'})},
        {"cut short at the end", Bytes({'a', 0xC3})},
        {"cut short before ASCII", Bytes({0xE2, 0x82, 'x'})},
        {"single-byte umlaut", Bytes({'G', 'r', 0xF6, 0xDF, 'e'})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(IsValidUtf8(c.bytes)) << c.why;
}

TEST(DecodeText, HighBytesFollowTheWesternCodePage)
{
    // 0x80..0x9F; 0 marks the bytes the code page leaves undefined.
    const char16_t block[32] = {
        u'€', 0,    u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0, u'Ž', 0,
        0,    u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0, u'ž', u'Ÿ',
    };
    // A single high byte is never valid UTF-8, so each one goes through the code page. From 0xA0
    // on the byte equals its code point; undefined bytes become U+FFFD.
    for (int b = 0x80; b <= 0xFF; ++b) {
        const QString text = DecodeText(Bytes({b}));
        ASSERT_EQ(text.size(), 1) << b;
        char16_t expected = b >= 0xA0 ? char16_t(b) : block[b - 0x80];
        if (expected == 0)
            expected = 0xFFFD;
        EXPECT_EQ(text.at(0).unicode(), expected) << "byte " << b;
    }
}

TEST(DecodeText, ValidUtf8WinsOverTheCodePage)
{
    // The literal is split because "\x9Fe" would take the 'e' as another hex digit.
    EXPECT_EQ(DecodeText("Gr\xC3\xB6\xC3\x9F"
                         "e"),
              QStringLiteral("Größe"));
    EXPECT_EQ(DecodeText("Gr\xF6\xDF"
                         "e"),
              QStringLiteral("Größe"));
    // One invalid byte makes the whole text single-byte.
    EXPECT_EQ(DecodeText("\xC3\xA4 \xE4"), QStringLiteral("Ã¤ ä"));
    // The zero byte counts as a character and does not end the text.
    EXPECT_EQ(DecodeText(std::string_view("a\0b", 3)).size(), 3);
}

TEST(EncodeText, WritesUtf8ThatDecodesBack)
{
    // The characters need one to four bytes in UTF-8. QString holds the last one as a surrogate
    // pair, which has to come out as a single four-byte sequence.
    const QString text = QStringLiteral("Ä € „x“ ✓ \U0001F600");
    const std::string bytes = EncodeText(text);
    EXPECT_TRUE(IsValidUtf8(bytes));
    EXPECT_EQ(bytes, std::string("\xC3\x84 \xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C \xE2\x9C\x93 \xF0\x9F\x98\x80"));
    EXPECT_EQ(DecodeText(bytes), text);
}
