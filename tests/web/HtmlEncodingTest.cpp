/*
 * Runs text through the encoder by encoding number and compares the bytes, then checks which
 * charset name each number reports. An unassigned number such as 99 is expected to give the same
 * bytes as number 0.
 */
#include "web/HtmlEncoding.h"
#include <gtest/gtest.h>

TEST(HtmlEncodingTest, WhatAnEncodingLacksBecomesAUnicodeReference)
{
    // The references are decimal code points: alpha is U+03B1, so number 2 writes &#945;. The
    // emoji takes two UTF-16 units in a QString, yet must become one reference. The UTF-16 row
    // passes its length of 4, since the bytes contain a zero.
    const struct {
        const char* text;
        int number;
        QByteArray bytes;
    } cases[] = {
        {"\u00e9\u20ac\u03b1", 4, QByteArray("\xC3\xA9\xE2\x82\xAC\xCE\xB1")},
        {"\u00e9\u20ac\u03b1", 2, QByteArray("\xE9\x80&#945;")},
        {"\u00e9\u0141", 5, QByteArray("\xE9&#321;")},
        {"\u00e9\u0141", 9, QByteArray("\xE9\xA3")},
        {"\u20ac", 6, QByteArray("\x80")},
        {"\u20ac", 0, QByteArray("\x80")},
        {"\u20ac", 99, QByteArray("\x80")},
        {"\xf0\x9f\x98\x80 a", 12, QByteArray("&#128512; a")},
        {"a", 10, QByteArray("\xFF\xFE\x61\x00", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(HtmlEncoding::encode(QString::fromUtf8(c.text), c.number), c.bytes);
    }
}

TEST(HtmlEncodingTest, EachNumberNamesTheCharsetOfWhatItWrites)
{
    const struct {
        int number;
        const char* charset;
    } cases[] = {{0, "windows-1252"}, {2, "windows-1252"}, {3, "euc-jp"}, {4, "utf-8"}, {5, "iso-8859-1"},
                 {6, "windows-1252"}, {7, "windows-1252"}, {8, "shift_jis"}, {9, "iso-8859-2"}, {10, "utf-16"},
                 {11, "windows-1251"}, {15, "windows-1250"}, {16, "windows-1252"}};
    for (const auto& c : cases)
        EXPECT_EQ(HtmlEncoding::charsetName(c.number).toStdString(), c.charset) << c.number;
}
