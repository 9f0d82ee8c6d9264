/*
 * Checks that attributed text survives being written as RTF and read back, and that the reader
 * copes with other programs' files, with damaged or oversized input and with bytes that are not
 * RTF. The round-trip tests compare text and attributes, then write what was read and expect the
 * same bytes again. The fixture tests look at attributes by character index, so their numbers
 * depend on the exact text asserted just before. A reader's verdict on its input is asked for
 * after the read.
 */
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/text/RTFWriter.h"
#include "tests/support/WindowTestEnvironment.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened is reported by name but does not stop the test, which goes on with
// an empty array.
QByteArray rtfFixture(const char* name)
{
    QFile file(QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/rtf/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Reads with the default limits. The reader is local, so its verdict has to be copied out through
// the pointer before it goes; callers with no use for it pass nothing.
AttributedString read(QByteArrayView rtf, bool* complete = nullptr)
{
    RTFReader reader;
    AttributedString text = reader.read(rtf);
    if (complete)
        *complete = reader.complete();
    return text;
}

TextAttributes font(const char* name, float size)
{
    TextAttributes a;
    a.fontName = QLatin1String(name);
    a.fontSize = size;
    return a;
}

}

TEST(RTF, TwoFontsAColourCentringAndUnderlineRoundTrip)
{
    testApplication();
    AttributedString text;
    TextAttributes title = font("Times-Bold", 18);
    title.alignment = TextAttributes::Center;
    // Braces and the backslash are RTF's own syntax and have to be escaped to come back as text.
    // The accented letter and the euro sign have Windows-1252 bytes, while the alpha has none.
    text.append(QStringLiteral("Quillo {RTF} \\ caf\u00e9 \u20ac \u03b1\n"), title);
    // RTF gives font sizes in half points, so 11.5 is the whole number 23 there and can come back
    // exactly.
    TextAttributes body = font("Helvetica", 11.5);
    body.color = Color::calibratedRGB(1, 0, 0);
    text.append(QStringLiteral("red "), body);
    body.underline = true;
    text.append(QStringLiteral("underlined\t"), body);
    body.underline = false;
    body.superscript = 1;
    text.append(QStringLiteral("2"), body);

    const QByteArray rtf = RTFWriter::write(text);
    bool complete = false;
    const AttributedString again = read(rtf, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(again.string(), text.string());
    EXPECT_TRUE(again == text) << rtf.constData();
    EXPECT_EQ(RTFWriter::write(again), rtf);
}

TEST(RTF, LinksAreNeverWritten)
{
    AttributedString text(QStringLiteral("see here"), font("Helvetica", 12));
    // The link covers "here", characters 4 to 7, so index 5 below lies inside it.
    text.setLink({4, 4}, QStringLiteral("http://example.org"));
    const QByteArray rtf = RTFWriter::write(text);
    EXPECT_FALSE(rtf.contains("example")) << rtf.constData();
    EXPECT_TRUE(read(rtf).attributesAt(5).link.isEmpty());
}

TEST(RTF, OtherProgramsFilesReadWithTheirTextAndAttributes)
{
    testApplication();
    {
        const AttributedString t = read(rtfFixture("tables-and-formatting.rtf"));
        EXPECT_EQ(t.string(), QStringLiteral("Title\nRed under plain\n"));
        EXPECT_EQ(t.attributesAt(0).fontName, QStringLiteral("Helvetica-Bold"));
        EXPECT_EQ(t.attributesAt(0).fontSize, 14);
        EXPECT_EQ(t.attributesAt(0).alignment, TextAttributes::Center);
        // "Title" and its break fill 0 to 5, so "Red" starts at 6, "under" at 10 and "plain" at
        // 16: the underline must cover the middle word alone.
        const TextAttributes& red = t.attributesAt(6);
        EXPECT_EQ(red.fontName, QStringLiteral("Times-Roman"));
        EXPECT_EQ(red.fontSize, 10);
        EXPECT_EQ(red.alignment, TextAttributes::Left);
        ASSERT_TRUE(red.color);
        EXPECT_TRUE(red.color->isEqual(Color::calibratedRGB(1, 0, 0).get()));
        EXPECT_FALSE(red.underline);
        EXPECT_TRUE(t.attributesAt(10).underline);
        EXPECT_FALSE(t.attributesAt(16).underline);
    }
    {
        const AttributedString t = read(rtfFixture("escapes.rtf"));
        EXPECT_EQ(t.string(), QStringLiteral("caf\u00e9 \u03b1 and \u20ac end\n"));
        EXPECT_EQ(t.attributesAt(0).fontName, QStringLiteral("Courier"));
    }
    {
        const AttributedString t = read(rtfFixture("destinations.rtf"));
        EXPECT_EQ(t.string(), QStringLiteral("Go to the site\na\tb\nc\u2014d x2 H2O \n"));
        EXPECT_EQ(t.attributesAt(0).alignment, TextAttributes::Right);
        // The first paragraph with its break takes 0 to 14, so 16 is the tab in the second, after
        // the "a" at 15.
        EXPECT_EQ(t.attributesAt(16).alignment, TextAttributes::Justified);
        EXPECT_EQ(t.attributesAt(16).fontName, QStringLiteral("Helvetica"));
        // The first 2 is the raised one in "x2". Past it come a space at +1, "H" at +2 and the
        // lowered 2 of "H2O" at +3.
        const int two = int(t.string().indexOf(QLatin1Char('2')));
        EXPECT_EQ(t.attributesAt(two).superscript, 1);
        EXPECT_EQ(t.attributesAt(two + 3).superscript, -1);
        EXPECT_EQ(t.attributesAt(two + 1).superscript, 0);
    }
}

TEST(RTF, DamagedOrExcessiveInputGivesPartialText)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        RTFReader::Limits limits;
        QString text;
        bool complete = false;
        bool pastLimits = false; // stopped at a limit rather than by damage
    };
    RTFReader::Limits tight;
    tight.maxBytes = 40;
    tight.maxDepth = 5;
    tight.maxRuns = 3;
    tight.maxLength = 8;
    const Case cases[] = {
        {"cut off", "{\\rtf1\\ansi Hello \\b wor", {}, QStringLiteral("Hello wor")},
        {"bad hex escape", "{\\rtf1 a\\'zzb\\'4", {}, QStringLiteral("azzb4")},
        {"too deep", "{\\rtf1 a{{{{{{{{b}}}}}}}}c}", tight, QStringLiteral("a"), false, true},
        {"too many runs", "{\\rtf1 a\\b b\\b0 c\\b d\\b0 e}", tight, QStringLiteral("abc"), false, true},
        {"too long", "{\\rtf1 0123456789abcdef}", tight, QStringLiteral("01234567"), false, true},
        {"too many bytes", "{\\rtf1 01234567890123456789012345678901234567890123456789}", tight, QString(), false, true},
        {"huge parameters", "{\\rtf1\\fs99999999999999\\cf-99999999999\\uc99999 x\\uc1\\u99999999? y}", {}, QStringLiteral("x y"), true},
    };
    for (const Case& c : cases) {
        RTFReader reader(c.limits);
        const AttributedString text = reader.read(c.rtf);
        EXPECT_EQ(text.string(), c.text) << c.name;
        EXPECT_EQ(reader.complete(), c.complete) << c.name;
        EXPECT_EQ(reader.pastLimits(), c.pastLimits) << c.name;
    }
}

TEST(RTF, BytesThatAreNotRTFAreWindows1252UpToTheFirstNul)
{
    EXPECT_FALSE(RTFReader::isRTF("{\\rt"));
    EXPECT_TRUE(RTFReader::isRTF("{\\rtf1}"));
    // The length is given because the array would otherwise end at the NUL: seven bytes up to and
    // including it, then the five of "after", which must not appear.
    const QByteArray bytes("caf\xe9 \x80\0after", 12);
    const AttributedString text = RTFReader::readPlainText(bytes, font("Helvetica", 12));
    EXPECT_EQ(text.string(), QStringLiteral("caf\u00e9 \u20ac"));
    // A buffer without a terminator is read to its end and no further.
    const QByteArray unterminated("abc");
    // The view leaves out the "c" that follows in memory, so reading on to the terminator would
    // show it.
    EXPECT_EQ(RTFReader::readPlainText(QByteArrayView(unterminated.constData(), 2), {}).string(), QStringLiteral("ab"));
}

// Indents and tab stops are the paragraph's: written in twips, read back, and a value no text may have
// is passed over as it is read.
TEST(RTF, ParagraphIndentsAndTabStopsRoundTripAndExcessiveOnesAreRefused)
{
    testApplication();
    AttributedString text;
    TextAttributes plain = font("Helvetica", 12);
    text.append(QStringLiteral("plain\n"), plain);
    TextAttributes ruled = plain;
    ruled.leftIndent = 36;
    ruled.firstLineIndent = 18;
    ruled.rightIndent = 72.5f;
    ruled.tabStops = {100, 250};
    text.append(QStringLiteral("hanging\tand\ttabbed"), ruled);

    const QByteArray rtf = RTFWriter::write(text);
    // A twip is a twentieth of a point, so 36 becomes 720 and 72.5 becomes 1450. RTF counts the
    // first line from the left indent, while the attribute counts from the margin: 18 - 36 = -18
    // points, or -360.
    EXPECT_TRUE(rtf.contains("\\pard\\ql\\li720\\fi-360\\ri1450\\tx2000\\tx5000")) << rtf.constData();
    const AttributedString again = read(rtf);
    EXPECT_TRUE(again == text) << rtf.constData();
    EXPECT_EQ(RTFWriter::write(again), rtf);

    // The refused left indent stays 0, so the first line's 720 twips come to 36 points from the
    // margin. The negative tab stop is dropped, and the two at 300 twips make a single stop at 15
    // points.
    const AttributedString hostile = read("{\\rtf1\\ansi \\pard\\li999999999\\ri-900000000\\fi720\\tx-40\\tx300\\tx300 x}");
    ASSERT_EQ(hostile.length(), 1);
    const TextAttributes& a = hostile.attributesAt(0);
    EXPECT_EQ(a.leftIndent, 0);
    EXPECT_EQ(a.rightIndent, 0);
    EXPECT_EQ(a.firstLineIndent, 36);
    EXPECT_EQ(a.tabStops, QList<float>{15});
}
