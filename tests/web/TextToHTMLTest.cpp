/*
 * Checks the HTML that TextToHTML writes for styled text: fonts, escaping, alignment, links and
 * character encoding. A test builds an attributed string from runs, and the fixture's html()
 * stores it in a text graphic as RTF and converts that graphic, so the expected strings also
 * depend on the attributes surviving the RTF. The settings are read during conversion, which means
 * a WebSettings object has to be in place before html() is called.
 */
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextLinkRecord.h"
#include "platform/appkit/text/RTFWriter.h"
#include "tests/web/WebTestApp.h"
#include "tests/web/WebSettings.h"
#include "web/PageHtmlRecord.h"
#include "web/TextToHTML.h"
#include <gtest/gtest.h>

namespace {

TextAttributes face(const char* name, float size = 12, Ref<Color> colour = Color::black())
{
    TextAttributes a;
    a.fontName = QString::fromLatin1(name);
    a.fontSize = size;
    a.color = std::move(colour);
    return a;
}

// Works on its own copy and returns it, so calls can be nested around face(). Underlining is what
// marks a stretch of text as a link.
TextAttributes underlined(TextAttributes a)
{
    a.underline = true;
    return a;
}

TextAttributes centred(TextAttributes a)
{
    a.alignment = TextAttributes::Center;
    return a;
}

class TextToHTMLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webTestApp();
        record = makeRef<PageHtmlRecord>();
        // The same black that face() uses by default. The link colour differs from it, so a switch
        // to link colour shows in the output.
        record->setTheTextColor(Color::black());
        record->setLinkColor(Color::blue());
    }

    // Converts the text with the fixture's page record. The links are added in the order given,
    // which is the order in which underlined stretches use them up.
    std::string html(const AttributedString& text, const QList<Ref<HTMLRecord>>& links = {})
    {
        Ref<TextGraphic> graphic = Graphic::make<TextGraphic>();
        graphic->setRichTextData(RTFWriter::write(text));
        // Without links the graphic gets no HTML record, so the plain cases also cover a graphic
        // that has none.
        if (!links.isEmpty()) {
            graphic->setHtmlRecord(makeRef<HTMLRecord>());
            for (const Ref<HTMLRecord>& link : links)
                graphic->htmlRecord()->addTextLink(link);
        }
        return TextToHTML::HTMLForTextGraphic(*graphic, record.get(), nullptr).toStdString();
    }

    // Joins pieces of UTF-8 text into one string, each piece with its own attributes.
    static AttributedString runs(std::initializer_list<std::pair<const char*, TextAttributes>> pieces)
    {
        AttributedString text;
        for (const auto& [characters, attributes] : pieces)
            text.append(QString::fromUtf8(characters), attributes);
        return text;
    }

    Ref<PageHtmlRecord> record;
};

}

TEST_F(TextToHTMLTest, ElementsOpenAndCloseWhereTheAttributesChange)
{
    WebSettings settings({{"HTMLEncoding", "2"}, {"HTML_BiggerFontSizes", "no"}});
    // 12 points come out as size 2 when bigger sizes are off, and Helvetica is written with Arial
    // in front of it.
    const QString font2 = QStringLiteral("<FONT SIZE=\"2\" FACE=\"Arial, Helvetica\" COLOR=\"#000000\">");
    const struct {
        const char* what;
        AttributedString text;
        QString expected;
    } cases[] = {
        {"escaped in one FONT", runs({{"a<b", face("Helvetica")}}), font2 + "a&lt;b</FONT>"},
        {"family before its list", runs({{"x", face("Optima")}}),
         "<FONT SIZE=\"2\" FACE=\"Optima, Arial, Helvetica\" COLOR=\"#000000\">x</FONT>"},
        {"family inside its list", runs({{"x", face("Times-Roman")}}),
         "<FONT SIZE=\"2\" FACE=\"Times-Roman, Times New Roman\" COLOR=\"#000000\">x</FONT>"},
        {"bold then plain in one FONT", runs({{"ab", face("Helvetica-Bold")}, {"cd", face("Helvetica")}}),
         font2 + "<B>ab</B>cd</FONT>"},
        {"tab, line feed and quote", runs({{"a\tb\n\"&>", face("Helvetica")}}),
         font2 + "a&nbsp;&nbsp;&nbsp;&nbsp;b<BR>\n&quot;&amp;&gt;</FONT>"},
        {"colour change restarts FONT", runs({{"a", face("Helvetica")}, {"b", face("Helvetica", 12, Color::red())}}),
         font2 + "a</FONT><FONT SIZE=\"2\" FACE=\"Arial, Helvetica\" COLOR=\"#FF0000\">b</FONT>"},
        {"centred, then left", runs({{"a\n", centred(face("Helvetica"))}, {"b", face("Helvetica")}}),
         "<CENTER>" + font2 + "a<BR>\n</CENTER>b</FONT>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(html(c.text), c.expected.toStdString());
    }
}

TEST_F(TextToHTMLTest, SizesFollowTheBiggerFontSizesSetting)
{
    // The rows sit on both sides of each step, such as 32 points giving 6 and 33 giving 7. The
    // bigger setting adds one, except that 8 points stay at 1 and nothing goes above 7.
    const struct {
        float points;
        int normal, bigger;
    } rows[] = {{8, 1, 1}, {9, 1, 2}, {10, 1, 2}, {11, 2, 3}, {12, 2, 3}, {13, 3, 4}, {14, 3, 4},
                {16, 4, 5}, {18, 4, 5}, {20, 5, 6}, {24, 5, 6}, {30, 6, 7}, {32, 6, 7}, {33, 7, 7}};
    for (bool bigger : {false, true}) {
        // Made anew in each round, as the settings object holds its values for its whole life.
        WebSettings settings({{"HTML_BiggerFontSizes", bigger ? "yes" : "no"}});
        for (const auto& row : rows) {
            SCOPED_TRACE(row.points);
            EXPECT_EQ(TextToHTML::htmlFontSizeForPointSize(row.points), bigger ? row.bigger : row.normal) << bigger;
        }
    }
}

TEST_F(TextToHTMLTest, CharactersAbove127AreReferencesUnderThePlainEncodingAndThemselvesUnderUTF8)
{
    // The code points are 233, 945, 8364 and 321, followed by a no-break space, which is written
    // as &nbsp; under both encodings.
    const AttributedString text = runs({{"\u00e9\u03b1\u20ac\u0141\u00a0", face("Helvetica")}});
    const QString font2 = QStringLiteral("<FONT SIZE=\"2\" FACE=\"Arial, Helvetica\" COLOR=\"#000000\">");
    {
        WebSettings settings({{"HTMLEncoding", "2"}});
        EXPECT_EQ(html(text), (font2 + "&#233;&#945;&#8364;&#321;&nbsp;</FONT>").toStdString());
    }
    {
        WebSettings settings({{"HTMLEncoding", "4"}});
        EXPECT_EQ(html(text), (font2 + QString::fromUtf8("\u00e9\u03b1\u20ac\u0141&nbsp;</FONT>")).toStdString());
    }
}

TEST_F(TextToHTMLTest, UnderlinedStretchesTakeTheLinkRecordsInOrderInTheLinkColour)
{
    WebSettings settings({{"HTMLEncoding", "2"}});
    // One record per underlined stretch, in reading order. The second also carries the name
    // "here", which becomes an anchor of its own in front of the link.
    const QList<Ref<HTMLRecord>> links = {
        makeRef<TextLinkRecord>(QStringLiteral("first.html"), QString(), 20, 1u, false, 0, QString(), QString()),
        makeRef<TextLinkRecord>(QStringLiteral("a\"b.html"), QString(), 40, 1u, false, 0, QStringLiteral("here"), QString())};
    // The colour changes inside the first link: the FONT is not restarted.
    const AttributedString text = runs({{"go ", face("Helvetica")},
                                        {"o", underlined(face("Helvetica"))},
                                        {"n", underlined(face("Helvetica", 12, Color::red()))},
                                        {" and ", face("Helvetica")},
                                        {"x", underlined(face("Helvetica"))}});
    const QString black = QStringLiteral("<FONT SIZE=\"2\" FACE=\"Arial, Helvetica\" COLOR=\"#000000\">");
    const QString blue = QStringLiteral("</FONT><FONT SIZE=\"2\" FACE=\"Arial, Helvetica\" COLOR=\"#0000FF\">");
    EXPECT_EQ(html(text, links), (black + "go " + blue + "<A HREF=\"first.html\">on</A></FONT>" + black + " and " + blue
                                  + "<A NAME=\"here\"></A><A HREF=\"a&quot;b.html\">x</A></FONT>").toStdString());
}

// A combining mark after a reserved character travels with it, and the character is escaped all the same.
TEST_F(TextToHTMLTest, ACombiningMarkAfterAReservedCharacterLeavesItEscaped)
{
    const QString font2 = QStringLiteral("<FONT SIZE=\"2\" FACE=\"Arial, Helvetica\" COLOR=\"#000000\">");
    const struct {
        const char* encoding;
        const char* text;
        // The marks U+0301, U+0302 and U+0303 are 769, 770 and 771 as references. A test of whole
        // characters, mark included, would not recognise the < in front of a mark. The emoji is
        // written as itself even under the encoding that turns the mark after it into a reference.
        QString expected;
    } cases[] = {
        {"4", "a<\u0301b&\u0302\n\u0303e\u0301", QString::fromUtf8("a&lt;\u0301b&amp;\u0302<BR>\n\u0303e\u0301")},
        {"2", "<\u0301&\u0302\n\u0303", QStringLiteral("&lt;&#769;&amp;&#770;<BR>\n&#771;")},
        {"2", "\"\u0301>\u0301\U0001F600\u0301", QStringLiteral("&quot;&#769;&gt;&#769;") + QString::fromUtf8("\U0001F600") + "&#769;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The encoding differs from case to case, so the settings belong inside the loop.
        WebSettings settings({{"HTMLEncoding", c.encoding}});
        EXPECT_EQ(html(runs({{c.text, face("Helvetica")}})), (font2 + c.expected + "</FONT>").toStdString());
    }
}
