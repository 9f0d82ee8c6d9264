/*
 * Checks link records, which turn a page title or number into an HTML address, and animation
 * records, which fill tables of values per frame. The link tests go from title to file name to
 * full address with anchor, then cover the dictionary, the ordered link list and copying. The
 * animation tests build a Parameters value, make a record from it and pass a logging filler to
 * fillArrays. The tables can be read after that call and are gone after freeArrays.
 */
#include "graphics/AnimationRecord.h"
#include "graphics/HTMLRecord.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Supplies just a name and page titles. An index past the end of the list gives a null string,
// which is how an untitled page looks to the record.
class FakeDocument : public HTMLRecordDocument {
public:
    QString name = QStringLiteral("Report.quillo");
    QStringList titles;
    QString docName() const override { return name; }
    QString titleForPage(int index) const override { return index < titles.size() ? titles[index] : QString(); }
};

TEST(HTMLRecordNames, PageFileNamesKeepOnlyAsciiLettersAndDigits)
{
    // Replacement works character by character: the space, ampersand and space in the first title
    // become three underscores. A title is cut to 58 characters before ".html" goes on, so 59
    // letters lose one. An empty title gives an empty name, without the extension.
    const struct { QString title, file; } cases[] = {
        {"Sales & Marketing", "Sales___Marketing.html"},
        {"", ""},
        {QString(59, QLatin1Char('a')), QString(58, QLatin1Char('a')) + ".html"},
        // Characters beyond ASCII never turn into other characters (U+012F is not "/", U+0100 not NUL).
        {QString::fromUtf16(u"a\u012Fb\u0100c"), "a_b_c.html"},
        {QString::fromUtf16(u"Caf\u00E9 \u65E5\u672C"), "Caf____.html"},
        {"../etc/passwd", "___etc_passwd.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLRecord::hrefForTitle(c.title), c.file) << c.title.toStdString();
}

TEST(HTMLRecordNames, PagesAreNamedByTitleOrByDocumentAndNumber)
{
    FakeDocument doc;
    // The count is a zero-based page index. Index 0 has a title and uses it; index 2 has an empty
    // one, so the name is the document name without its extension plus 2 + 1, "Report_3". With -1
    // there is no page and no number is added.
    doc.titles = {"Cover", "", ""};
    EXPECT_EQ(HTMLRecord::titleForCount(0, doc.name, &doc), "Cover");
    EXPECT_EQ(HTMLRecord::titleForCount(2, doc.name, &doc), "Report_3");
    EXPECT_EQ(HTMLRecord::titleForCount(-1, doc.name, &doc), "Report");
    // Just the last extension is removed, so the dot before "v2" survives. Without a document
    // there are no titles to ask for, and the name passed in is enough.
    EXPECT_EQ(HTMLRecord::titleForCount(4, "archive.v2.quillo", nullptr), "archive.v2_5");

    // A record holds its page number counted from one: 3 here gives the same "Report_3" that index
    // 2 gave above.
    HTMLRecord local("", "", true, 3, "", "");
    EXPECT_EQ(local.HREFForDoc(&doc), "Report_3.html");
    local.setDestinationAnchor("top");
    EXPECT_EQ(local.HREFForDoc(&doc), "Report_3.html#top");
    local.updateHREFForDoc(&doc);
    EXPECT_EQ(local.HREF(), "Report_3.html#top");

    // An address outside the document comes back as it is: neither the page number 3 nor the
    // anchor "top" may change it.
    HTMLRecord outside("http://example.org/", "Example", false, 3, "", "top");
    EXPECT_EQ(outside.HREFForDoc(&doc), "http://example.org/");
}

TEST(HTMLRecordValues, AnchorsLiveInTheDictionary)
{
    Ref<HTMLRecord> r = HTMLRecord::forSourceAnchor("here");
    EXPECT_EQ(r->sourceAnchor(), "here");
    EXPECT_TRUE(r->destinationAnchor().isEmpty());
    // Qt compares a null string equal to an empty one, so the null check is needed to show that a
    // missing anchor reads as empty but not null.
    EXPECT_FALSE(r->destinationAnchor().isNull());
    EXPECT_TRUE(r->hasSourceAnchorOnly());
    EXPECT_EQ(r->hasThingsInDict(), 1);

    // The value comes before the key. Clearing the anchor removes its entry, but "Other" keeps the
    // dictionary alive. That key does not count in hasThingsInDict, hence 0 with a dictionary
    // present. Removing the last key drops the dictionary, and lookups still answer with an empty
    // string.
    r->addStringValue("x", "Other");
    r->setSourceAnchor("");
    EXPECT_TRUE(r->hasDict());
    EXPECT_EQ(r->hasThingsInDict(), 0);
    r->removeStringValueForKey("Other");
    EXPECT_FALSE(r->hasDict());
    EXPECT_EQ(r->stringForKey("Other"), "");

    // The setters turn an empty string into null, while a comment given to the constructor as
    // empty stays non-null. Callers that test isNull depend on this difference.
    r->setHREF("");
    EXPECT_TRUE(r->HREF().isNull());
    r->setAltImageURL("");
    EXPECT_TRUE(r->altImageURL().isNull());
    EXPECT_FALSE(HTMLRecord("", "").comment().isNull());
}

// Lets a test choose the start that addTextLink sorts by. The name is passed as the address, so
// the resulting order can be read back through HREF.
class StartingAt : public HTMLRecord {
public:
    StartingAt(int start, QString name) : HTMLRecord(name, name), start_(start) {}
    int start() const override { return start_; }

private:
    int start_;
};

TEST(HTMLRecordValues, TextLinksStayOrderedByStart)
{
    HTMLRecord r;
    EXPECT_EQ(r.chapterList(), nullptr);
    // The second 5 checks ties: "c" is added after "b" and must stay behind it. The 0 comes last
    // and has to move to the very front.
    for (auto [start, name] : {std::pair{5, "b"}, {1, "a"}, {5, "c"}, {9, "d"}, {0, "first"}})
        r.addTextLink(makeRef<StartingAt>(start, name));
    QStringList order;
    for (const auto& link : *r.chapterList())
        order << link->HREF();
    EXPECT_EQ(order, QStringList({"first", "a", "b", "c", "d"}));
}

TEST(HTMLRecordValues, ACopyKeepsTheLinkButNotTheChapterList)
{
    HTMLRecord r("page.html", "Title", true, 4, "src", "dest");
    r.setAltImageURL("alt.gif");
    // The summary and the "Other" entry are there for the copy to leave out. Both anchors must
    // still come across.
    r.addPageSummary(makeRef<HTMLRecord>("x", "y"));
    r.addStringValue("kept only here", "Other");
    Ref<HTMLRecord> copy = r.copy();
    EXPECT_EQ(copy->HREF(), "page.html");
    EXPECT_EQ(copy->comment(), "Title");
    EXPECT_TRUE(copy->linksToThisDoc());
    EXPECT_EQ(copy->pageNumber(), 4);
    EXPECT_EQ(copy->sourceAnchor(), "src");
    EXPECT_EQ(copy->destinationAnchor(), "dest");
    EXPECT_EQ(copy->altImageURL(), "alt.gif");
    EXPECT_EQ(copy->chapterList(), nullptr);
    EXPECT_EQ(copy->stringForKey("Other"), "");
}

// Records every fill the animation record asks for.
class RecordingFiller : public AnimationArrayFiller {
public:
    struct Call { int count; float start, end; int method; bool loop, relative; };
    std::vector<Call> calls;
    void fillFloatArray(float* values, int count, float start, float end, int method, bool loop,
                        bool relative) override
    {
        calls.push_back({count, start, end, method, loop, relative});
        // Filling the whole table with the end value lets a test tell from any entry which request
        // filled it.
        for (int i = 0; i < count; ++i)
            values[i] = end;
    }
};

AnimationRecord::Parameters parameters()
{
    // Scales start and end at 1, so a record made from these values has no moving channel until a
    // test changes one.
    AnimationRecord::Parameters p;
    p.numFrames = 10;
    p.sxStart = p.syStart = p.sxEnd = p.syEnd = 1;
    return p;
}

TEST(AnimationRecordTables, OnlyMovingChannelsGetTables)
{
    AnimationRecord::Parameters p = parameters();
    AnimationRecord still(p);
    RecordingFiller filler;
    still.fillArrays(filler);
    EXPECT_FALSE(still.useScale() || still.useTrans() || still.useRot());
    EXPECT_TRUE(filler.calls.empty());
    EXPECT_EQ(still.scaleXs(), nullptr);

    // Changing one axis is enough to request tables for both, so the calls are x scale, y scale, x
    // translation, y translation. Each axis keeps its own loop flag: call 0 does not loop, call 1
    // does. Scale values are absolute, translations relative.
    p.syEnd = 2;
    p.txEnd = 30;
    p.scaleInterp = 2;
    p.transInterp = 1;
    p.loopYScale = true;
    p.loopXTrans = true;
    AnimationRecord moving(p);
    moving.fillArrays(filler);
    ASSERT_EQ(filler.calls.size(), 4u);
    EXPECT_EQ(filler.calls[0].count, 10);
    EXPECT_FALSE(filler.calls[0].loop);
    EXPECT_TRUE(filler.calls[1].loop);
    EXPECT_EQ(filler.calls[1].method, 2);
    EXPECT_FALSE(filler.calls[1].relative);
    EXPECT_TRUE(filler.calls[2].relative);
    EXPECT_TRUE(filler.calls[2].loop);
    EXPECT_EQ(filler.calls[2].end, 30);
    EXPECT_EQ(filler.calls[3].method, 1);
    ASSERT_NE(moving.transXs(), nullptr);
    EXPECT_EQ(moving.transXs()[9], 30);
    EXPECT_EQ(moving.rotations(), nullptr);

    // The second call finds the tables already gone and must do nothing.
    moving.freeArrays();
    moving.freeArrays();
    EXPECT_EQ(moving.scaleXs(), nullptr);
    EXPECT_EQ(moving.transYs(), nullptr);
}

TEST(AnimationRecordTables, RotationRunsTheWayItTurns)
{
    // Clockwise means falling angles and counterclockwise rising ones. Whole turns are added to
    // the start (clockwise) or the end (counterclockwise) until the values run that way. Clockwise
    // from 90 to 270 starts at 90 + 360 = 450. Equal angles are not enough: from 0 to 720 the
    // start passes 360 and 720 and stops at 1080, which leaves one full turn.
    const struct { bool clockwise; float start, end, from, to; } cases[] = {
        {true, 90, 270, 450, 270},
        {false, 270, 90, 270, 450},
        {false, 350, 10, 350, 370},
        {true, 10, 350, 370, 350},
        {true, 270, 90, 270, 90},
        {false, 90, 270, 90, 270},
        // A full turn either way, and whole turns, which are one full turn.
        {true, 0, 360, 720, 360},
        {false, 360, 0, 360, 720},
        {true, 0, 720, 1080, 720},
        {true, -30, 330, 690, 330},
    };
    for (auto c : cases) {
        AnimationRecord::Parameters p = parameters();
        p.clockWise = c.clockwise;
        p.rotStart = c.start;
        p.rotEnd = c.end;
        p.loopRot = true;
        AnimationRecord r(p);
        RecordingFiller filler;
        r.fillArrays(filler);
        ASSERT_EQ(filler.calls.size(), 1u);
        EXPECT_EQ(filler.calls[0].start, c.from) << c.start << " to " << c.end;
        EXPECT_EQ(filler.calls[0].end, c.to) << c.start << " to " << c.end;
        EXPECT_TRUE(filler.calls[0].loop);
        EXPECT_FALSE(filler.calls[0].relative);
    }
}

TEST(AnimationRecordTables, ARecordWithoutFramesIsNotPlayed)
{
    for (int frames : {0, -4, AnimationRecord::MaxFrames + 1}) {
        AnimationRecord::Parameters p = parameters();
        p.numFrames = frames;
        // The scale would move, so the frame count alone keeps the tables from being requested.
        p.sxEnd = 3;
        AnimationRecord r(p);
        RecordingFiller filler;
        r.fillArrays(filler);
        EXPECT_FALSE(r.isPlayable());
        EXPECT_TRUE(filler.calls.empty()) << frames;
        EXPECT_EQ(r.scaleXs(), nullptr);
    }
}

TEST(AnimationRecordTables, ACopyHasTheValuesAndNoTables)
{
    AnimationRecord::Parameters p = parameters();
    p.sxEnd = 2;
    p.bbox = NSMakeRect(1, 2, 3, 4);
    AnimationRecord r(p);
    RecordingFiller filler;
    r.fillArrays(filler);
    Ref<AnimationRecord> copy = r.copy();
    EXPECT_EQ(copy->bRect(), NSMakeRect(1, 2, 3, 4));
    EXPECT_EQ(copy->sxEnd(), 2);
    EXPECT_FALSE(copy->bgColor());
    EXPECT_EQ(copy->scaleXs(), nullptr);
    // Copying must leave the original's tables in place.
    EXPECT_NE(r.scaleXs(), nullptr);
}

}
