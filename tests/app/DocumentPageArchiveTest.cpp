/*
 * Checks that a page comes back unchanged from an archive and that rows written by hand in older
 * layouts are still read. Tests of the present layout archive a real page, read it through
 * readPage and compare fields, or compare the bytes of a second archive. Tests of older layouts
 * use oldPageData, which sets an older class version while a callback writes the rows. Nothing in
 * a row names its fields, so callback and reader must agree on the order, types and number of
 * values for that version.
 */
#include "canvas/page/ZoomRange.h"
#include "graphics/SwapBits.h"
#include "graphics/text/TextGraphic.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/List.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DocumentTestSupport.h"
#include "web/PageHtmlRecord.h"
#include "canvas/page/PageParts.h"

namespace {

using namespace doctest;

// Graphics of an older kind that a page replaces when it reads them: one by a rectangle, one by nothing.
class ReplacedByRectangle : public Graphic {
    QUILLO_CLASS(ReplacedByRectangle)
public:
    Ref<Graphic> replaceWithImage() override
    {
        // The new rectangle takes over the bounds, so the replacement test can recognise it by
        // class and by place.
        Ref<Graphic> image = makeRef<Rectangle>();
        image->setBounds(bounds());
        return image;
    }
};
class ReplacedByNothing : public Graphic {
    QUILLO_CLASS(ReplacedByNothing)
public:
    // A null answer makes the reading page leave the graphic out of its list, so later graphics
    // move up by one.
    Ref<Graphic> replaceWithImage() override { return nullptr; }
};
QUILLO_DEFINE_CLASS(ReplacedByRectangle, Graphic)
QUILLO_ARCHIVABLE(ReplacedByRectangle, 0)
QUILLO_DEFINE_CLASS(ReplacedByNothing, Graphic)
QUILLO_ARCHIVABLE(ReplacedByNothing, 0)

const Object* const none = nullptr;

Ref<MutableArray> arrayOf(std::initializer_list<Ref<Object>> objects)
{
    // Empty braces give an array without elements, which is a different row from the null object
    // that none writes.
    return makeRef<MutableArray>(QList<Ref<Object>>(objects));
}

// The rows of a current page without colour, guides, layers or title.
struct CurrentRows {
    // The tests fill this struct by position: {2.0f, graphics, 1, 0, 1, 3} is zoom 2, grid shown,
    // display not disabled, too big to cache, units 3.
    float zoom;
    Ref<MutableArray> graphics;
    std::uint8_t showGrid, displayDisabled, tooBigToCache;
    unsigned units;
};

void currentRows(Archiver& coder, const CurrentRows& r)
{
    coder.encodeValues("ff@", r.zoom, 12.0f, r.graphics);
    coder.encodeValues("CCCCCCC", 0, 0, 0, r.showGrid, 0, 1, 1);
    coder.encodeObject(Color::white());
    coder.encodeValues("@", arrayOf({}));
    // The second flag tells whether a layer list row follows. It is 0 here, so the edit view row
    // comes next.
    coder.encodeValues("CC", 0, 0);
    coder.encodeObject(none);
    coder.encodeValues("@@", none, none);
    // The fifth value is 0, so no background colour row follows; the version 350 rows further down
    // set it to 1 and write one.
    coder.encodeValues("CCIICCCI", 0, 0, 0u, 0u, 0, r.displayDisabled, r.tooBigToCache, r.units);
    coder.encodeValues("@", none);
}

Ref<GraphicViewGravix> readPage(const QByteArray& data)
{
    Ref<GraphicViewGravix> page = refCast<GraphicViewGravix>(Unarchiver::unarchiveObjectWithData(data));
    // EXPECT is used because an ASSERT cannot leave a function that returns a value. A failed cast
    // is recorded here but does not end the calling test, which needs its own ASSERT.
    EXPECT_TRUE(page);
    return page;
}

class PageArchiveTest : public ::testing::Test {
protected:
    // Declared before first, and so built before it: the settings exist when the first page is
    // made.
    DocumentTestSettings settings;
    // A first page sets the page class's version, before any test stores an older one.
    Ref<GraphicViewGravix> first = page({});

    // Archives a page made of the given rows while GraphicView carries an older version. The
    // version object is a local that lives through the archiving and is gone before the caller
    // reads the data.
    QByteArray oldPageData(int version, std::function<void(Archiver&)> rows)
    {
        ClassVersionForTest older(GraphicView::staticClass(), version);
        return Archiver::archivedDataWithRootObject(oldPage(std::move(rows)).get());
    }
};

// Gives a value to each group of the page, compares them after reading, and then archives the page
// read. The byte comparison at the end also catches a field that no single check names.
TEST_F(PageArchiveTest, CurrentPageKeepsItsFieldsAndWritesTheSameBytesAgain)
{
    Ref<Graphic> front = rectangle(10, 10, 50, 50), back = oval(100, 100, 40, 20);
    // With one graphic deselected the two lists differ: both graphics must return in glist, and
    // front alone in slist.
    back->deselect();
    Ref<GraphicViewGravix> page = doctest::page({front, back});
    page->setGridSpacing(12);
    page->setGridColor(Color::calibratedRGB(0, 0, 1));
    page->state().flags.showGrid = true;
    page->state().flags.gridDisabled = false;
    Ref<Layer> layer = makeRef<Layer>(3, QStringLiteral("Notes"));
    page->parts().layers.setLayerList({layer});
    page->state().nextLayerNumber = 3;
    page->setGuideList({makeRef<Guide>(50, 612, false)});
    page->setBgColor(Color::calibratedWhite(0.9f));
    page->setUnits(GraphicViewVorlanDesign::Centimetres);
    page->setPageTitle(QStringLiteral("Cover"));
    page->setPageHtmlRecord(makeRef<PageHtmlRecord>());

    const QByteArray data = Archiver::archivedDataWithRootObject(page.get());
    Ref<GraphicViewGravix> read = readPage(data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frame(), page->frame());
    EXPECT_FLOAT_EQ(read->zoom(), 1);
    EXPECT_FLOAT_EQ(read->gridSpacing(), 12);
    EXPECT_TRUE(read->gridColor()->isEqual(Color::calibratedRGB(0, 0, 1).get()));
    EXPECT_TRUE(read->state().flags.showGrid);
    EXPECT_FALSE(read->state().flags.gridDisabled);
    ASSERT_EQ(read->glist().size(), 2);
    EXPECT_TRUE(read->glist()[0]->isKindOf<Rectangle>());
    EXPECT_TRUE(read->glist()[1]->isKindOf<Circle>());
    EXPECT_EQ(read->glist()[1]->identifier(), back->identifier());
    ASSERT_EQ(read->slist().size(), 1);
    // The pointers are compared because the selection must share the graphic with the page's list;
    // an equal copy would not do.
    EXPECT_EQ(read->slist()[0].get(), read->glist()[0].get());
    ASSERT_TRUE(read->state().flags.hasLayers);
    ASSERT_EQ(read->layerList().size(), 1);
    EXPECT_TRUE(read->layerList()[0]->isEqual(layer.get()));
    EXPECT_EQ(read->state().nextLayerNumber, 3);
    ASSERT_EQ(read->guideList().size(), 1);
    EXPECT_TRUE(read->hasGuides());
    EXPECT_TRUE(read->bgColor()->isEqual(Color::calibratedWhite(0.9f).get()));
    EXPECT_EQ(read->units(), GraphicViewVorlanDesign::Centimetres);
    EXPECT_EQ(read->pageTitle(), QStringLiteral("Cover"));
    EXPECT_TRUE(refCast<PageHtmlRecord>(read->pageHtmlRecord()));
    EXPECT_EQ(Archiver::archivedDataWithRootObject(read.get()), data);
}

// Files of the earlier platform name its view classes in a page's class chain; ours do the same.
TEST_F(PageArchiveTest, APageWithTextAndItsLinksWritesTheSameBytesAgain)
{
    appTestApplication();
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    // In RTF \'e9 is the letter é and \par ends the paragraph, so the text reads "See café page"
    // and a newline. "See " fills positions 0 to 3, which puts the start of the link below, 4, on
    // the c.
    text->initFromData("{\\rtf1\\ansi{\\fonttbl\\f0\\fnil Times-Roman;}\\f0\\fs28 See caf\\'e9 page\\par}", nullptr);
    text->setFramed(true);
    const QList<Ref<HTMLRecord>> links = {makeRef<TextLinkRecord>(QString(), QString(), 4, 4, true, 2, QString(), QStringLiteral("top"))};
    text->setHtmlRecord(makeRef<HTMLRecord>());
    text->htmlRecord()->setChapterList(&links);
    Ref<GraphicViewGravix> page = doctest::page({text, rectangle(10, 10, 20, 20)});

    const QByteArray data = Archiver::archivedDataWithRootObject(page.get());
    Ref<GraphicViewGravix> read = readPage(data);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->glist().size(), 2);
    Ref<TextGraphic> readText = refCast<TextGraphic>(read->glist()[0]);
    ASSERT_TRUE(readText);
    EXPECT_EQ(readText->stringValue(), QStringLiteral("See caf\u00e9 page\n"));
    EXPECT_EQ(readText->bounds(), text->bounds());
    ASSERT_TRUE(readText->htmlRecord() && readText->htmlRecord()->chapterList());
    EXPECT_EQ(readText->htmlRecord()->chapterList()->at(0)->start(), 4);
    EXPECT_EQ(Archiver::archivedDataWithRootObject(read.get()), data);
}

// Once the root is decoded, the coder can be asked for the versions of the classes the archive
// named. An absent class answers a negative number, so View, the code's own class name, must not
// occur.
TEST_F(PageArchiveTest, APageNamesThePlatformViewClassesAboveItsOwn)
{
    Unarchiver coder(Archiver::archivedDataWithRootObject(page({rectangle(0, 0, 5, 5)}).get()));
    ASSERT_TRUE(refCast<GraphicViewGravix>(coder.decodeObject()));
    EXPECT_GE(coder.versionForClassName(QStringLiteral("NSView")), 0);
    EXPECT_GE(coder.versionForClassName(QStringLiteral("NSResponder")), 0);
    EXPECT_LT(coder.versionForClassName(QStringLiteral("View")), 0);
}

TEST_F(PageArchiveTest, PageWritesItsGroupsInOrderWithoutColourGuidesOrLayersWhenItHasNone)
{
    Ref<Graphic> graphic = rectangle(1, 2, 3, 4);
    Ref<GraphicViewGravix> page = doctest::page({graphic});
    // The flag is set although there is no guide. The rows expected are those of a page without
    // guides, and the page read reports none.
    page->setHasGuides(true);
    const QByteArray written = Archiver::archivedDataWithRootObject(page.get());
    const QByteArray expected = ArchivedRows::archive(GraphicViewGravix::staticClass(), [&](Archiver& coder) {
        viewPart(coder);
        // The row takes the page's own graphic: a second rectangle with the same bounds could
        // carry another identifier and so give other bytes.
        coder.encodeValues("ff@", 1.0f, 10.0f, arrayOf({graphic}));
        coder.encodeValues("CCCCCCC", 0, 0, 0, 0, 0, 1, 1);
        coder.encodeObject(page->gridColor());
        coder.encodeValues("@", arrayOf({}));
        coder.encodeValues("CC", 0, 0);
        coder.encodeObject(none);
        coder.encodeValues("@@", none, none);
        coder.encodeValues("CCIICCCI", 0, 0, 0u, 0u, 0, 0, 0, 0u);
        coder.encodeValues("@", none);
    });
    EXPECT_EQ(written, expected);
    Ref<GraphicViewGravix> read = readPage(written);
    EXPECT_FALSE(read->state().flags.hasLayers);
    EXPECT_TRUE(read->state().layerList.isEmpty());
    EXPECT_EQ(read->state().nextLayerNumber, 0);
    EXPECT_FALSE(read->hasGuides());
    // No background colour was stored, and the reader answers white for it.
    EXPECT_TRUE(read->bgColor()->isEqual(Color::white().get()));
}

// The page read from version 420 rows is archived again at its normal version and must give equal
// bytes, which ties currentRows to the page's own writer.
TEST_F(PageArchiveTest, ZoomOfAStoredPageIsKept)
{
    Ref<Graphic> graphic = rectangle(5, 5, 10, 10);
    const QByteArray data = oldPageData(420, [&](Archiver& coder) {
        currentRows(coder, {2.0f, arrayOf({graphic}), 1, 0, 1, 3});
    });
    Ref<GraphicViewGravix> read = readPage(data);
    EXPECT_FLOAT_EQ(read->zoom(), 2);
    EXPECT_TRUE(read->tooBigToCache());
    EXPECT_EQ(read->units(), 3);
    EXPECT_EQ(Archiver::archivedDataWithRootObject(read.get()), data);
}

// A stored zoom outside the zoom range is held to it, the frame following; a stored "display disabled"
// no longer blanks the page for good.
TEST_F(PageArchiveTest, StoredZoomIsClampedAndDisabledDisplayIsNotKept)
{
    // A zoom below the range goes to its minimum and one above it to its maximum. NaN compares
    // with neither bound and has to become 1, while 2 is in range and stays.
    const struct {
        float stored, read;
    } cases[] = {{1e-6f, ZoomRange::Minimum}, {1000, ZoomRange::Maximum}, {std::nanf(""), 1}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Ref<GraphicViewGravix> read = readPage(oldPageData(420, [&](Archiver& coder) {
            currentRows(coder, {c.stored, arrayOf({}), 0, 1, 0, 0});
        }));
        ASSERT_TRUE(read);
        EXPECT_FLOAT_EQ(read->zoom(), c.read);
        EXPECT_FALSE(read->displayDisabled());
        EXPECT_EQ(read->bounds().size, NSMakeSize(612, 792));
        // The frame is checked where the zoom was held to the range, as page size times zoom,
        // rounded. NaN needs its own test because it is unequal to everything, also to the 1 it is
        // read as.
        if (c.stored != c.read && !std::isnan(c.stored)) {
            EXPECT_EQ(read->frame().size, NSMakeSize(std::rint(612 * c.read), std::rint(792 * c.read)));
        }
    }
}

// What the writer writes the reader takes: a page wider than the view limit divided by the zoom, saved
// at the highest zoom, opens again.
TEST_F(PageArchiveTest, ALargePageSavedAtTheHighestZoomReadsBack)
{
    Ref<GraphicViewGravix> large = page({rectangle(10, 10, 50, 50)}, 20000, 300);
    large->setZoom(ZoomRange::Maximum);
    // Makes sure the page really is at the highest zoom before archiving; otherwise the test would
    // prove nothing.
    ASSERT_FLOAT_EQ(large->zoom(), ZoomRange::Maximum);
    Ref<GraphicViewGravix> read = readPage(Archiver::archivedDataWithRootObject(large.get()));
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->zoom(), ZoomRange::Maximum);
    EXPECT_EQ(read->bounds().size, NSMakeSize(20000, 300));
}

// Row 7 holds the edit view: the earlier product stored a plain view there, which is read and dropped;
// the page itself there would be a cycle, and is damage.
TEST_F(PageArchiveTest, EditViewRowTakesAPlainViewAndRefusesThePageItself)
{
    // Builds version 350 rows with a gap that the caller fills with the edit view row. The inner
    // function copies editView, because it is called after this one has returned.
    auto rows = [](std::function<void(Archiver&)> editView) {
        return [editView](Archiver& c) {
            c.encodeValues("ff@", 1.0f, 6.0f, arrayOf({rectangle(0, 0, 1, 1)}));
            c.encodeValues("CCCCCCC", 0, 0, 0, 0, 0, 0, 1);
            c.encodeValues("cff", 0, 0.6f, 1.0f);
            c.encodeValues("@", arrayOf({}));
            c.encodeValues("CC", 0, 0);
            editView(c);
            c.encodeValues("CCIICCCI", 0, 0, 0u, 0u, 0, 0, 0, 0u);
        };
    };
    const Ref<Object> plainView = makeRef<ArchivedRows>(View::staticClass(), [](Archiver& c) { viewPart(c, 612, 792); });
    Ref<GraphicViewGravix> read = readPage(oldPageData(350, rows([&](Archiver& c) { c.encodeObject(plainView); })));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->glist().size(), 1);
    ASSERT_TRUE(read->editView());
    EXPECT_NE(read->editView()->isa(), &View::staticClass()) << "the page keeps an edit view of its own";

    // The row refers to this variable and not to its value, so it can be set after the page exists
    // and before the archiver runs the rows. A copy taken here would write null and there would be
    // no cycle.
    const Object* self = nullptr;
    Ref<Object> selfHolding = oldPage(rows([&](Archiver& c) { c.encodeObject(self); }));
    self = selfHolding.get();
    QByteArray data;
    {
        // The steps of oldPageData are repeated because that function makes a page of its own, and
        // self must point to the page being archived.
        ClassVersionForTest older(GraphicView::staticClass(), 350);
        data = Archiver::archivedDataWithRootObject(selfHolding.get());
    }
    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(data), Exception);
}

TEST_F(PageArchiveTest, VersionsFrom400HaveTitlesFrom410AndSettingsRecordsFrom411)
{
    // 405 has neither extra row, 410 adds the title row and 411 the settings record too. A row
    // written for too low a version would be taken for the one after it.
    for (int version : {405, 410, 411}) {
        Ref<PageHtmlRecord> record = makeRef<PageHtmlRecord>();
        const QByteArray data = oldPageData(version, [&](Archiver& coder) {
            coder.encodeValues("ff@", 1.5f, 8.0f, arrayOf({rectangle(0, 0, 5, 5)}));
            coder.encodeValues("CCCCCCC", 0, 0, 0, 0, 0, 0, 1);
            coder.encodeObject(Color::black());
            coder.encodeValues("@", arrayOf({}));
            coder.encodeValues("CC", 0, 0);
            coder.encodeObject(none);
            if (version >= 410)
                coder.encodeValues("@@", makeRef<String>(QStringLiteral("T")), none);
            coder.encodeValues("CCIICCCI", 0, 0, 0u, 0u, 0, 0, 0, 0u);
            if (version >= 411)
                coder.encodeValues("@", record);
        });
        Ref<GraphicViewGravix> read = readPage(data);
        ASSERT_TRUE(read) << version;
        EXPECT_FLOAT_EQ(read->zoom(), 1.5f);
        EXPECT_EQ(read->pageTitle().isNull(), version < 410) << version;
        EXPECT_FALSE(read->state().ivarDictionary) << version;
        EXPECT_EQ(bool(read->pageHtmlRecord()), version >= 411) << version;
    }
}

TEST_F(PageArchiveTest, OlderLayoutsReadTheirFlagWordsZoomAndColours)
{
    // Pages below 300 store their flags in reversed bit order: grid spacing 12, grid shown, the
    // drawing part present.
    const std::uint16_t oldFlags = VDSwapShortBitFields(std::uint16_t((12 << 3) | (1 << 11) | (1 << 14)));
    // The drawing part's word, reversed too: a background colour, units 1.
    const std::uint16_t oldDrawingFlags = VDSwapShortBitFields(std::uint16_t((1 << 10) | (1 << 13)));
    // Layouts up to 350 hold a colour as plain numbers in the row, here gray 0.75 for example,
    // where the rows from 405 hold a colour object.
    auto nxGray = [](Archiver& coder, float gray) { coder.encodeValues("cff", 0, gray, 1.0f); };
    struct Case {
        int version;
        std::function<void(Archiver&)> rows;
        float zoom, spacing, gridGray;
        int graphics;
        bool showGrid;
        float background;
    };
    const Case cases[] = {
        {0, [&](Archiver& c) {
             // One row is the whole layout. The flag word is written without the reversal and has
             // no spacing bits, and a spacing of 10 and zoom of 1 are expected.
             c.encodeValues("@sf", makeRef<List>(QList<Ref<Object>>{rectangle(0, 0, 1, 1)}), std::uint16_t(1 << 11), 0.5f);
         }, 1, 10, 0.5f, 1, true, 1},
        {2, [&](Archiver& c) {
             c.encodeValues("@sf", arrayOf({rectangle(0, 0, 1, 1), rectangle(2, 2, 1, 1)}), std::uint16_t(0), 0.25f);
             c.encodeObject(none);
         }, 1, 10, 0.25f, 2, false, 1},
        {5, [&](Archiver& c) {
             // Version 5 begins with a row for the zoom. The rows of version 250 have none, and
             // that page must read as zoom 1.
             c.encodeValues("f", 3.0f);
             // Before the reversal the word is 12 << 3 = 96 for the spacing, plus 2048 for the
             // grid and 16384 for the drawing part, together 18528.
             c.encodeValues("@s", arrayOf({rectangle(0, 0, 1, 1)}), oldFlags);
             nxGray(c, 0.75f);
             c.encodeValues("@i", arrayOf({}), 0);
             c.encodeObject(none);
             // The background bit in this word announces the colour row that follows it.
             c.encodeValues("s", oldDrawingFlags);
             nxGray(c, 0.1f);
         }, 3, 12, 0.75f, 1, true, 0.1f},
        {250, [&](Archiver& c) {
             c.encodeValues("@s", arrayOf({rectangle(0, 0, 1, 1)}), oldFlags);
             nxGray(c, 0.75f);
             c.encodeValues("@i", makeRef<List>(), 0);
             c.encodeObject(none);
             c.encodeValues("s", oldDrawingFlags);
             nxGray(c, 0.2f);
         }, 1, 12, 0.75f, 1, true, 0.2f},
        {350, [&](Archiver& c) {
             // Zoom and spacing are floats of their own from here on, and the flags are single
             // characters instead of bits in a word.
             c.encodeValues("ff@", 0.5f, 6.0f, makeRef<List>(QList<Ref<Object>>{rectangle(0, 0, 1, 1)}));
             c.encodeValues("CCCCCCC", 0, 0, 0, 1, 0, 0, 1);
             nxGray(c, 0.6f);
             c.encodeValues("@", arrayOf({}));
             // The second flag is 1, so the layer list must follow at once.
             c.encodeValues("CC", 0, 1);
             c.encodeValues("@", makeRef<List>(QList<Ref<Object>>{makeRef<Layer>(1, QStringLiteral("L"))}));
             c.encodeObject(none);
             // The third value is the next layer number, 1, the fifth announces the background
             // colour row below, and the last is the units, 2.
             c.encodeValues("CCIICCCI", 0, 0, 1u, 0u, 1, 0, 0, 2u);
             nxGray(c, 0.3f);
         }, 0.5f, 6, 0.6f, 1, true, 0.3f},
    };
    for (const Case& c : cases) {
        Ref<GraphicViewGravix> read = readPage(oldPageData(c.version, c.rows));
        ASSERT_TRUE(read) << c.version;
        EXPECT_FLOAT_EQ(read->zoom(), c.zoom) << c.version;
        EXPECT_FLOAT_EQ(read->gridSpacing(), c.spacing) << c.version;
        EXPECT_TRUE(read->gridColor()->isEqual(Color::calibratedWhite(c.gridGray, 1).get())) << c.version;
        EXPECT_EQ(read->glist().size(), c.graphics) << c.version;
        EXPECT_EQ(read->state().flags.showGrid, c.showGrid) << c.version;
        EXPECT_TRUE(read->bgColor()->isEqual(Color::calibratedWhite(c.background, 1).get())) << c.version;
    }
    // Reads the version 350 case again for the fields that have no column in the table. The index
    // 4 is its place there, so a case put in before it shifts the number.
    Ref<GraphicViewGravix> withLayers = readPage(oldPageData(350, cases[4].rows));
    EXPECT_EQ(withLayers->layerList().size(), 1);
    EXPECT_EQ(withLayers->state().nextLayerNumber, 1);
    EXPECT_EQ(withLayers->units(), 2);
}

TEST_F(PageArchiveTest, OlderGraphicsAreReplacedInPlaceOrRemoved)
{
    Ref<Graphic> kept = rectangle(0, 0, 5, 5);
    Ref<Graphic> replaced = makeRef<ReplacedByRectangle>();
    replaced->setBounds(NSMakeRect(40, 40, 10, 10));
    Ref<Graphic> dropped = makeRef<ReplacedByNothing>();
    Ref<GraphicViewGravix> page = doctest::page({kept, replaced, dropped, rectangle(9, 9, 1, 1)});
    // Four graphics go in and three come out: the second is replaced at index 1, the third
    // vanishes, and the last moves from index 3 to 2.
    Ref<GraphicViewGravix> read = readPage(Archiver::archivedDataWithRootObject(page.get()));
    ASSERT_EQ(read->glist().size(), 3);
    // Asks for the exact class, so that a graphic of some class derived from Rectangle would not
    // pass.
    EXPECT_TRUE(read->glist()[1]->isMemberOfClass(&Rectangle::staticClass()));
    EXPECT_EQ(read->glist()[1]->bounds(), NSMakeRect(40, 40, 10, 10));
    EXPECT_EQ(read->glist()[2]->bounds(), NSMakeRect(9, 9, 1, 1));
}

TEST_F(PageArchiveTest, ADamagedPageRaisesTheArchiveException)
{
    struct Case {
        const char* what;
        std::function<void(Archiver&)> rows;
    };
    // Each case follows the version 420 rows up to its damage, and reading it must raise the
    // exception instead of giving a partial page.
    const Case cases[] = {
        {"a graphic list holding a colour", [](Archiver& c) { c.encodeValues("ff@", 1.0f, 10.0f, arrayOf({Color::red()})); }},
        {"a layer list holding a string", [](Archiver& c) {
             c.encodeValues("ff@", 1.0f, 10.0f, arrayOf({}));
             c.encodeValues("CCCCCCC", 0, 0, 0, 0, 0, 0, 0);
             c.encodeObject(Color::white());
             c.encodeValues("@", arrayOf({}));
             // The flag promises a layer list, so the string in the next row is met where a layer
             // is expected.
             c.encodeValues("CC", 0, 1);
             c.encodeValues("@", arrayOf({makeRef<String>(QStringLiteral("x"))}));
         }},
        {"a page that stops early", [](Archiver& c) { c.encodeValues("ff", 1.0f, 10.0f); }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(oldPageData(420, c.rows)), Exception) << c.what;
}

}
