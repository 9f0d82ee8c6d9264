/*
 * Checks the PostScript that PSSyntax and PostScriptWriter produce, first as text and then by what
 * Ghostscript paints from it. A writer made without a device collects its program for data(),
 * while one given a QIODevice writes there and has to report a failing write. The Ghostscript
 * tests send the same calls through DrawContext to a RasterDrawContext and to a writer, run the
 * written program and compare the two images. The writer also needs a showpage at the end, without
 * which no page comes out.
 */
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PSSyntax.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/GuiApp.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/WarningCatcher.h"
#include <gtest/gtest.h>
#include <QBuffer>
#include <QLocale>
#include <clocale>
#include <functional>
#include <limits>

namespace {

// split leaves an empty item after a final line break, and that one alone is removed. Blank lines
// inside the text stay, so a stray one shows up in the comparisons.
QList<QByteArray> linesOf(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(PostScriptWriterTest, NumbersAreShortAndLocaleFree)
{
    // A locale with a decimal comma, where the process has one to offer.
    QLocale::setDefault(QLocale(QLocale::German));
    // setlocale returns null and changes nothing for a locale the system lacks, so the first one
    // present is used. With none of them the cases still run, under the locale already set.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    struct Case {
        double value;
        const char* text;
    };
    // The expected texts are the shortest that read back as the same float: 0.1f widened to double
    // is 0.10000000149, yet both forms of 0.1 give "0.1", and a third needs 0.33333334. Negative
    // zero loses its sign, and NaN, for which PostScript has no number, becomes 0.
    const Case cases[] = {
        {0, "0"}, {-0.0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {0.1f, "0.1"}, {0.1, "0.1"}, {1.0f / 3, "0.33333334"},
        {612, "612"}, {123456.5, "123456.5"}, {1e-7, "1e-07"}, {0.001, "0.001"}, {1e20, "1e+20"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(PSSyntax::number(test.value), QByteArray(test.text)) << test.value;
    // Both settings hold for the whole process, so later tests would otherwise run with a decimal
    // comma.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

TEST(PostScriptWriterTest, StringsAreEscaped)
{
    struct Case {
        QByteArray bytes;
        const char* text;
    };
    // Parentheses are escaped even when they balance. Bytes outside printable ASCII become exactly
    // three octal digits, so a digit that follows can't be read as part of the escape: 0xe9 is 3 *
    // 64 + 5 * 8 + 1, hence \351. The null case passes its length because a plain C string would
    // end at the null byte.
    const Case cases[] = {
        {"", "()"},
        {"plain text", "(plain text)"},
        {"a(b)c", "(a\\(b\\)c)"},
        {")", "(\\))"},
        {"back\\slash", "(back\\\\slash)"},
        {"line\nbreak\r", "(line\\012break\\015)"},
        {"caf\xe9", "(caf\\351)"},
        {QByteArray("nul\0end", 7), "(nul\\000end)"},
        {"\x7f\x80\xff", "(\\177\\200\\377)"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(PSSyntax::string(test.bytes), QByteArray(test.text)) << test.text;
}

TEST(PostScriptWriterTest, OnlyValidNamesAreNames)
{
    // A name must not read as a number. "1a", "+" and "-" don't, whereas "1e5" and "16#FF" in the
    // list below do, and the interpreter would push them as numbers.
    for (const char* valid : {"Helvetica", "Times-BoldItalic", "QL-x", "a.b_c", "Pattern1", "+", "1a", "-"})
        EXPECT_TRUE(PSSyntax::isValidName(QByteArray(valid))) << valid;
    for (const char* invalid : {"", "a b", "a/b", "(x)", "<x>", "[x]", "{x}", "a%b", "123", "-1.5", "16#FF", "1e5", "tab\t"})
        EXPECT_FALSE(PSSyntax::isValidName(QByteArray(invalid))) << invalid;
    // The longest accepted name has 127 bytes, PostScript's classic limit, and the pair of checks
    // pins both sides of it.
    EXPECT_FALSE(PSSyntax::isValidName(QByteArray(128, 'x')));
    EXPECT_TRUE(PSSyntax::isValidName(QByteArray(127, 'x')));
    EXPECT_FALSE(PSSyntax::isValidName(QStringLiteral("Caf\u00e9")));
}

TEST(PostScriptWriterTest, CommentsAreWrittenLineByLine)
{
    struct Case {
        QString text;
        QList<QByteArray> lines;
    };
    // Each line of the text needs its own prefix, or whatever follows a line break would run as
    // code, as "/x 1 def" in the first case would. A carriage return with a line feed counts as
    // one break; a form feed and U+2028 are breaks too. Other control characters are dropped,
    // blank lines are left out, and the rest is written as UTF-8.
    const Case cases[] = {
        {QStringLiteral("a\n/x 1 def"), {"%% a", "%% /x 1 def"}},
        {QStringLiteral("one\r\ntwo\rthree\ffour"), {"%% one", "%% two", "%% three", "%% four"}},
        {QStringLiteral("bell\x07 and\x1b esc"), {"%% bell and esc"}},
        {QStringLiteral("\n\n  \n"), {}},
        {QStringLiteral("sep\u2028line"), {"%% sep", "%% line"}},
        {QStringLiteral("caf\u00e9"), {"%% caf\xc3\xa9"}},
    };
    for (const Case& test : cases) {
        PostScriptWriter writer;
        writer.moveto(1, 2);
        writer.comment(test.text);
        writer.lineto(3, 4);
        QList<QByteArray> comments;
        for (const QByteArray& line : linesOf(writer.data()))
            if (line.startsWith('%'))
                comments.append(line);
        EXPECT_EQ(comments, test.lines) << test.text.toStdString();
        // In place: after the operation before it and ahead of the one after it.
        QByteArray text = writer.data();
        if (!comments.isEmpty()) {
            EXPECT_LT(text.indexOf("1 2 moveto\n"), text.indexOf(comments.first()));
            EXPECT_GT(text.indexOf("3 4 lineto"), text.indexOf(comments.last()));
        }
    }
}

TEST(PostScriptWriterTest, WritesOperatorsWithTheirOperands)
{
    PostScriptWriter writer;
    writer.gsave();
    writer.setrgbcolor(1, 0.5, 0);
    writer.setdash({3, 1.5}, 0.5);
    writer.concat(PSMatrix{1, 0, 0.25, 1, 0, 0});
    writer.rectfill(0, 0, 10.25, 20);
    writer.initmatrix();
    writer.sethalftonephase(1, 2);
    writer.setalpha(0.5);
    writer.setantialiasWhereKnown(true);
    writer.setpattern(QStringLiteral("Stripes"));
    writer.grestore();
    // The list fixes the line breaks as well as the operators, so a change in how the writer packs
    // operators into lines fails here. Operators that an interpreter may lack are looked up in
    // systemdict first. Where one is missing, its operands must still leave the stack: two pops
    // for sethalftonephase, one for setalpha. For setantialias the operand is pushed inside the
    // branch, so nothing needs removing.
    EXPECT_EQ(linesOf(writer.data()),
              (QList<QByteArray>{
                  "gsave 1 0.5 0 setrgbcolor [3 1.5] 0.5 setdash [1 0 0.25 1 0 0] concat",
                  "0 0 10.25 20 rectfill",
                  "matrix defaultmatrix setmatrix",
                  "1 2 systemdict /sethalftonephase known {sethalftonephase} {pop pop} ifelse",
                  "0.5 systemdict /setalpha known {setalpha} {pop} ifelse",
                  "systemdict /setantialias known {true setantialias} if",
                  "Stripes setpattern grestore"}));
}

TEST(PostScriptWriterTest, FontsAreReencodedOnceExceptTheSymbolFaces)
{
    guiApp();
    PostScriptWriter writer;
    writer.selectfont(QStringLiteral("Helvetica"), 12);
    writer.selectfont(QStringLiteral("Times-Roman"), 9.5);
    writer.selectfont(QStringLiteral("Symbol"), 10);
    writer.selectfont(QStringLiteral("Helvetica"), 14);
    QByteArray text = writer.data();
    // Two text fonts and three selections share a single encoding array; a second definition would
    // only make the program longer.
    EXPECT_EQ(text.count("/QuilloEncoding 256 array def"), 1);
    EXPECT_TRUE(text.contains("/Helvetica 12 QF"));
    EXPECT_TRUE(text.contains("/Times-Roman 9.5 QF"));
    // Symbol keeps its built-in encoding, since a text encoding would look for glyph names the
    // font does not have.
    EXPECT_TRUE(text.contains("/Symbol 10 selectfont"));
    // Fonts are listed in the order of first use, and choosing Helvetica again adds no second
    // entry.
    EXPECT_EQ(writer.documentFonts(), (QStringList{"Helvetica", "Times-Roman", "Symbol"}));

    WarningCatcher warnings;
    // This name contains a parenthesis and spaces, so written out it could bring operators of its
    // own into the program. The writer puts none of it in the output and warns once.
    writer.selectfont(QStringLiteral("Evil) show (x"), 12);
    EXPECT_FALSE(writer.data().contains("Evil"));
    EXPECT_EQ(warnings.messages().size(), 1);
}

TEST(PostScriptWriterTest, DocumentStructureCommentsComeInOrder)
{
    guiApp();
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    {
        PostScriptWriter writer(&device);
        writer.beginDocument();
        // The box spans 0.5 to 100.5 and 0 to 50.2, and rounding outwards gives 0 0 101 51. A page
        // count of -1 and the empty font list make the header say (atend), which leaves the values
        // to the trailer. The line break in the user's name must turn into a space, or the rest
        // would stand as a line of its own in the header.
        writer.beginPrologueBBox(NSMakeRect(0.5, 0, 100, 50.2), QStringLiteral("Mon Jan  1 00:00:00 2024"),
                                 QStringLiteral("Quillo"), {}, QStringLiteral("tester\nnext"), -1,
                                 QStringLiteral("A title"));
        writer.endHeaderComments();
        writer.writePostScript("/prologueProc {} def");
        writer.endPrologue();
        writer.beginSetup();
        writer.endSetup();
        for (int page = 1; page <= 2; ++page) {
            writer.beginPage(page, QStringLiteral("Page %1").arg(page), NSMakeRect(0, 0, 100, 50), {});
            // The rectangle starts at (10, 10) and is to be placed at the origin, which is where
            // the -10 -10 translate checked at the end comes from.
            writer.beginPageSetupRect(NSMakeRect(10, 10, 100, 50), NSMakePoint(0, 0));
            writer.addToPageSetup();
            writer.endPageSetup();
            writer.selectfont(QStringLiteral("Courier"), 10);
            writer.moveto(0, 0);
            writer.show("page");
            writer.endPage();
        }
        writer.beginTrailer();
        writer.endTrailer();
        writer.endDocument();
    }
    QList<QByteArray> structure;
    // Only structure comments, the page's save and restore, and a showpage on its own line are
    // kept, so the order can be compared without the drawing operators between them.
    for (const QByteArray& line : linesOf(device.data()))
        if (line.startsWith("%%") || line.startsWith("%!") || line.contains("QuilloPageSave") || line == "showpage")
            structure.append(line);
    // The save comes inside the page setup and the restore just before showpage, so what one page
    // sets up is undone before the next begins. The trailer supplies the font and the count of 2
    // that the header put off.
    EXPECT_EQ(structure, (QList<QByteArray>{
                             "%!PS-Adobe-3.0",
                             "%%Title: A title",
                             "%%Creator: Quillo",
                             "%%CreationDate: Mon Jan  1 00:00:00 2024",
                             "%%For: tester next",
                             "%%BoundingBox: 0 0 101 51",
                             "%%DocumentFonts: (atend)",
                             "%%Pages: (atend)",
                             "%%EndComments",
                             "%%BeginProlog",
                             "%%EndProlog",
                             "%%BeginSetup",
                             "%%EndSetup",
                             "%%Page: (Page 1) 1",
                             "%%PageBoundingBox: 0 0 100 50",
                             "%%BeginPageSetup",
                             "/QuilloPageSave save def",
                             "%%EndPageSetup",
                             "QuilloPageSave restore",
                             "showpage",
                             "%%PageTrailer",
                             "%%Page: (Page 2) 2",
                             "%%PageBoundingBox: 0 0 100 50",
                             "%%BeginPageSetup",
                             "/QuilloPageSave save def",
                             "%%EndPageSetup",
                             "QuilloPageSave restore",
                             "showpage",
                             "%%PageTrailer",
                             "%%Trailer",
                             "%%DocumentFonts: Courier",
                             "%%Pages: 2",
                             "%%EOF"}));
    EXPECT_TRUE(device.data().contains("-10 -10 translate"));
}

// Takes `room` bytes, then refuses every write.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // A write that fits in part is taken in part and returns the smaller count, as a nearly
        // full disk would. Only when nothing fits does it set the error text and return -1, so
        // callers meet both kinds of failure.
        qint64 taken = std::min(size, room_ - qint64(written.size()));
        if (taken <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        written.append(data, taken);
        return taken;
    }

private:
    // The total allowed over the device's life; what remains is worked out from the bytes already
    // in written.
    qint64 room_;
};

TEST(PostScriptWriterTest, AWriteTheDeviceRefusesIsReported)
{
    auto writeDocument = [](PostScriptWriter& writer) {
        writer.beginDocument();
        // The shortest of these lines, "0 0 10 10 rectfill" with its line break, has 19 bytes. The
        // document is therefore over 380000 bytes long and overruns even the largest room tried
        // below.
        for (int i = 0; i < 20000; ++i)
            writer.rectfill(i, i, 10, 10);
        return writer.endDocument();
    };
    for (qint64 room : {qint64(0), qint64(1000), qint64(100000)}) {
        FullDevice device(room);
        PostScriptWriter writer(&device);
        EXPECT_FALSE(writeDocument(writer)) << room;
        EXPECT_TRUE(writer.writeFailed()) << room;
        // With no room at all the first write returns -1 and the device's own message is passed
        // on. With some room a write is cut short without any error from the device, so the writer
        // supplies its own text.
        EXPECT_EQ(writer.writeError(), room == 0 ? QStringLiteral("No space left on device") : QStringLiteral("the output was cut short"));
        EXPECT_LE(device.written.size(), room);
        // The failure lasts: a later flush doesn't report success after bytes have been lost.
        EXPECT_FALSE(writer.flush());
    }
    FullDevice roomy(qint64(1) << 30);
    PostScriptWriter writer(&roomy);
    EXPECT_TRUE(writeDocument(writer));
    EXPECT_FALSE(writer.writeFailed());
    // Ending on a complete last line shows that buffered text reached the device by the end of the
    // document.
    EXPECT_TRUE(roomy.written.endsWith("10 10 rectfill\n"));
}

class PostScriptWriterGhostscriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GhostscriptRunner::executable().isEmpty())
            GTEST_SKIP() << "Ghostscript is not installed";
        // GTEST_SKIP returns from SetUp, so this line is reached only when the test is going to
        // run.
        guiApp();
    }

    // The page is given the size of the raster image, so the two can be compared pixel by pixel.
    static GhostscriptRunner::Result render(const QByteArray& program, QSize size)
    {
        GhostscriptRunner::Options options;
        options.device = QStringLiteral("png16m");
        options.pageSize = size;
        options.fastColor = true;
        return GhostscriptRunner(options).run(program);
    }

    // The drawing on the raster backend, and written and rendered by Ghostscript.
    struct Drawn {
        QImage raster;
        QByteArray program;
        GhostscriptRunner::Result printed;
    };
    // The callback is run twice, first on the raster and then on the writer, so it has to make the
    // same calls both times and set its own font and position. The image starts out white to match
    // the printed paper. The raster context ends with its block, before the writer starts. The
    // program is returned too, for failure messages and for tests that alter it and render it
    // again.
    static Drawn drawBothWays(QSize size, const std::function<void(DrawContext&)>& draw)
    {
        Drawn drawn{QImage(size, QImage::Format_RGB32), {}, {}};
        drawn.raster.fill(Qt::white);
        {
            RasterDrawContext c(drawn.raster, RasterDrawContext::imageBaseMatrix(drawn.raster));
            draw(c);
        }
        PostScriptWriter writer;
        draw(writer);
        writer.showpage();
        drawn.program = writer.data();
        drawn.printed = render(drawn.program, size);
        return drawn;
    }
};

TEST_F(PostScriptWriterGhostscriptTest, TextBeyondAsciiPrintsAsTheRightGlyphs)
{
    // The same bytes drawn by the raster and printed: accented letters, the euro sign, a quote.
    const QByteArray text = "\xc9t\xe9 \x80 \x93q\x94";
    const QSize size(140, 40);
    auto draw = [&](DrawContext& c) {
        c.selectfont(QStringLiteral("Times-Roman"), 24);
        c.moveto(4, 12);
        c.show(text);
    };
    Drawn drawn = drawBothWays(size, draw);
    ASSERT_TRUE(drawn.printed.succeeded()) << drawn.printed.standardOutput.toStdString() << drawn.program.toStdString();
    ASSERT_EQ(drawn.printed.pages.size(), 1);
    ImageComparison comparison = ImageComparison::of(drawn.raster, drawn.printed.pages[0]);
    // Two blank images would agree perfectly, so the raster must be shown to hold ink before the
    // comparison means anything.
    EXPECT_GT(inkedPixels(drawn.raster), 300);
    EXPECT_LE(comparison.mismatched, 12) << "differing " << comparison.differing;

    // Without re-encoding the accented letters would not print: a plain findfont shows less ink.
    QByteArray plain = drawn.program;
    // This relies on the writer's exact spelling of the font selection. If that changes, nothing
    // is replaced, the rendering stays the same and the check for more than 40 mismatches fails.
    plain.replace("/Times-Roman 24 QF", "/Times-Roman findfont 24 scalefont setfont");
    GhostscriptRunner::Result unencoded = render(plain, size);
    ASSERT_EQ(unencoded.pages.size(), 1);
    EXPECT_GT(ImageComparison::of(drawn.raster, unencoded.pages[0]).mismatched, 40);
}

TEST_F(PostScriptWriterGhostscriptTest, TransformedFontsDrawAsPrinted)
{
    struct Case {
        const char* what;
        QList<PSMatrix> matrices; // applied with makefont in turn
    };
    // In the first and last cases the two matrices do not commute, so applying them in the wrong
    // order would put the glyphs elsewhere. The translation moves the glyphs 14 right and 6 up
    // from the current point while leaving the point itself alone.
    const Case cases[] = {
        {"two shears", {PSMatrix{1, 0, 0.6, 1, 0, 0}, PSMatrix{1, 0.4, 0, 1, 0, 0}}},
        {"a translation", {PSMatrix{1, 0, 0, 1, 14, 6}}},
        {"a scale, then a rotation", {PSMatrix::scaling(1.5, 0.7), PSMatrix::rotation(20)}},
    };
    const QSize size(120, 60);
    for (const Case& test : cases) {
        auto draw = [&](DrawContext& c) {
            c.selectfont(QStringLiteral("Helvetica"), 24);
            for (const PSMatrix& matrix : test.matrices)
                c.makefont(matrix);
            c.moveto(10, 12);
            c.show("HEL");
        };
        Drawn drawn = drawBothWays(size, draw);
        ASSERT_EQ(drawn.printed.pages.size(), 1) << test.what << drawn.printed.error.toStdString();
        EXPECT_GT(inkedPixels(drawn.raster), 150) << test.what;
        EXPECT_LE(ImageComparison::of(drawn.raster, drawn.printed.pages[0]).mismatched, 12) << test.what;
    }
}

TEST_F(PostScriptWriterGhostscriptTest, ColoursMatchTheInterpretersPlainConversions)
{
    struct Colour {
        char space;
        double v[4];
    };
    // In the second and third colours cyan and black add up to more than 1, which tells conversion
    // formulas apart. For 0.5 and 0.6, adding and clamping gives red 0, while (1 - 0.5) * (1 -
    // 0.6) gives 0.2, or 51 of 255. Taking the wrong one would far exceed the tolerance of 1.
    const Colour colours[] = {
        {'k', {0.2, 0.3, 0.4, 0.1}}, {'k', {0.5, 0, 0, 0.6}}, {'k', {0.9, 0.1, 0.6, 0.3}}, {'k', {1, 1, 1, 0}},
        {'g', {0.25}}, {'r', {0.1, 0.6, 0.9}},
    };
    const QSize size(10 * int(std::size(colours)), 10);
    QImage raster(size, QImage::Format_RGB32);
    raster.fill(Qt::white);
    PostScriptWriter writer;
    {
        RasterDrawContext c(raster, RasterDrawContext::imageBaseMatrix(raster));
        // The casts give both pointers the base type, which the braced list needs to deduce its
        // element type.
        for (DrawContext* context : {static_cast<DrawContext*>(&c), static_cast<DrawContext*>(&writer)}) {
            for (size_t i = 0; i < std::size(colours); ++i) {
                const Colour& colour = colours[i];
                if (colour.space == 'k')
                    context->setcmykcolor(colour.v[0], colour.v[1], colour.v[2], colour.v[3]);
                else if (colour.space == 'g')
                    context->setgray(colour.v[0]);
                else
                    context->setrgbcolor(colour.v[0], colour.v[1], colour.v[2]);
                context->rectfill(10 * i, 0, 10, 10);
            }
        }
    }
    writer.showpage();
    GhostscriptRunner::Result result = render(writer.data(), size);
    ASSERT_EQ(result.pages.size(), 1);
    for (size_t i = 0; i < std::size(colours); ++i) {
        // Each colour fills a square of 10 pixels, and sampling at its middle keeps clear of the
        // edges to its neighbours. The remaining tolerance of 1 allows for rounding to 8 bits.
        QRgb ours = raster.pixel(10 * int(i) + 5, 5), theirs = result.pages[0].pixel(10 * int(i) + 5, 5);
        EXPECT_NEAR(qRed(ours), qRed(theirs), 1) << "colour " << i;
        EXPECT_NEAR(qGreen(ours), qGreen(theirs), 1) << "colour " << i;
        EXPECT_NEAR(qBlue(ours), qBlue(theirs), 1) << "colour " << i;
    }
}

TEST_F(PostScriptWriterGhostscriptTest, ImagesPrintUpright)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(qRgb(0, 0, 255));
    for (int x = 0; x < 4; ++x)
        picture.setPixel(x, 0, qRgb(255, 0, 0)); // the top row
    const QSize size(40, 40);
    QImage raster(size, QImage::Format_RGB32);
    raster.fill(Qt::white);
    PostScriptWriter writer;
    {
        RasterDrawContext c(raster, RasterDrawContext::imageBaseMatrix(raster));
        // Four picture rows fill 20 units, 5 to a row. The red top row thus covers y 25 to 30,
        // which is rows 10 to 14 of an image 40 high.
        for (DrawContext* context : {static_cast<DrawContext*>(&c), static_cast<DrawContext*>(&writer)})
            context->image(picture, QRectF(10, 10, 20, 20));
    }
    writer.showpage();
    GhostscriptRunner::Result result = render(writer.data(), size);
    ASSERT_EQ(result.pages.size(), 1);
    // Row 12 lies within the red band. A picture printed upside down would show blue here.
    EXPECT_EQ(result.pages[0].pixel(20, 12) & 0xffffff, 0xff0000u);
    EXPECT_EQ(raster.pixel(20, 12) & 0xffffff, 0xff0000u);
    EXPECT_LE(ImageComparison::of(raster, result.pages[0]).mismatched, 0);
}

} // namespace
