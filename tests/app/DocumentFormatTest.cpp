/*
 * Pins down the stream format of a document, item by item, and what a reader does with older,
 * incomplete and damaged streams. Most tests write a stream by hand through stream() and
 * documentHead(), read it with load(), and then check the pages, the current page, the print
 * settings or the identifier counter of graphics. That counter is shared by the whole process and
 * loading can raise it, so tests that depend on it work from its value at their start. The last
 * tests cover the conversion of old lists and the page caches of an opened document.
 */
#include "graphics/groups/Group.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/List.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/app/DocumentTestSupport.h"
#include "web/PRecord.h"
#include "web/PageHtmlManager.h"
#include "web/PageHtmlRecord.h"

namespace {

using namespace doctest;

// A graphic whose identifier a test chooses.
class NumberedGraphic : public Rectangle {
    QUILLO_CLASS(NumberedGraphic)
public:
    // Writes the identifier directly, without touching the shared counter. Call it after init(),
    // as the tests do, so that nothing set there replaces the chosen number.
    void setNumber(int n) { identifier_ = n; }
};
// The tests send this class through a stream and back, so it has to be known to the archiver like
// any other graphic.
QUILLO_DEFINE_CLASS(NumberedGraphic, Rectangle)
QUILLO_ARCHIVABLE(NumberedGraphic, 0)

class DocumentFormatTest : public ::testing::Test {
protected:
    DocumentTestSettings settings;
    ScriptedAlerts alerts;

    // Gives null when the stream is refused, without going through newFromStream, which shows an
    // alert. The frame is required by loadDocument but is not looked at here.
    static Ref<DocumentGravix> load(const QByteArray& data)
    {
        Ref<DocumentGravix> document = makeRef<DocumentGravix>();
        NSRect frame;
        if (!document->loadDocument(data, &frame))
            return nullptr;
        return document;
    }

    // Runs the given function on a new archiver and returns the bytes. What the function encodes,
    // and in which order, is the whole stream, so a test can leave out or spoil a single item.
    template <class Items>
    static QByteArray stream(Items items)
    {
        Archiver coder;
        items(coder);
        return coder.archiverData();
    }
};

TEST_F(DocumentFormatTest, CurrentStreamHoldsTheSevenItemsInOrder)
{
    Ref<DocumentGravix> document = twoPageDocument();
    const QByteArray data = saved(*document);
    // Read after the save and before anything else is made, so it is the number that the save
    // stored.
    const int counter = Graphic::currentGraphicIdentifier();
    // The order is the format: version, print settings, window rectangle, index of the current
    // page, page list, master web record, counter. The comparison is on bytes, so a changed type
    // code fails as surely as a changed value.
    const QByteArray expected = stream([&](Archiver& coder) {
        coder.encodeValues("i", 6);
        coder.encodeRootObject(document->printInfo());
        coder.encodeRect(NSMakeRect(100, 120, 640, 700));
        coder.encodeValues("i", 1);
        coder.encodeRootObject(makeRef<MutableArray>(QList<Ref<Object>>{document->pageList()[0], document->pageList()[1]}));
        coder.encodeValues("@", document->pageHtmlManager()->masterRecord());
        coder.encodeValues("i", counter);
    });
    EXPECT_EQ(data, expected);

    Ref<DocumentGravix> read = load(data);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->pageList().size(), 2);
    EXPECT_EQ(read->currentPageIndex(), 1);
    EXPECT_EQ(read->currentPage(), read->pageList()[1].get());
    EXPECT_EQ(read->contentRect(), NSMakeRect(100, 120, 640, 700));
    EXPECT_EQ(read->pageList()[0]->glist().size(), 2);
    EXPECT_TRUE(read->isHTML());
    // Saving the document just read must give the same bytes, so reading loses nothing that is
    // stored and does not move the counter.
    EXPECT_EQ(saved(*read), data);
}

TEST_F(DocumentFormatTest, OlderStreamsOpenWithTheirPagesAndCurrentPage)
{
    // The three pages are reused in several streams. They hold a rectangle, an oval and nothing.
    Ref<GraphicViewGravix> a = page({rectangle(0, 0, 10, 10)}), b = page({oval(5, 5, 20, 20)}), c = page({});
    Ref<PageHtmlRecord> master = makeRef<PageHtmlRecord>();
    master->setHeader(QStringLiteral("stored master"));
    // Expected results of one stream: the number of pages, the index of the current one, and
    // whether the master record came from the stream.
    struct Case {
        const char* what;
        QByteArray data;
        int pages, current;
        bool masterRead;
    };
    // The streams follow the growth of the format. Version 3 has one page and no index; version 4
    // adds the index and a list of pages; version 5 adds a flag byte, followed by web settings
    // only when it is 1; version 6 stores the master record without a flag and then the counter.
    // Reading an item too many or too few for the version would misread what comes next.
    const Case cases[] = {
        {"version 3, one page", stream([&](Archiver& s) { documentHead(s, 3); s.encodeRootObject(a); }), 1, 0, false},
        {"version 4 with an old List", stream([&](Archiver& s) {
             documentHead(s, 4);
             s.encodeValues("i", 2);
             s.encodeRootObject(makeRef<List>(QList<Ref<Object>>{a, b, c}));
         }), 3, 2, false},
        {"version 5 without web settings", stream([&](Archiver& s) {
             documentHead(s, 5);
             s.encodeValues("i", 0);
             s.encodeRootObject(makeRef<MutableArray>(QList<Ref<Object>>{a, b}));
             s.encodeValues("C", 0);
         }), 2, 0, false},
        {"version 5 with web settings", stream([&](Archiver& s) {
             documentHead(s, 5);
             s.encodeValues("i", 1);
             s.encodeRootObject(makeRef<MutableArray>(QList<Ref<Object>>{a, b}));
             s.encodeValues("C", 1);
             // One record for each page, in page order, followed by the master record as the
             // second object of the pair.
             s.encodeValues("@@", makeRef<List>(QList<Ref<Object>>{makeRef<PRecord>(makeRef<PageHtmlRecord>()),
                                                                    makeRef<PRecord>(makeRef<PageHtmlRecord>())}),
                            master);
         }), 2, 1, true},
        {"version 6 with a master record", stream([&](Archiver& s) {
             documentHead(s, 6);
             s.encodeValues("i", 0);
             s.encodeRootObject(makeRef<MutableArray>(QList<Ref<Object>>{b}));
             s.encodeValues("@", master);
             s.encodeValues("i", 1);
         }), 1, 0, true},
    };
    for (const Case& k : cases) {
        Ref<DocumentGravix> document = load(k.data);
        ASSERT_TRUE(document) << k.what;
        EXPECT_EQ(document->pageList().size(), k.pages) << k.what;
        EXPECT_EQ(document->currentPageIndex(), k.current) << k.what;
        EXPECT_EQ(document->view(), document->pageList()[k.current].get()) << k.what;
        EXPECT_TRUE(document->isHTML()) << k.what;
        const QString header = refCast<PageHtmlRecord>(document->pageHtmlManager()->masterRecord())->header();
        // Compared in both directions: a stream without a master record must also not end up with
        // this header.
        EXPECT_EQ(header == QStringLiteral("stored master"), k.masterRead) << k.what;
    }
    // Index 3 is the version 5 stream with web settings, so a case added before it would make this
    // look at another stream.
    Ref<DocumentGravix> withSettings = load(cases[3].data);
    for (const Ref<GraphicViewGravix>& page : withSettings->pageList())
        EXPECT_TRUE(refCast<PageHtmlRecord>(page->pageHtmlRecord())) << "version 5 gives every page its record";
}

TEST_F(DocumentFormatTest, CounterIsReadWhenStoredAndNeverLeftBelowAGraphic)
{
    // Other tests in the same process have already raised the counter, so the numbers below are
    // relative to it.
    const int base = Graphic::currentGraphicIdentifier();
    Ref<NumberedGraphic> numbered = makeRef<NumberedGraphic>();
    numbered->init();
    numbered->setNumber(base + 5000);
    // Builds a version 6 stream whose only graphic has the identifier base + 5000. The counter
    // argument is ignored when withCounter is false, and the stream then ends after the master
    // record.
    auto documentWith = [&](int counter, bool withCounter) {
        return stream([&](Archiver& s) {
            documentHead(s, 6);
            s.encodeValues("i", 0);
            s.encodeRootObject(makeRef<MutableArray>(QList<Ref<Object>>{page({numbered})}));
            // The cast gives the null an object type, so that it is written as an absent record.
            s.encodeValues("@", static_cast<const Object*>(nullptr));
            if (withCounter)
                s.encodeValues("i", counter);
        });
    };
    // The stored base + 1000 is below the graphic's base + 5000, so the graphic decides and the
    // counter becomes base + 5001. Without that, a later graphic could be given an identifier
    // already in use.
    ASSERT_TRUE(load(documentWith(base + 1000, true)));
    EXPECT_EQ(Graphic::currentGraphicIdentifier(), base + 5001) << "one more than the highest graphic";
    // Now the stored number is the higher one and is taken as it is.
    ASSERT_TRUE(load(documentWith(base + 9000, true)));
    EXPECT_EQ(Graphic::currentGraphicIdentifier(), base + 9000) << "a version-6 counter is read";
    // Both the stored 1 and the base + 5001 asked for by the graphic are below the present base +
    // 9000, so the counter stays.
    ASSERT_TRUE(load(documentWith(1, true)));
    EXPECT_EQ(Graphic::currentGraphicIdentifier(), base + 9000) << "reading never lowers the counter";
    EXPECT_TRUE(load(documentWith(0, false))) << "a version-6 stream without its seventh item still opens";
}

TEST_F(DocumentFormatTest, TheCounterRisesAboveGraphicsInsideGroups)
{
    const int base = Graphic::currentGraphicIdentifier();
    Ref<NumberedGraphic> numbered = makeRef<NumberedGraphic>();
    numbered->init();
    // The high number sits two groups deep and the stored counter is only base + 10. A search that
    // looked at the page's own graphics, or one level into groups, would miss it.
    numbered->setNumber(base + 7000);
    numbered->setBounds(NSMakeRect(0, 0, 10, 10));
    Ref<Group> inner = Graphic::make<Group>();
    inner->initList({numbered}, NSMakeRect(0, 0, 10, 10));
    Ref<Group> outer = Graphic::make<Group>();
    outer->initList({inner}, NSMakeRect(0, 0, 10, 10));
    ASSERT_TRUE(load(stream([&](Archiver& s) {
        documentHead(s, 6);
        s.encodeValues("i", 0);
        s.encodeRootObject(makeRef<MutableArray>(QList<Ref<Object>>{page({outer})}));
        s.encodeValues("@", static_cast<const Object*>(nullptr));
        s.encodeValues("i", base + 10);
    })));
    EXPECT_EQ(Graphic::currentGraphicIdentifier(), base + 7001) << "one more than the component of the nested group";
}

TEST_F(DocumentFormatTest, PrintInfoWithoutPaperSizeFollowsThePage)
{
    Ref<PrintInfo> noPaper = makeRef<PrintInfo>();
    // A setting other than the paper size, to show that filling in the size keeps the rest of the
    // stored settings.
    noPaper->setLeftMargin(36);
    for (bool wide : {true, false}) {
        // The page is 792 by 612 in the first pass and 612 by 792 in the second; the orientation
        // has to follow from which side is longer.
        const float w = wide ? 792 : 612, h = wide ? 612 : 792;
        Ref<DocumentGravix> document = load(stream([&](Archiver& s) {
            documentHead(s, 3, noPaper.get());
            s.encodeRootObject(page({}, w, h));
        }));
        ASSERT_TRUE(document);
        EXPECT_EQ(document->printInfo()->paperSize(), NSMakeSize(w, h));
        EXPECT_EQ(document->printInfo()->orientation(), wide ? PrintInfo::Landscape : PrintInfo::Portrait);
        EXPECT_FLOAT_EQ(document->printInfo()->leftMargin(), 36);
    }
    // The reverse case: documentHead() without settings of its own stores a paper size of 612 by
    // 792, and the wider page must not replace it.
    Ref<DocumentGravix> keeps = load(stream([&](Archiver& s) {
        documentHead(s, 3);
        s.encodeRootObject(page({}, 792, 612));
    }));
    EXPECT_EQ(keeps->printInfo()->paperSize(), NSMakeSize(612, 792)) << "a stored paper size stays";
}

TEST_F(DocumentFormatTest, AnUnreadablePrintInfoBecomesACopyOfTheSharedOne)
{
    Ref<DocumentGravix> document = load(stream([&](Archiver& s) {
        // A colour decodes well as an object but is of the wrong class, so this tests the check on
        // the class and not a broken stream.
        documentHead(s, 3, Color::red().get());
        s.encodeRootObject(page({rectangle(0, 0, 1, 1)}));
    }));
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->printInfo()->isEqual(PrintInfo::sharedPrintInfo().get()));
    // Equal but not the same object: with a shared one, changing the settings of this document
    // would change them for others.
    EXPECT_NE(document->printInfo().get(), PrintInfo::sharedPrintInfo().get());
}

// Print settings that do not decode are read past: the pages after them still read, and the document
// takes the shared settings.
TEST_F(DocumentFormatTest, ADamagedPrintInfoIsReadPastAndThePagesStillRead)
{
    // Writes a record that claims the PrintInfo class but contains whatever rows the case
    // supplies, so the damage lies inside the object while the stream around it stays well formed.
    auto printInfoWith = [](std::function<void(Archiver&)> rows) {
        return makeRef<ArchivedRows>(PrintInfo::staticClass(), std::move(rows));
    };
    auto dictionaryHolding = [](Ref<Object> key, Ref<Object> value) {
        return makeRef<MutableDictionary>(QList<Dictionary::Entry>{{key, value}});
    };
    // An object recorded under the Responder class, used as a value in the second case.
    const Ref<Object> unreadable = makeRef<ArchivedRows>(Responder::staticClass(), [](Archiver& c) { c.encodeValues("i", 7); });
    struct Case {
        const char* what;
        Ref<Object> printInfo;
    };
    const Case cases[] = {
        {"a key that is not a string", printInfoWith([&](Archiver& c) {
             c.encodeObject(dictionaryHolding(Number::numberWithInt(1), makeRef<String>(QStringLiteral("x"))));
         })},
        {"a value of a class that may not be read", printInfoWith([&](Archiver& c) {
             c.encodeObject(dictionaryHolding(makeRef<String>(QStringLiteral("NSPrinter")), unreadable));
         })},
        {"a number where the dictionary belongs", printInfoWith([](Archiver& c) { c.encodeValues("if", 3, 2.5f); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DocumentGravix> document = load(stream([&](Archiver& s) {
            documentHead(s, 6, c.printInfo.get());
            s.encodeValues("i", 1);
            // Only the second page has a graphic and it is the current one. Finding one graphic
            // there shows that the reader resumed at the right place after the damaged settings,
            // and read the index too.
            s.encodeRootObject(makeRef<MutableArray>(QList<Ref<Object>>{page({}), page({rectangle(1, 2, 3, 4)})}));
            s.encodeValues("@", static_cast<const Object*>(nullptr));
            s.encodeValues("i", 1);
        }));
        ASSERT_TRUE(document);
        ASSERT_EQ(document->pageList().size(), 2);
        EXPECT_EQ(document->currentPage()->glist().size(), 1);
        EXPECT_TRUE(document->printInfo()->isEqual(PrintInfo::sharedPrintInfo().get()));
    }
}

// A paper size no page can have is dropped where it is read, so the page size stands for it and it
// never reaches the shared settings that the next new document's page is made from.
TEST_F(DocumentFormatTest, AnUnusablePaperSizeGivesWayToThePageSize)
{
    // Not a number, negative, and far too large: the first two spoil the width and the last the
    // height, so both sides have to be checked.
    for (NSSize paper : {NSMakeSize(std::nanf(""), 500), NSMakeSize(-612, 792), NSMakeSize(612, 2e7f)}) {
        SCOPED_TRACE(paper.width);
        Ref<PrintInfo> info = PrintInfo::defaultPrintInfo();
        info->setPaperSize(paper);
        Ref<DocumentGravix> document = load(stream([&](Archiver& s) {
            documentHead(s, 3, info.get());
            // 400 by 300 differs from the Letter size, so the check below can tell the page's size
            // from a default one.
            s.encodeRootObject(page({}, 400, 300));
        }));
        ASSERT_TRUE(document);
        EXPECT_EQ(document->printInfo()->paperSize(), NSMakeSize(400, 300));

        // The bad size is put straight into the shared settings here, without passing through a
        // stream, and the page of a new document must still come out at 612 by 792.
        PrintInfo::setSharedPrintInfo(info);
        Ref<DocumentGravix> fresh = DocumentGravix::newDocument();
        ASSERT_TRUE(fresh && fresh->currentPage());
        EXPECT_EQ(fresh->currentPage()->bounds().size, NSMakeSize(612, 792)) << "a new page of Letter size";
        fresh->close();
        // Clears the shared settings, so that neither the next pass nor a later test starts from
        // the bad size.
        PrintInfo::setSharedPrintInfo(nullptr);
    }
}

TEST_F(DocumentFormatTest, DamagedStreamsAreReadFailures)
{
    const QByteArray good = saved(*twoPageDocument());
    // Everything but the index and the list elements is well formed, so a refusal can be put down
    // to these two.
    auto listDocument = [&](int index, QList<Ref<Object>> pages) {
        return stream([&](Archiver& s) {
            documentHead(s, 6);
            s.encodeValues("i", index);
            s.encodeRootObject(makeRef<MutableArray>(pages));
            s.encodeValues("@", static_cast<const Object*>(nullptr));
            s.encodeValues("i", 1);
        });
    };
    struct Case {
        const char* what;
        QByteArray data;
    };
    // With two pages the valid indexes are 0 and 1, so 2 is the first one past the end. The stream
    // that is one byte short is cut inside the counter: a version 6 stream may lack that item
    // altogether, as tested above, but may not stop in the middle of it.
    const Case cases[] = {
        {"empty", QByteArray("")},
        {"not an archive", QByteArray("%!PS-Adobe-3.0\n")},
        {"truncated", good.left(good.size() / 2)},
        {"one byte short", good.left(good.size() - 1)},
        {"current page past the end", listDocument(2, {page({}), page({})})},
        {"negative current page", listDocument(-1, {page({})})},
        {"no pages", listDocument(0, {})},
        {"a page list holding a colour", listDocument(0, {Color::red()})},
        {"version 3 without a page", stream([&](Archiver& s) { documentHead(s, 3); s.encodeRootObject(static_cast<const Object*>(nullptr)); })},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(load(c.data)) << c.what;

    // newFromStream tells the user, while the nine loads above did not: exactly one question is
    // expected in total, and only one answer is queued.
    alerts.presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(DocumentGravix::newFromStream(good.left(40)));
    ASSERT_EQ(alerts.presenter.questions().size(), 1u);
    EXPECT_EQ(alerts.presenter.questions()[0].title, QStringLiteral("Open"));
    EXPECT_EQ(alerts.presenter.questions()[0].message, QStringLiteral("Can't open file."));
}

TEST_F(DocumentFormatTest, AFailedReadLeavesTheDocumentAsItWas)
{
    Ref<DocumentGravix> document = twoPageDocument();
    // Kept as a pointer so that the last check shows the very same page object, not an equal one
    // read from the stream.
    GraphicViewGravix* current = document->currentPage();
    const QByteArray good = saved(*document);
    NSRect frame;
    // The cut is near the end, after the page list. Pages that were put into the document as they
    // were read would already have replaced the old ones by the time the failure is found.
    EXPECT_FALSE(document->loadDocument(good.left(good.size() - 8), &frame));
    EXPECT_EQ(document->pageList().size(), 2);
    EXPECT_EQ(document->currentPage(), current);
}

TEST_F(DocumentFormatTest, EarlierProductFilesMoveEveryGraphicByFifteen)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Old.gravix"));
    ASSERT_TRUE(writeFile(path, stream([&](Archiver& s) {
        // Version 2 marks the earlier product's stream. The rectangle at 10, 20 must arrive at 25,
        // 35 and the oval at 100, 100 at 115, 115, both with their sizes unchanged.
        documentHead(s, 2);
        s.encodeRootObject(page({rectangle(10, 20, 30, 40), oval(100, 100, 5, 5)}));
    })));
    // The second path gives the document its name and directory, so these differ from the file
    // that was read.
    Ref<DocumentGravix> document = DocumentGravix::newFromV1File(path, folder.filePath(QStringLiteral("Old")));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->currentPage()->glist()[0]->bounds(), NSMakeRect(25, 35, 30, 40));
    EXPECT_EQ(document->currentPage()->glist()[1]->bounds(), NSMakeRect(115, 115, 5, 5));
    EXPECT_EQ(document->name(), QStringLiteral("Old"));
    EXPECT_EQ(document->directory(), folder.path());
    EXPECT_FALSE(DocumentGravix::newFromV1File(folder.filePath(QStringLiteral("missing.gravix")), QStringLiteral("x")));
}

TEST_F(DocumentFormatTest, TheApplicationSeesGraphicsOnAnyPageAndWhetherThereIsAFile)
{
    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    // The only graphic is on page 0 while page 1 is current. Filling in pages this way also must
    // not count as an edit, as checked below.
    document->setPageList({page({rectangle(0, 0, 5, 5)}), page({})}, 1);
    const ApplicationDocument& asked = *document;
    EXPECT_TRUE(asked.anyPageHasGraphics()) << "the graphic is on a page that is not shown";
    EXPECT_FALSE(asked.hasFile());
    EXPECT_FALSE(asked.isEdited());
    Ref<DocumentGravix> read = load(saved(*document));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->currentPageIndex(), 1);
}

TEST(ListConversionTest, OldListsAndArraysGiveTheSameElementsInOrder)
{
    Ref<Object> one = makeRef<String>(QStringLiteral("1")), two = makeRef<String>(QStringLiteral("2"));
    const QList<Ref<Object>> elements{one, two};
    for (const Ref<Object>& list : {Ref<Object>(makeRef<List>(elements)), Ref<Object>(makeRef<MutableArray>(elements))})
        EXPECT_EQ(initFromList(list)->objects(), elements);
    // An object that is not a list and a null reference both give an empty array, so a caller can
    // use the result without testing it first.
    EXPECT_EQ(initFromList(Ref<Object>(one))->count(), 0);
    EXPECT_EQ(initFromList(Ref<Object>())->count(), 0);
}

}

namespace {

// Reading a document makes no page caches: only a page that is shown gets one, so that a small file of
// many large pages opens without taking memory for each of them.
TEST(DocumentCaches, OnlyTheShownPageOfAnOpenedDocumentHasACache)
{
    DocumentTestSettings settings;
    ScriptedAlerts alerts;
    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    QList<Ref<GraphicViewGravix>> pages;
    // Eight pages of 2000 by 2000, large enough that a cache for each would matter.
    for (int i = 0; i < 8; ++i)
        pages.append(doctest::page({doctest::rectangle(10, 10, 20, 20)}, 2000, 2000));
    document->setPageList(pages, 0);
    Archiver archiver;
    ASSERT_TRUE(document->coreSave(archiver));

    Ref<DocumentGravix> opened = DocumentGravix::newFromStream(archiver.archiverData());
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->pageList().size(), 8);
    int cached = 0;
    for (const Ref<GraphicViewGravix>& page : opened->pageList())
        cached += !page->cacheImage().isNull();
    // None is also accepted: the shown page need not have its cache yet, but no second page may
    // have one.
    EXPECT_LE(cached, 1);
    opened->close();
}

}
