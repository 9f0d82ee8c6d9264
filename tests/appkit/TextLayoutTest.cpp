#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/TextLayout.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/support/WindowTestEnvironment.h"
#include "tests/support/PSTestSupport.h"
#include <gtest/gtest.h>

namespace {

TextAttributes face(const char* name, float size, int alignment = TextAttributes::Left)
{
    TextAttributes a;
    a.fontName = QLatin1String(name);
    a.fontSize = size;
    a.alignment = alignment;
    return a;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { testApplication(); }
};

}

TEST_F(TextLayoutTest, WordsSitWhereTheFacesDesignAdvancesPutThem)
{
    for (const char* name : {"Helvetica", "Times-Roman", "Courier-Bold"}) {
        const AttributedString text(QStringLiteral("Hello wide world"), face(name, 13));
        const TextLayout layout(text, 1000);
        ASSERT_EQ(layout.words().size(), 3) << name;
        // The layout keeps advances in 1/64 of a point; each word is set where the layout puts it.
        const Font font(QLatin1String(name), 13);
        const double perCharacter = 1.0 / 64;
        EXPECT_NEAR(layout.words()[1].x, font.widthOfString(QStringLiteral("Hello ")), 6 * perCharacter) << name;
        EXPECT_NEAR(layout.words()[2].x, font.widthOfString(QStringLiteral("Hello wide ")), 11 * perCharacter) << name;
        EXPECT_NEAR(layout.usedRect().size.width, font.widthOfString(text.string()), 16 * perCharacter) << name;
        ASSERT_EQ(layout.lines().size(), 1);
        EXPECT_GT(layout.lines()[0].baseline, font.ascender() - 0.5);
    }
}

TEST_F(TextLayoutTest, LinesBreakInsideTheContainerAndAlign)
{
    AttributedString text(QStringLiteral("one two three four five six seven\n"), face("Helvetica", 12, TextAttributes::Left));
    text.append(QStringLiteral("centre\n"), face("Times-Roman", 12, TextAttributes::Center));
    text.append(QStringLiteral("right"), face("Times-Roman", 12, TextAttributes::Right));
    const float width = 90;
    const TextLayout layout(text, width);
    ASSERT_GE(layout.lines().size(), 5);
    for (const TextLayout::Line& line : layout.lines())
        EXPECT_LE(line.right, width + 0.01);
    const int n = int(layout.lines().size());
    const TextLayout::Line& centre = layout.lines()[n - 2];
    const TextLayout::Line& right = layout.lines()[n - 1];
    EXPECT_NEAR((centre.left + centre.right) / 2, width / 2, 0.05);
    EXPECT_NEAR(right.right, width, 0.05);
    EXPECT_NEAR(layout.usedRect().size.height, right.top + right.height, 0.01);
    // Each line below the one before.
    for (int i = 1; i < n; ++i)
        EXPECT_GT(layout.lines()[i].top, layout.lines()[i - 1].top);
}

// Every paragraph of a long text is laid out, each below the one before, and the insertion point
// finds its place in the last as in the first.
TEST_F(TextLayoutTest, EveryParagraphOfALongTextIsLaidOutInItsPlace)
{
    const int paragraphs = 5000;
    QString string;
    for (int i = 0; i < paragraphs; ++i)
        string += i + 1 < paragraphs ? QStringLiteral("Line %1\n").arg(i) : QStringLiteral("Line %1").arg(i);
    const TextLayout layout(AttributedString(string, face("Helvetica", 12)), 300);
    ASSERT_EQ(layout.lines().size(), paragraphs);
    const float step = layout.lines()[1].top;
    const TextLayout::Line& last = layout.lines().back();
    EXPECT_FLOAT_EQ(last.top, step * (paragraphs - 1));
    EXPECT_FLOAT_EQ(layout.usedRect().size.height, last.top + last.height);
    EXPECT_EQ(layout.words().size(), 2 * paragraphs);
    const int lastStart = int(string.lastIndexOf(QLatin1Char('\n'))) + 1;
    EXPECT_EQ(layout.lineOfIndex(lastStart + 2), paragraphs - 1);
    const NSRect caret = layout.caretRect(lastStart + 2);
    EXPECT_FLOAT_EQ(caret.origin.y, last.top);
    EXPECT_FLOAT_EQ(caret.origin.x, layout.caretRect(2).origin.x) << "\"Li\" is as wide in the last line as in the first";
    EXPECT_EQ(layout.indexAt(NSMakePoint(caret.origin.x + 0.1f, last.top + 1)), lastStart + 2);
}


// Lines stand on whole points: the face's ascent and descent each rounded up, the step to the next
// line of a paragraph their sum rounded, the next paragraph a line's whole height below. They are
// the same whatever was laid out before, though several files on the machine share each family name.
TEST_F(TextLayoutTest, LinesStepByTheFacesExtentInWholePoints)
{
    struct Case {
        const char* face;
        float size;
        float baseline, step, height;
    };
    const Case cases[] = {
        {"Times-Roman", 16, 17, 21, 22},
        {"Helvetica-Bold", 14, 15, 19, 20},
        {"Courier", 12, 12, 15, 16},
        {"Times-Italic", 18, 18, 22, 23},
    };
    auto check = [](const Case& c, const char* when) {
        // Two lines of a paragraph broken in a narrow container, then a paragraph of its own.
        const TextLayout layout(AttributedString(QStringLiteral("Ag Ag\nAg"), face(c.face, c.size)), 1.5f * c.size);
        ASSERT_EQ(layout.lines().size(), 3) << c.face;
        EXPECT_EQ(layout.lines()[0].baseline, c.baseline) << c.face << " " << when;
        EXPECT_EQ(layout.lines()[0].height, c.height) << c.face << " " << when;
        EXPECT_EQ(layout.lines()[1].top, c.step) << c.face << " " << when;
        EXPECT_EQ(layout.lines()[2].top, c.step + c.height) << c.face << " " << when;
    };
    for (const Case& c : cases)
        check(c, "first");
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c)
        check(*c, "after the others");

    // On one line the tallest ascent and descent hold, and the step is the face's with them.
    AttributedString mixed(QStringLiteral("Ag "), face("Helvetica-Bold", 14));
    mixed.append(QStringLiteral("Ag Ag Ag"), face("Times-Roman", 16));
    const TextLayout layout(mixed, 60);
    ASSERT_EQ(layout.lines().size(), 2);
    EXPECT_EQ(layout.lines()[0].baseline, 17);
    EXPECT_EQ(layout.lines()[0].height, 22);
    EXPECT_EQ(layout.lines()[1].top, 21);
}

// A word wider than the container goes to a line of its own and is broken where each line is full;
// the text around it still breaks at its words, and every character is on exactly one line.
TEST_F(TextLayoutTest, AWordWiderThanTheContainerIsBrokenWhereEachLineIsFull)
{
    const float width = 100;
    const Font font(QStringLiteral("Helvetica"), 12);
    const float w = font.widthOfString(QStringLiteral("w"));
    for (const QString& around : {QStringLiteral(" "), QStringLiteral("  \t ")}) {
        const QString word(2000, QLatin1Char('w'));
        const QString string = QStringLiteral("ab") + around + word + around + QStringLiteral("cd");
        const TextLayout layout(AttributedString(string, face("Helvetica", 12)), width);
        const QList<TextLayout::Line>& lines = layout.lines();
        ASSERT_GT(lines.size(), 2);
        EXPECT_EQ(lines[0].start, 0);
        EXPECT_EQ(lines[1].start, 2 + around.size()) << "the word starts a line";
        for (int i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].start, lines[i - 1].end) << i;
        EXPECT_EQ(lines.back().end, string.size());
        for (int i = 1; i + 2 < lines.size(); ++i) {
            EXPECT_LE(lines[i].right, width + 0.01) << i;
            EXPECT_GT(lines[i].right + w, width) << i << " holds as much of the word as fits";
        }
        EXPECT_EQ(layout.words().back().text, QStringLiteral("cd"));
    }
}

// A paragraph longer than a stretch of the layout breaks as it would whole: the same paragraph with
// one word of another script at its end, which keeps it whole, has the same lines and words up to
// its last line, and the insertion point finds the same places.
TEST_F(TextLayoutTest, ALongParagraphBreaksAsWhenLaidOutWhole)
{
    auto prose = [](int words) {
        AttributedString text;
        const QStringList pieces = {"alpha", "be", "well-known", "1,234.56%", "(quoted)", "x", "lengthier", "tab\tbed"};
        for (int i = 0; i < words; ++i)
            text.append(pieces[i % pieces.size()] + (i % 7 ? QStringLiteral(" ") : QStringLiteral("   ")),
                        i % 3 ? face("Helvetica", 12) : face(i % 2 ? "Helvetica-Bold" : "Times-Roman", i % 5 ? 12 : 15));
        return text;
    };
    auto withWord = [](AttributedString text, const QString& word, int at) {
        text.replaceCharacters({at, 0}, QStringLiteral(" ") + word + QStringLiteral(" "));
        return text;
    };
    struct Case {
        const char* name;
        AttributedString text;
        float width;
    } cases[] = {
        {"words in runs", prose(6000), 180},
        {"a long word amid words", withWord(prose(3000), QString(20000, QLatin1Char('w')), 9000), 150},
        {"a long word with f", withWord(prose(2000), QString(3000, QLatin1Char('w')) + QString(6000, QLatin1Char('f')), 5000), 150},
        {"one long word", AttributedString(QString(30000, QLatin1Char('m')), face("Courier", 10)), 200},
    };
    for (const Case& c : cases) {
        AttributedString whole = c.text;
        whole.append(QString::fromUtf8(" \u0e01"), face("Helvetica", 12));
        const TextLayout stretches(c.text, c.width), reference(whole, c.width);
        const QList<TextLayout::Line>& lines = stretches.lines();
        ASSERT_GT(lines.size(), 20) << c.name;
        ASSERT_GE(reference.lines().size(), lines.size()) << c.name;
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const TextLayout::Line& a = lines[i];
            const TextLayout::Line& b = reference.lines()[i];
            ASSERT_TRUE(a.start == b.start && a.end == b.end && a.left == b.left && a.right == b.right && a.top == b.top
                        && a.baseline == b.baseline)
                << c.name << ": line " << i << " " << a.start << "-" << a.end << " against " << b.start << "-" << b.end;
        }
        const float lastBaseline = lines.back().baseline;
        for (int i = 0; i < stretches.words().size() && stretches.words()[i].baseline < lastBaseline; ++i) {
            const TextLayout::Piece& a = stretches.words()[i];
            const TextLayout::Piece& b = reference.words()[i];
            ASSERT_TRUE(a.text == b.text && a.x == b.x && a.width == b.width) << c.name << ": word " << i;
        }
        for (int index : {1, c.text.length() / 3, c.text.length() / 2, lines[lines.size() - 2].start + 1}) {
            EXPECT_EQ(stretches.caretRect(index), reference.caretRect(index)) << c.name << " " << index;
            const NSRect caret = stretches.caretRect(index);
            const NSPoint inside = NSMakePoint(caret.origin.x + 0.1f, caret.origin.y + caret.size.height / 2);
            EXPECT_EQ(stretches.indexAt(inside), reference.indexAt(inside)) << c.name << " " << index;
        }
    }
}

TEST_F(TextLayoutTest, NoTextUsesNothing)
{
    for (const QString& s : {QString(), QStringLiteral("\n")}) {
        const TextLayout layout(AttributedString(s, face("Helvetica", 12)), 200);
        EXPECT_EQ(layout.usedRect().size.width, 0);
        EXPECT_EQ(layout.usedRect().size.height, 0);
        EXPECT_TRUE(layout.words().isEmpty());
    }
}

TEST_F(TextLayoutTest, DrawsEachWordAsAShowAtItsPlace)
{
    AttributedString text(QStringLiteral("ab "), face("Helvetica", 10));
    TextAttributes red = face("Times-Bold", 20);
    red.color = Color::calibratedRGB(1, 0, 0);
    red.underline = true;
    red.superscript = 1;
    text.append(QStringLiteral("cd"), red);
    const TextLayout layout(text, 300);
    RecordingDrawContext recorder;
    layout.draw(recorder, NSMakeRect(10, 100, 300, 50));
    const QStringList ops = recorder.lines();
    const QString all = ops.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QLatin1String("selectfont /Helvetica 10"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("show (ab)"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("selectfont /Times-Bold 20"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("setrgbcolor 1 0 0"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("rectfill"))) << all.toStdString();
    EXPECT_TRUE(all.startsWith(QLatin1String("gsave\nrectclip 10 100 300 50"))) << all.toStdString();
}

TEST_F(TextLayoutTest, ScreenAndGhostscriptAgreeForThreeFontsWithLineBreaks)
{
    if (!pstest::haveGhostscript())
        GTEST_SKIP() << "no Ghostscript";
    AttributedString text(QStringLiteral("Quillo sets rich text in three faces "), face("Times-Roman", 16));
    TextAttributes bold = face("Helvetica-Bold", 14);
    bold.color = Color::calibratedRGB(0, 0, 0.8f);
    text.append(QStringLiteral("that break onto several lines "), bold);
    TextAttributes mono = face("Courier", 12, TextAttributes::Left);
    mono.underline = true;
    text.append(QStringLiteral("and stay where they were.\n"), mono);
    text.append(QStringLiteral("Centred last line"), face("Times-Italic", 18, TextAttributes::Center));
    text.setAlignment({int(text.length()) - 3, 1}, TextAttributes::Center);
    const QSize size(220, 200);
    const NSRect frame = NSMakeRect(10, 10, 200, 180);
    const TextLayout layout(text, frame.size.width);
    ASSERT_GE(layout.lines().size(), 4);
    const pstest::Drawing draw = [&] { layout.draw(*DrawContext::current(), frame); };
    const QImage screen = pstest::drawNatively(size, draw);
    const QByteArray ps = pstest::writeDocument(size, {draw});
    const GhostscriptRunner::Result printed = GhostscriptRunner(pstest::rasterOptions(size)).run(ps);
    ASSERT_TRUE(printed.succeeded()) << printed.standardOutput.toStdString();
    ASSERT_EQ(printed.pages.size(), 1);
    const ImageComparison comparison = ImageComparison::of(screen, printed.pages[0]);
    // Edges may fall a pixel apart: a mismatch is a pixel with no like pixel within one pixel of it.
    // Less than 0.5 % of the inked pixels may disagree so.
    const int ink = inkedPixels(screen);
    EXPECT_GT(ink, 1500);
    EXPECT_LE(comparison.mismatched, ink / 200) << "differing " << comparison.differing;
}

// A paragraph's first line starts at its first-line indent, its other lines at the left indent, every
// line ends before the right indent, and a tab goes to the paragraph's next tab stop.
TEST_F(TextLayoutTest, IndentsPlaceAndNarrowTheLinesAndTabsGoToTheirStops)
{
    TextAttributes ruled = face("Helvetica", 12);
    ruled.firstLineIndent = 40;
    ruled.leftIndent = 10;
    ruled.rightIndent = 50;
    const QString words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    const TextLayout layout(AttributedString(words, ruled), 200);
    ASSERT_GE(layout.lines().size(), 3);
    EXPECT_FLOAT_EQ(layout.lines()[0].left, 40);
    for (int l = 1; l < layout.lines().size(); ++l) EXPECT_FLOAT_EQ(layout.lines()[l].left, 10) << l;
    for (const TextLayout::Line& line : layout.lines()) EXPECT_LE(line.right, 150.5f);

    TextAttributes tabbed = face("Helvetica", 12);
    tabbed.tabStops = {100, 160};
    const TextLayout tabs(AttributedString(QStringLiteral("a\tb\tc"), tabbed), 400);
    QList<float> xs;
    for (const TextLayout::Piece& word : tabs.words()) xs << word.x;
    ASSERT_EQ(xs.size(), 3);
    EXPECT_NEAR(xs[1], 100, 0.5);
    EXPECT_NEAR(xs[2], 160, 0.5);
}
