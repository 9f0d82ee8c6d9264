#include "tests/support/FakeServices.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicNames.h"
#include "graphics/HTMLRecord.h"
#include "graphics/LinkServices.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/events/Event.h"
#include <gtest/gtest.h>

namespace {

// A kind the vorlanLib table has no title for.
class Gadget : public Graphic {
    QUILLO_CLASS(Gadget)
};
QUILLO_DEFINE_CLASS(Gadget, Graphic)

class Brochure : public HTMLRecordDocument {
public:
    QString name = QStringLiteral("Brochure.quillo");
    QString docName() const override { return name; }
    QString titleForPage(int) const override { return {}; }
};

class RecordingLinks : public LinkServices {
public:
    QStringList calls;
    // The answer openTheURL gives, so that a test can check that a refusal is passed on.
    bool opens = true;
    bool seekPage(int page, const QString& anchor) override
    {
        calls << QStringLiteral("seekPage %1 %2").arg(page).arg(anchor);
        return true;
    }
    bool openTheURL(const QString& url) override
    {
        calls << QStringLiteral("openTheURL ") + url;
        return opens;
    }
};

class GraphicNames : public ::testing::Test {
protected:
    Ref<Rectangle> rectangle(int identifier)
    {
        Ref<Rectangle> r = Graphic::make<Rectangle>();
        // Identifiers can only be drawn anew, so this repeats until the number is at least the one
        // asked for. It may end up higher, which is why the tests compare with identifierString()
        // and not with a literal.
        while (r->identifier() < identifier)
            r->resetIdentifier();
        r->setBounds(NSMakeRect(0, 0, 100, 50));
        return r;
    }

    FakeApplicationServices services;
    TestSettings settings;
};

TEST_F(GraphicNames, TheNoteNamesTheGraphicElseItsKindAndIdentifier)
{
    Ref<Rectangle> r = rectangle(7);
    const QString byKind = QStringLiteral("Rectangle_") + r->identifierString();
    EXPECT_EQ(r->graphicName(), byKind);
    r->setNote(QStringLiteral("Logo"));
    EXPECT_EQ(r->graphicName(), "Logo");
    r->setNote(QString(""));
    EXPECT_EQ(r->graphicName(), byKind);
    // Setting an empty note removes the note, so it reads back as null and the name falls back to
    // the kind.
    EXPECT_TRUE(r->note().isNull());

    Ref<Gadget> g = Graphic::make<Gadget>();
    EXPECT_EQ(g->title(), "Gadget") << "without a table entry the class name is the title";
}

TEST_F(GraphicNames, FormattedNamesCutTheNoteOrTitle)
{
    Ref<Rectangle> r = rectangle(3);
    const QString id = r->identifierString();
    EXPECT_EQ(r->formattedGraphicName(), "Rectangle_" + id);
    r->setNote(QStringLiteral("A very long note"));
    // The note is cut to ten characters, the last being the n of "long"; spaces stay here but
    // become underscores in the file names below.
    EXPECT_EQ(r->formattedGraphicName(), "A very lon_" + id);

    Brochure doc;
    EXPECT_EQ(r->graphicNameForDoc(&doc, 0), "Brochure_01_A_very_lon_" + id);
    doc.name = QStringLiteral("Annual report.quillo");
    r->setNote(QString());
    // The document name loses its extension and is cut to eight characters, "Annual_r"; page index
    // 11 is written as 12.
    EXPECT_EQ(r->graphicNameForDoc(&doc, 11), "Annual_r_12_Rectangle_" + id);
}

TEST_F(GraphicNames, FileNamesFromNotesKeepOnlySafeCharacters)
{
    Ref<Rectangle> r = rectangle(1);
    const QString id = r->identifierString();
    Brochure doc;
    r->setNote(QStringLiteral("../../x"));
    // The slashes become underscores, so a note cannot add directories to the path; dots inside
    // the name are kept.
    EXPECT_EQ(r->graphicNameForDoc(&doc, 0), "Brochure_01_.._.._x_" + id);
    doc.name = QStringLiteral(".hidden");
    r->setNote(QStringLiteral("Caf\u00e9 50%"));
    // The accented letter, the space and the percent sign each give an underscore, and one more
    // separates the identifier.
    EXPECT_EQ(r->graphicNameForDoc(&doc, 2), "_hidden_03_Caf__50__" + id) << "never starts with a dot";
}

TEST_F(GraphicNames, TitleHelpers)
{
    // A line break at the very end is dropped, while one elsewhere becomes a space, so "\r\n"
    // gives two. Only formattedTitle shortens: text over 17 characters keeps the first 17 and gets
    // a plus sign.
    const struct {
        const char* text;
        const char* formatted;
        const char* cleaned;
    } cases[] = {
        {"", "", ""},
        {"two\nwords", "two words", "two words"},
        {"\tTitle", " Title", " Title"},
        {"Title\n", "Title", "Title"},
        {"Title ", "Title ", "Title "},
        {"a\r\nb", "a  b", "a  b"},
        {"twenty characters!!", "twenty characters+", "twenty characters!!"},
        {"exactly 17 chars.", "exactly 17 chars.", "exactly 17 chars."},
        {"sixteen chars  \n", "sixteen chars  ", "sixteen chars  "},
    };
    for (const auto& c : cases) {
        // The leading colons are needed: inside these tests the plain name means the fixture
        // class, not the namespace.
        EXPECT_EQ(::GraphicNames::formattedTitle(QString::fromUtf8(c.text)), QString::fromUtf8(c.formatted)) << c.text;
        EXPECT_EQ(::GraphicNames::cleanedUpTitle(QString::fromUtf8(c.text)), QString::fromUtf8(c.cleaned)) << c.text;
    }
    EXPECT_EQ(::GraphicNames::formattedTitle(QString()), QString(""));

    EXPECT_EQ(::GraphicNames::reduceString(QStringLiteral("Rectangle"), 8), "Rectangl");
    EXPECT_EQ(::GraphicNames::reduceString(QStringLiteral("Oval"), 8), "Oval");
    // Even a null string gives an empty one that is not null.
    EXPECT_FALSE(::GraphicNames::reduceString(QString(), 8).isNull());
}

TEST_F(GraphicNames, CommandClickFollowsTheLink)
{
    Ref<Rectangle> r = rectangle(1);
    RecordingLinks links;
    const NSPoint inside = NSMakePoint(50, 25), outside = NSMakePoint(150, 25);
    // The event's own location stays at zero, because the point to test is passed to handleEvent
    // separately.
    auto click = [](unsigned flags) { return Event::mouseEventWithType(NSLeftMouseDown, NSPoint(), flags, 0, 0); };
    Ref<Event> command = click(NSCommandKeyMask);

    EXPECT_FALSE(r->handleEvent(command.get(), inside, &links)) << "no link record";
    r->setHtmlRecord(makeRef<HTMLRecord>(QStringLiteral("http://example.org/"), QString()));
    EXPECT_FALSE(r->handleEvent(command.get(), outside, &links));
    EXPECT_FALSE(r->handleEvent(click(NSShiftKeyMask).get(), inside, &links));
    // The refused clicks must not have reached the link services at all.
    EXPECT_TRUE(links.calls.isEmpty());

    EXPECT_TRUE(r->handleEvent(command.get(), inside, &links));
    links.opens = false;
    EXPECT_FALSE(r->handleEvent(command.get(), inside, &links)) << "answers what the page answers";
    // Two entries: the refused opening was still attempted once.
    EXPECT_EQ(links.calls, QStringList({"openTheURL http://example.org/", "openTheURL http://example.org/"}));

    links.calls.clear();
    // A record that leads to a page goes to seekPage with its number and anchor, and no URL is
    // opened.
    r->setHtmlRecord(makeRef<HTMLRecord>(QString(), QString(), true, 3, QString(), QStringLiteral("top")));
    EXPECT_TRUE(r->handleEvent(command.get(), inside, &links));
    EXPECT_EQ(links.calls, QStringList({"seekPage 3 top"}));
}

}
