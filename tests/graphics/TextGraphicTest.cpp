/*
 * Exercises a text graphic from the outside: how it takes in strings, pasteboard data, raw bytes
 * and files, how its box is sized, what the whole-text commands change, what it draws, and how
 * links and archives survive a round trip. RTF bytes are the common form, so many checks read
 * richTextData() back through RTFReader or RichText. Drawing is checked as recorded lines of text.
 * The archive tests write rows by hand, some under an older class version, and then unarchive
 * them, which fixes the byte layout as well as the values.
 */
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/text/RichText.h"
#include "platform/appkit/text/TextLayout.h"
#include "platform/appkit/views/View.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/GuiApp.h"
#include "tests/support/WarningCatcher.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

namespace {

// RTF counts \fs in half points, so this is "Hello " in Times-Roman 12, then "world", a paragraph
// break and "second line" in Helvetica-Bold 18. Tests rely on the first run for the graphic's font
// and on there being two runs to change.
const QByteArray twoFonts = "{\\rtf1\\ansi{\\fonttbl\\f0\\fnil Times-Roman;\\f1\\fnil Helvetica-Bold;}"
                            "\\f0\\fs24 Hello \\f1\\fs36 world\\par second line}";

// gtest builds a new fixture for each test, so the settings and the fake application start afresh
// and are destroyed in reverse order after the body.
class TextGraphicTest : public ::testing::Test {
protected:
    // Runs after the members are constructed and before the test body, ahead of the font and
    // layout calls there.
    void SetUp() override { guiApp(); }

    // Calls init() without giving any text. In this state isEmpty() holds, baseline() is 0 and a
    // change of alignment does nothing.
    static Ref<TextGraphic> emptyText()
    {
        Ref<TextGraphic> text = makeRef<TextGraphic>();
        text->init();
        return text;
    }

    // Works out the expected size by laying out the RTF apart from the graphic, with each side
    // rounded up to a whole unit, so 40.2 would become 41.
    static NSSize laidOutSize(const QByteArray& rtf, float width)
    {
        RTFReader reader;
        const NSRect used = TextLayout(reader.read(rtf), width).usedRect();
        return NSMakeSize(std::ceil(used.size.width), std::ceil(used.size.height));
    }

    TestSettings settings;
    FakeApplicationServices app;
};

}

TEST_F(TextGraphicTest, AStringOnAnEmptyGraphicSizesItToTheTextWidthAndOneAndAHalfLines)
{
    // A null font stands for the user font, Helvetica at DefaultUserFontSize.
    struct Case {
        QString text;
        Ref<Font> font;
        float expectedWidth;
    };
    const Ref<Font> user = Font::userFontOfSize(-1);
    const QString longText(200, QLatin1Char('m'));
    // The width is the string's own plus 16, up to a limit of 576 - 36 = 540, which the 200
    // letters go past. The height stays at one and a half lines even then; for the 30 point font
    // it is 45.
    const Case cases[] = {
        {QStringLiteral("Hello"), nullptr, user->widthOfString(QStringLiteral("Hello")) + 16},
        {QStringLiteral("Hello"), Font::fontWithName(QStringLiteral("Times-Roman"), 30),
         Font(QStringLiteral("Times-Roman"), 30).widthOfString(QStringLiteral("Hello")) + 16},
        {longText, nullptr, 576 - 36},
    };
    for (const Case& c : cases) {
        Ref<TextGraphic> text = emptyText();
        text->setText(c.text, c.font, TextAttributes::Left, nullptr);
        const float size = c.font ? c.font->pointSize() : Font::DefaultUserFontSize;
        EXPECT_FLOAT_EQ(text->bounds().size.width, c.expectedWidth) << c.text.left(10).toStdString();
        EXPECT_FLOAT_EQ(text->bounds().size.height, 1.5f * size);
        EXPECT_EQ(text->stringValue(), c.text);
        EXPECT_EQ(text->font()->fontName(), c.font ? c.font->fontName() : QStringLiteral("Helvetica"));
    }
}

TEST_F(TextGraphicTest, PastedTextTakesItsLaidOutSizeOnThePageAndIsCentred)
{
    const Ref<View> page = makeRef<View>(NSMakeRect(0, 0, 400, 300));
    Pasteboard* pasteboard = Pasteboard::named(QStringLiteral("TextGraphicTest"));

    // Types are declared before the data is set, because declaring them replaces what the
    // pasteboard held.
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString(QStringLiteral("Pasted words"), NSStringPboardType);
    ASSERT_TRUE(TextGraphic::canInitWithPasteboard(pasteboard));
    Ref<TextGraphic> fromString = makeRef<TextGraphic>();
    ASSERT_TRUE(fromString->initWithPasteboard(pasteboard, page.get()));
    // Unlike setText(), pasting adds no 16 to the width; the measured width is just rounded up.
    const float width = Font::userFontOfSize(-1)->widthOfString(QStringLiteral("Pasted words"));
    EXPECT_FLOAT_EQ(fromString->bounds().size.width, std::ceil(width));

    // Both types are declared but only RTF gets data, so the graphic has to take the RTF. The
    // width it is laid out in is 400 - 36 = 364.
    pasteboard->declareTypes({NSRTFPboardType, NSStringPboardType}, nullptr);
    pasteboard->setData(twoFonts, NSRTFPboardType);
    Ref<TextGraphic> fromRTF = makeRef<TextGraphic>();
    ASSERT_TRUE(fromRTF->initWithPasteboard(pasteboard, page.get()));
    EXPECT_EQ(fromRTF->bounds().size, laidOutSize(twoFonts, 400 - 36));
    EXPECT_EQ(fromRTF->stringValue(), QStringLiteral("Hello world\nsecond line"));

    // Larger than the page: cut to the page less 36 across and 18 up, and centred.
    const QByteArray tall = "{\\rtf1\\fs96 " + QByteArray("line\\par ").repeated(8) + "}";
    // Eight lines at \fs96, 48 points each, come to about 384 or more, past the height limit of
    // 282. The box then takes the limit in both directions, 364 by 282, although each line is
    // short.
    Ref<TextGraphic> big = makeRef<TextGraphic>();
    big->initFromData(tall, page.get());
    EXPECT_EQ(big->bounds().size, NSMakeSize(400 - 36, 300 - 18));
    // The middle of the page is (200, 150); the tolerance of 1 leaves room for rounding to whole
    // units.
    for (const Ref<TextGraphic>& text : {fromString, fromRTF, big}) {
        EXPECT_NEAR(NSMidX(text->bounds()), 200, 1);
        EXPECT_NEAR(NSMidY(text->bounds()), 150, 1);
    }

    pasteboard->declareTypes({NSTIFFPboardType}, nullptr);
    // With neither a string nor RTF declared, the query and the initialiser have to agree on
    // refusing.
    EXPECT_FALSE(TextGraphic::canInitWithPasteboard(pasteboard));
    EXPECT_FALSE(makeRef<TextGraphic>()->initWithPasteboard(pasteboard, page.get()));
}

TEST_F(TextGraphicTest, TextThatLaysOutToNothingGetsANiceDefaultSize)
{
    for (const char* data : {"{\\rtf1 }", "{\\rtf1 \\par}"}) {
        // Made inside the loop and before initFromData(), so a warning from the first input can't
        // satisfy the check for the second. Neither input has visible text, and the default box is
        // 540 by 396.
        WarningCatcher warnings;
        Ref<TextGraphic> text = makeRef<TextGraphic>();
        text->initFromData(data, nullptr);
        EXPECT_EQ(text->bounds().size, NSMakeSize(576 - 36, 792 / 2)) << data;
        EXPECT_TRUE(warnings.contains(QStringLiteral("Setting text graphic to a nice default size..."))) << data;
    }
}

TEST_F(TextGraphicTest, BytesThatAreNotRTFArePlainTextInTheUserFont)
{
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    // The length is passed because the literal contains a zero byte: 7 bytes up to and including
    // it plus 10 after it make 17. The text ends at the zero. Byte 0x80 reads as the euro sign, as
    // in Windows code page 1252; Latin-1 would give a control character.
    text->initFromData(QByteArray("caf\xe9 \x80\0never read", 17), nullptr);
    EXPECT_EQ(text->stringValue(), QStringLiteral("caf\u00e9 \u20ac"));
    EXPECT_TRUE(RTFReader::isRTF(text->richTextData()));
    EXPECT_EQ(text->font()->fontName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(text->font()->pointSize(), Font::DefaultUserFontSize);
    // Replacing the text keeps the box.
    const NSRect box = text->bounds();
    // The font follows the first run of the new data, but no new size is taken from its layout.
    text->reinitFromData(twoFonts);
    EXPECT_EQ(text->bounds(), box);
    EXPECT_EQ(text->font()->fontName(), QStringLiteral("Times-Roman"));
}

// Files past the reader's limits (bytes, runs, nesting, length) are refused whole, so a drop alerts
// instead of laying out text that would take minutes; files within them are taken.
TEST_F(TextGraphicTest, TextFilesPastTheReadersLimitsAreRefused)
{
    // The inputs are built from the default limits, so they stay past them if the limits change.
    const RTFReader::Limits limits;
    auto repeated = [](const QByteArray& part, qsizetype times) {
        QByteArray bytes;
        bytes.reserve(part.size() * times);
        for (qsizetype i = 0; i < times; ++i)
            bytes += part;
        return bytes;
    };
    const QByteArray head = "{\\rtf1\\ansi ";
    struct Case {
        const char* what;
        QByteArray bytes;
        bool taken;
    };
    // Each refused input goes a little past one limit. The repeated \b0 is at most 2 bytes short
    // of maxBytes, and the 12 byte head and closing x} push it over. Each \b a\b0 b makes two
    // runs, so maxRuns / 2 + 1 repeats are enough for odd and even limits. The head already opens
    // one group, hence maxDepth + 2 closing braces for maxDepth + 1 added opening ones.
    const Case cases[] = {
        {"more bytes", head + repeated("\\b0", limits.maxBytes / 3) + "x}", false},
        {"more runs", head + repeated("\\b a\\b0 b", limits.maxRuns / 2 + 1) + "}", false},
        {"deeper groups", head + repeated("{", limits.maxDepth + 1) + "x" + repeated("}", limits.maxDepth + 2), false},
        {"longer plain text", repeated("x", limits.maxLength + 1), false},
        {"runs within the limit", head + repeated("\\b a\\b0 b", 1000) + "}", true},
    };
    QTemporaryDir folder;
    for (const Case& test : cases) {
        const QString path = folder.filePath(QStringLiteral("dropped.rtf"));
        QFile file(path);
        // The path is used again for each case, so Truncate drops the previous bytes. A short
        // write stops the test, because a cut file could be taken or refused for the wrong reason.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(test.bytes) == test.bytes.size());
        // Closing flushes QFile's buffer; without it the graphic could read an incomplete file.
        file.close();
        Ref<TextGraphic> text = makeRef<TextGraphic>();
        EXPECT_EQ(text->initWithContentsOfFile(path, nullptr), test.taken) << test.what;
    }
}

TEST_F(TextGraphicTest, WholeTextCommandsChangeEveryRun)
{
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    text->initFromData(twoFonts, nullptr);
    text->setTextAlignment(TextAttributes::Center);
    EXPECT_EQ(text->textAlignment(), TextAttributes::Center);

    // A colour takes effect only if its point is in the box: 5 to the right of it changes nothing,
    // the middle recolours the text.
    text->acceptColor(Color::calibratedRGB(0, 0, 1), NSMakePoint(NSMaxX(text->bounds()) + 5, 0));
    EXPECT_FALSE(text->richTextData().contains("\\blue255"));
    text->acceptColor(Color::calibratedRGB(0, 0, 1), NSMakePoint(NSMidX(text->bounds()), NSMidY(text->bounds())));
    EXPECT_TRUE(text->richTextData().contains("\\red0\\green0\\blue255"));

    FontManager::shared().setSelectedFont(Font::fontWithName(QStringLiteral("Courier"), 9));
    text->changeFont();
    // The font manager is shared and outlives this test, so the selection is cleared for the tests
    // that follow.
    FontManager::shared().setSelectedFont(nullptr);
    RTFReader reader;
    const AttributedString read = reader.read(text->richTextData());
    // The two runs differed in font and size. One run is left because the font, colour and
    // alignment changes reached both.
    ASSERT_EQ(read.runs().size(), 1);
    EXPECT_EQ(read.runs()[0].attributes.fontName, QStringLiteral("Courier"));
    EXPECT_EQ(read.runs()[0].attributes.alignment, TextAttributes::Center);
    EXPECT_EQ(text->font()->fontName(), QStringLiteral("Courier"));
    // An empty graphic has nothing to change.
    Ref<TextGraphic> empty = emptyText();
    empty->setTextAlignment(TextAttributes::Right);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->textAlignment(), TextAttributes::Left);
}

TEST_F(TextGraphicTest, TitleExportsAndFixedAnswers)
{
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    text->initFromData(twoFonts, nullptr);
    // The title keeps 17 characters of the text, with the line break turned into a space, and a +
    // marks the cut.
    EXPECT_EQ(text->title(), QStringLiteral("Text:Hello world secon+"));
    // Starting with "x" shows that the RTF is appended to what the caller's array holds. The
    // plain-text exports end with a newline, but an empty graphic adds nothing, not even that.
    QByteArray rtf = "x", ascii;
    text->writeRTFToData(rtf);
    EXPECT_EQ(rtf, "x" + twoFonts);
    text->writeASCIIToData(ascii);
    EXPECT_EQ(ascii, "Hello world\nsecond line\n");
    RichText target;
    target.text().append(QStringLiteral("before "), {});
    EXPECT_TRUE(text->writeRTFToText(target));
    EXPECT_EQ(target.string(), QStringLiteral("before Hello world\nsecond line\n"));
    QByteArray none;
    emptyText()->writeASCIIToData(none);
    EXPECT_TRUE(none.isEmpty());

    // Text does not rotate: the call is accepted and the angle stays 0.
    text->setRotation(30);
    EXPECT_EQ(text->rotation(), 0);
    EXPECT_TRUE(text->textColor()->isEqual(text->color().get()));
    EXPECT_EQ(text->firstInspector(), app.inspectorServices.textDefault.get());
    EXPECT_EQ(text->defaultInspector(), app.inspectorServices.textDefault.get());
    const Class* editor = Class::named(QStringLiteral("GXGraphic"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(text->canBeEditedBy(editor));
    EXPECT_FALSE(text->canBeEditedBy(&TextGraphic::staticClass()));
    EXPECT_FALSE(text->mightBeLinked());
    // Setting a link object turns mightBeLinked() true, the answer that the archive stores as a
    // flag.
    text->setLink(makeRef<Object>().get());
    EXPECT_TRUE(text->mightBeLinked());
}

TEST_F(TextGraphicTest, BaselineIsTheAscenderBelowTheTopAndMovesBack)
{
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    text->initFromData(twoFonts, nullptr);
    // The font of the first character decides, although the same line goes on in 18 point type. y
    // grows upwards, so the ascender is subtracted from the top edge.
    const float ascender = Font(QStringLiteral("Times-Roman"), 12).ascender();
    EXPECT_FLOAT_EQ(text->baseline(), NSMaxY(text->bounds()) - ascender);
    const float b = 300;
    text->moveBaselineTo(&b);
    EXPECT_FLOAT_EQ(text->baseline(), 300);
    EXPECT_EQ(emptyText()->baseline(), 0);
}

TEST_F(TextGraphicTest, DrawsTheTextTheFrameAndTheResizePreview)
{
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    text->initFromData(twoFonts, nullptr);
    text->moveTo(NSMakePoint(100, 100));
    const NSRect b = text->bounds();
    // A frame widens the redraw area by 5 on the left and 5 at the top and leaves the right edge
    // alone. Without that margin the frame's stroke would lie outside the area.
    text->setFramed(true);
    const NSRect redraw = text->extendedBounds();
    text->setFramed(false);
    const NSRect plain = text->extendedBounds();
    EXPECT_FLOAT_EQ(redraw.origin.x, plain.origin.x - 5);
    EXPECT_FLOAT_EQ(NSMaxX(redraw), NSMaxX(plain));
    EXPECT_FLOAT_EQ(NSMaxY(redraw), NSMaxY(plain) + 5);

    // Draws once into a recorder and returns its lines. The focus is declared after the recorder,
    // so it is destroyed first, while the recorder still exists. DrawStatus is static and shared,
    // so it goes back to 0 before anything else draws.
    auto draw = [&](bool framed, int status) {
        text->setFramed(framed);
        Graphic::DrawStatus = status;
        RecordingDrawContext recorder;
        DrawContext::Focus focus(recorder);
        text->deselect();
        text->draw(NSRect{});
        Graphic::DrawStatus = 0;
        return recorder.lines().join(QLatin1Char('\n'));
    };
    // The stroke takes in the same margin: x moves 5 left, width and height grow by 5, and the
    // bottom edge stays.
    const QString border = QStringLiteral("rectstroke %1 %2 %3 %4").arg(b.origin.x - 5).arg(b.origin.y)
                               .arg(b.size.width + 5).arg(b.size.height + 5);
    const QString framed = draw(true, 0);
    EXPECT_TRUE(framed.contains(border)) << framed.toStdString();
    EXPECT_TRUE(framed.contains(QLatin1String("show (Hello)"))) << framed.toStdString();
    // Words are shown one at a time, so the closing bracket comes directly after "second".
    EXPECT_TRUE(framed.contains(QLatin1String("show (second)")));
    // Status 1 gives the resize preview: a two-thirds grey and a fill 1 high along the bottom edge
    // of the box. The frame is still drawn if it is on, as the check with both shows.
    const QString preview = draw(false, 1);
    EXPECT_FALSE(preview.contains(QLatin1String("rectstroke")));
    EXPECT_TRUE(preview.contains(QLatin1String("setgray 0.6666667"))) << preview.toStdString();
    EXPECT_TRUE(preview.contains(QStringLiteral("rectfill %1 %2 %3 1").arg(b.origin.x).arg(b.origin.y).arg(b.size.width)));
    EXPECT_TRUE(draw(true, 1).contains(border));
    EXPECT_TRUE(draw(false, 0).contains(QLatin1String("show (world)")));
    EXPECT_TRUE([&] {
        RecordingDrawContext recorder;
        DrawContext::Focus focus(recorder);
        emptyText()->draw(NSRect{});
        return !recorder.lines().join(QLatin1Char(' ')).contains(QLatin1String("show"));
    }());
}

// ---- Links

namespace {

// Makes a record for the characters from start to start + length - 1: start 2 and length 3 cover
// 2, 3 and 4. The second constructor argument is left as a null string.
Ref<TextLinkRecord> link(const char* href, int start, unsigned length, bool local = false, int page = 0,
                         const char* source = "", const char* destination = "")
{
    return makeRef<TextLinkRecord>(QLatin1String(href), QString(), start, length, local, page,
                                   QLatin1String(source), QLatin1String(destination));
}

}

TEST_F(TextGraphicTest, LinkRecordsGoIntoTextAttributesAndComeBack)
{
    AttributedString text(QStringLiteral("0123456789abcdefghij"));
    const QList<Ref<HTMLRecord>> records = {link("http://a.example", 2, 3), link("", 8, 4, true, 12, "", "top"),
                                            link("http://b.example", 14, 2, false, 0, "here")};
    TextGraphic::insertLinks(&records, text, 0);
    // The attribute packs a record into one string: the address, then a newline and the source
    // anchor if there is one. A local link is LOCAL, the page, a tab, the destination anchor and a
    // newline, which is there even with an empty source anchor.
    EXPECT_EQ(text.attributesAt(2).link, QStringLiteral("http://a.example"));
    EXPECT_EQ(text.attributesAt(8).link, QStringLiteral("LOCAL 12\ttop\n"));
    EXPECT_EQ(text.attributesAt(15).link, QStringLiteral("http://b.example\nhere"));

    const QList<Ref<HTMLRecord>> back = TextGraphic::linkListInRange(text.wholeRange(), text);
    ASSERT_EQ(back.size(), 3);
    // The positions are not part of the packed string; they have to be recovered from where the
    // attribute begins and ends in the text.
    for (int i = 0; i < 3; ++i) {
        auto* original = static_cast<TextLinkRecord*>(records[i].get());
        auto* read = dynamic_cast<TextLinkRecord*>(back[i].get());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->start(), original->start());
        EXPECT_EQ(read->length(), original->length());
    }
    auto* local = static_cast<TextLinkRecord*>(back[1].get());
    EXPECT_TRUE(local->linksToThisDoc());
    EXPECT_EQ(local->pageNumber(), 12);
    EXPECT_EQ(local->destinationAnchor(), QStringLiteral("top"));
    EXPECT_EQ(local->sourceAnchor(), QString(QLatin1String("")));
    EXPECT_EQ(static_cast<TextLinkRecord*>(back[2].get())->sourceAnchor(), QStringLiteral("here"));

    // A sub-range gives starts relative to it and cuts the runs at its ends.
    const QList<Ref<HTMLRecord>> part = TextGraphic::linkListInRange({3, 7}, text);
    ASSERT_EQ(part.size(), 2);
    EXPECT_EQ(part[0]->start(), 0);
    EXPECT_EQ(static_cast<TextLinkRecord*>(part[0].get())->length(), 2u);
    EXPECT_EQ(part[1]->start(), 5);
    EXPECT_EQ(static_cast<TextLinkRecord*>(part[1].get())->length(), 2u);

    // Records inserted with an offset land at start + offset; no links give an empty list.
    AttributedString shifted(QStringLiteral("0123456789abcdefghij"));
    const QList<Ref<HTMLRecord>> one = {link("x", 1, 2)};
    TextGraphic::insertLinks(&one, shifted, 5);
    // 1 + 5 = 6, so character 5 stays unlinked while 6 and 7 carry the link.
    EXPECT_TRUE(shifted.attributesAt(5).link.isEmpty());
    EXPECT_EQ(shifted.attributesAt(6).link, QStringLiteral("x"));
    EXPECT_EQ(shifted.linkRangeAt(6, shifted.wholeRange()), (TextRange{6, 2}));
    EXPECT_TRUE(TextGraphic::linkListInRange(AttributedString(QStringLiteral("plain")).wholeRange(),
                                             AttributedString(QStringLiteral("plain"))).isEmpty());
    // A null list is accepted; nothing more is checked than that the call returns.
    TextGraphic::insertLinks(nullptr, shifted, 0);

    // LOCAL alone, without page or anchors, still reads as a link within the document, with page
    // 0.
    const Ref<TextLinkRecord> bare = TextLinkRecord::textLinkRecordFromString(QStringLiteral("LOCAL"));
    EXPECT_TRUE(bare->linksToThisDoc());
    EXPECT_EQ(bare->pageNumber(), 0);
    EXPECT_TRUE(bare->sourceAnchor().isEmpty());
    EXPECT_TRUE(bare->destinationAnchor().isEmpty());
}

TEST_F(TextGraphicTest, LinksMoveBetweenTheRecordAndTheEditingText)
{
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    text->initFromData(twoFonts, nullptr);
    RichText editing;
    editing.readRTF(text->richTextData());
    // {6, 5} is the word "world" in "Hello world".
    editing.text().setLink({6, 5}, QStringLiteral("http://example.org"));
    text->retrieveLinksListFromText(editing);
    ASSERT_TRUE(text->htmlRecord());
    ASSERT_TRUE(text->htmlRecord()->chapterList());
    ASSERT_EQ(text->htmlRecord()->chapterList()->size(), 1);

    // The links live in the record and not in the RTF, so a text read again from richTextData()
    // has to get them back through insertLinksIntoEditingText().
    RichText again;
    again.readRTF(text->richTextData());
    text->insertLinksIntoEditingText(again);
    EXPECT_EQ(again.text().linkRangeAt(7, again.text().wholeRange()), (TextRange{6, 5}));
    EXPECT_EQ(again.text().attributesAt(7).link, QStringLiteral("http://example.org"));

    // Reading a text without links clears the list.
    RichText plain;
    plain.readRTF(text->richTextData());
    text->retrieveLinksListFromText(plain);
    // The record itself stays; just its list pointer becomes null, so callers have to test it
    // before use.
    EXPECT_FALSE(text->htmlRecord()->chapterList());
}

// ---- Archive

namespace {

// The unarchiver returns a general object and refCast narrows it; the tests assert the result
// before using it.
Ref<TextGraphic> readText(const QByteArray& data)
{
    return refCast<TextGraphic>(Unarchiver::unarchiveObjectWithData(data));
}

}

TEST_F(TextGraphicTest, ArchiveWritesLengthFlagAndBytesAndReadsThemBack)
{
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    text->initFromData(twoFonts, nullptr);
    text->setFramed(true);
    text->setLink(makeRef<Object>().get());
    const QByteArray data = Archiver::archivedDataWithRootObject(text.get());
    const QByteArray expected = ArchivedRows::archive(TextGraphic::staticClass(), [&](Archiver& coder) {
        // The qualified call bypasses virtual dispatch and writes Graphic's rows alone. The
        // length, the linked flag and the bytes that follow are TextGraphic's own part.
        text->Graphic::encodeWithCoder(coder);
        coder.encodeValues("ic", int(twoFonts.size()), std::int8_t(1));
        coder.encodeBytes(twoFonts);
    });
    EXPECT_EQ(data, expected);
    Ref<TextGraphic> read = readText(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->richTextData(), twoFonts);
    EXPECT_TRUE(read->mightBeLinked());
    EXPECT_TRUE(read->isFramed());
    // Archiving what was read must give the same bytes, which also covers values that have no
    // check of their own above.
    EXPECT_EQ(Archiver::archivedDataWithRootObject(read.get()), data);

    Ref<TextGraphic> empty = emptyText();
    Ref<TextGraphic> emptyRead = readText(Archiver::archivedDataWithRootObject(empty.get()));
    ASSERT_TRUE(emptyRead);
    EXPECT_TRUE(emptyRead->isEmpty());
}

TEST_F(TextGraphicTest, EveryOlderArchiveVersionReads)
{
    Ref<TextGraphic> base = makeRef<TextGraphic>();
    base->init();
    // The frame and the border colour go into Graphic's rows. The cases show which versions take
    // up the frame, and the oldest form takes its text colour from the border.
    base->setFramed(true);
    base->changeBorderColor(Color::calibratedRGB(0, 0.5f, 0));
    struct Case {
        int version;
        std::function<void(Archiver&)> rows;
        bool linked;
        bool framed;
    };
    const QByteArray rtf = "{\\rtf1 old}";
    auto lengthAndBytes = [&](Archiver& coder) {
        coder.encodeValues("i", int(rtf.size()));
        coder.encodeBytes(rtf);
    };
    // Version 100 has length and bytes, 310 adds the linked flag after the bytes, and 400 puts the
    // flag before them, next to the length. 330 has the same rows as 310 but honours the frame,
    // which is set in base for each case: 100 and 310 must read as unframed.
    const Case cases[] = {
        {100, lengthAndBytes, false, false},
        {310, [&](Archiver& c) { lengthAndBytes(c); c.encodeValues("c", std::int8_t(1)); }, true, false},
        {330, [&](Archiver& c) { lengthAndBytes(c); c.encodeValues("c", std::int8_t(1)); }, true, true},
        {400, [&](Archiver& c) { c.encodeValues("ic", int(rtf.size()), std::int8_t(0)); c.encodeBytes(rtf); }, false, true},
    };
    for (const Case& c : cases) {
        QByteArray data;
        {
            // The inner block ends the older version's scope once the data is written, before it
            // is read back.
            ClassVersionForTest older(TextGraphic::staticClass(), c.version);
            data = ArchivedRows::archive(TextGraphic::staticClass(), [&](Archiver& coder) {
                base->Graphic::encodeWithCoder(coder);
                c.rows(coder);
            });
        }
        Ref<TextGraphic> read = readText(data);
        ASSERT_TRUE(read) << c.version;
        EXPECT_EQ(read->stringValue(), QStringLiteral("old")) << c.version;
        EXPECT_EQ(read->mightBeLinked(), c.linked) << c.version;
        EXPECT_EQ(read->isFramed(), c.framed) << c.version;
    }

    // The oldest form holds a text object: its string, in the user font and the line colour.
    QByteArray oldest;
    {
        ClassVersionForTest older(TextGraphic::staticClass(), 0);
        oldest = ArchivedRows::archive(TextGraphic::staticClass(), [&](Archiver& coder) {
            base->Graphic::encodeWithCoder(coder);
            coder.encodeObject(makeRef<String>(QStringLiteral("very old")));
        });
    }
    Ref<TextGraphic> read = readText(oldest);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->stringValue(), QStringLiteral("very old"));
    RTFReader reader;
    const TextAttributes a = reader.read(read->richTextData()).attributesAt(0);
    EXPECT_EQ(a.fontName, QStringLiteral("Helvetica"));
    ASSERT_TRUE(a.color);
    // 0.5 × 255 = 127.5 becomes 128, because an RTF colour table holds whole numbers from 0 to
    // 255.
    EXPECT_TRUE(a.color->isEqual(Color::calibratedRGB(0, 128 / 255.0f, 0).get()));

    // Anything but a string in its place is refused.
    QByteArray wrong;
    {
        ClassVersionForTest older(TextGraphic::staticClass(), 0);
        wrong = ArchivedRows::archive(TextGraphic::staticClass(), [&](Archiver& coder) {
            base->Graphic::encodeWithCoder(coder);
            coder.encodeObject(Color::white());
        });
    }
    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(wrong), Exception);
}

TEST_F(TextGraphicTest, ALengthPastTheBytesLeftIsRefusedBeforeAnythingIsAllocated)
{
    // -1 is negative, 64 is more than the 13 bytes that follow, and 0x7fffffff is the largest
    // 32-bit int. The length comes from the data itself, so it has to be compared with what is
    // left before it sizes a buffer.
    for (int length : {-1, 64, 0x7fffffff}) {
        const QByteArray data = ArchivedRows::archive(TextGraphic::staticClass(), [&](Archiver& coder) {
            emptyText()->Graphic::encodeWithCoder(coder);
            coder.encodeValues("ic", length, std::int8_t(0));
            coder.encodeBytes("{\\rtf1 short}");
        });
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(data), Exception) << length;
    }
}
