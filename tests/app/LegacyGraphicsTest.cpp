/*
 * Runs legacy graphics through an archive and back and checks what the page then holds. Stored
 * PostScript comes back as an image when a page or a graphic list is read, while an archived path
 * keeps its components and moves them together at the point they share. Two local types supply the
 * old data: one writes PostScript rows under its base's class, the other is an archivable segment
 * with knob codes of its own. The last test works with files on disk, opening one record twice
 * onto the same document and then damaged ones that must leave the page as it was.
 */
#include "AppTestSupport.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "effects/text/GXGraphic.h"
#include "graphics/groups/Group.h"
#include "graphics/pictures/Image.h"
#include "graphics/pictures/PSGraphic.h"
#include "graphics/shapes/Path.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/shapes/Scribble.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/app/DocumentTestSupport.h"
#include "tests/support/GXImageRecord.h"
#include "platform/foundation/Archivable.h"
#include <QFile>
#include <cmath>

namespace {

// A stored PostScript graphic as old documents hold it: written with the rows its reader takes.
class StoredPostScript : public PSGraphic {
public:
    // Answers with the base's class, so that the archive can name PSGraphic; this test type is not
    // registered as archivable itself.
    const Class* isa() const override { return &PSGraphic::staticClass(); }
    void encodeWithCoder(Archiver& coder) const override
    {
        // Calls Graphic's encoder directly and passes over PSGraphic's, so the rows after the
        // common ones are those written here.
        Graphic::encodeWithCoder(coder);
        // The last value is the byte count, taken from the same data that is written next, so
        // count and bytes agree.
        coder.encodeValues("ffffi", 0.0f, 0.0f, 1.0f, 1.0f, int(newData().size()));
        coder.encodeBytes(newData());
    }
};

// A component of a legacy path as the path graphics answer: a segment between its first and last point,
// which its own knob codes name.
class TestPathSegment : public Graphic, public PathEndPoints {
    QUILLO_CLASS(TestPathSegment)
public:
    // Neither code is 0, because checkIfKnobHit answers 0 when no end is near.
    static constexpr int FirstKnob = 101, LastKnob = 102;

    void setEnds(NSPoint from, NSPoint to)
    {
        first = from;
        last = to;
    }
    NSPoint firstPoint() const override { return first; }
    NSPoint lastPoint() const override { return last; }
    void setFirstPoint(NSPoint p) override { first = p; }
    void setLastPoint(NSPoint p) override { last = p; }
    bool isFirstPoint(int code) const override { return code == FirstKnob; }
    bool isLastPoint(int code) const override { return code == LastKnob; }
    // Accepts points up to and including 3 units away on each axis, and the first end wins when
    // both are near. With first at (50, 50), the point (51, 49) is 1 away on both axes and gives
    // FirstKnob.
    int checkIfKnobHit(NSPoint p) override
    {
        auto near = [p](NSPoint q) { return std::fabs(p.x - q.x) <= 3 && std::fabs(p.y - q.y) <= 3; };
        return near(first) ? FirstKnob : near(last) ? LastKnob : 0;
    }
    // Moves only the end the code names; another code changes nothing. The code is returned as it
    // came, and the bounds are not updated here.
    int moveCorner(int code, NSPoint p, bool) override
    {
        if (code == FirstKnob)
            first = p;
        else if (code == LastKnob)
            last = p;
        return code;
    }
    void moveBy(const NSPoint* d) override
    {
        // The base call does not know the two ends, which are fields of this class, so they are
        // shifted separately by the same offset.
        Graphic::moveBy(d);
        first = NSMakePoint(first.x + d->x, first.y + d->y);
        last = NSMakePoint(last.x + d->x, last.y + d->y);
    }
    void encodeWithCoder(Archiver& coder) const override
    {
        // Row order is shared with initWithCoder: the base's rows, then first.x, first.y, last.x
        // and last.y. A change on one side needs the same change on the other.
        Graphic::encodeWithCoder(coder);
        coder.encodeValues("ffff", first.x, first.y, last.x, last.y);
    }
    void initWithCoder(Unarchiver& coder) override
    {
        Graphic::initWithCoder(coder);
        coder.decodeValues("ffff", &first.x, &first.y, &last.x, &last.y);
    }

    NSPoint first, last;
};
QUILLO_DEFINE_CLASS(TestPathSegment, Graphic)
QUILLO_ARCHIVABLE(TestPathSegment, 0)

Ref<TestPathSegment> segment(NSPoint from, NSPoint to)
{
    Ref<TestPathSegment> g = Graphic::make<TestPathSegment>();
    g->setEnds(from, to);
    // setEnds stores only the points, so the bounds are derived from the same two points here to
    // agree with them.
    g->setBounds(Scribble::rectFromBBox(from.x, from.y, to.x, to.y));
    return g;
}

// The box is 40 by 30, while some tests place it at 80 by 60, so their bounds checks tell the
// placed size from the picture's own size.
const QByteArray SquareEPS = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n0 setgray 0 0 40 30 rectfill\n";

class LegacyGraphics : public DocumentsAppTest {
protected:
    // The local QFile closes as the function returns, so the bytes are on disk before the caller
    // opens the path. A failed open is recorded as a test failure but does not stop the caller.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    // Gives null both for a null object and for an object of another type, so callers assert on
    // the result.
    static DocumentGravix* asDocument(const Ref<Object>& object) { return dynamic_cast<DocumentGravix*>(object.get()); }
};

// A page holding stored PostScript reads back with an image graphic in its place: same bounds,
// selection and lock.
TEST_F(LegacyGraphics, StoredPostScriptBecomesAnImageInItsPlaceAsThePageIsRead)
{
    Ref<StoredPostScript> stored = makeRef<StoredPostScript>();
    stored->init();
    stored->setNewData(SquareEPS);
    stored->setBounds(NSMakeRect(40, 50, 80, 60));
    // Both states are set before writing, since the image that replaces this graphic has to show
    // them after reading.
    stored->deselect();
    stored->lockGraphic();
    // The rectangles on either side make index 1 of 3 prove that the replacement keeps its place
    // in the order.
    Ref<GraphicViewGravix> page = doctest::page({doctest::rectangle(0, 0, 5, 5), stored, doctest::rectangle(9, 9, 1, 1)});

    Ref<GraphicViewGravix> read = refCast<GraphicViewGravix>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(page.get())));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->glist().size(), 3);
    Ref<Image> image = refCast<Image>(read->glist()[1]);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->image()) << "the PostScript is the image's picture";
    EXPECT_EQ(image->bounds(), NSMakeRect(40, 50, 80, 60));
    EXPECT_FALSE(image->isSelected());
    EXPECT_TRUE(image->isLocked());
}

// Stored PostScript pasted from a graphic list, alone or inside a group, lands as an image: the page
// that takes it in then saves a document that opens again.
TEST_F(LegacyGraphics, StoredPostScriptInAGraphicListIsPastedAsAnImage)
{
    auto stored = [](float x) {
        Ref<StoredPostScript> g = makeRef<StoredPostScript>();
        g->init();
        g->setNewData(SquareEPS);
        g->setBounds(NSMakeRect(x, 50, 40, 30));
        return g;
    };
    Ref<Group> group = Graphic::make<Group>();
    // The group's bounds equal those of its one member, which starts at x 100.
    group->initList({stored(100)}, NSMakeRect(100, 50, 40, 30));
    Ref<GraphicViewGravix> source = doctest::page({});
    // Two entries are written, one bare and one inside a group. They come back as a single outer
    // group whose members are those two in the same order.
    Ref<Group> pasted = refCast<Group>(GraphicView::loadQuilloListFromData(GraphicView::writeQuilloList({stored(10), group}, source.get())));
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->subGraphics().size(), 2);
    EXPECT_TRUE(pasted->subGraphics()[0]->isKindOf<Image>());
    Ref<Group> inner = refCast<Group>(pasted->subGraphics()[1]);
    ASSERT_TRUE(inner && inner->subGraphics().size() == 1);
    EXPECT_TRUE(inner->subGraphics()[0]->isKindOf<Image>()) << "inside a group too";

    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    // The pasted group is one entry on the page, so the reopened page is expected to list 1
    // graphic, not 2.
    document->setPageList({doctest::page({pasted})}, 0);
    Ref<DocumentGravix> opened = DocumentGravix::newFromStream(doctest::saved(*document));
    ASSERT_TRUE(opened) << "the saved document opens";
    EXPECT_EQ(opened->pageList().first()->glist().size(), 1);
    opened->close();
}

// Stored PostScript that reached an archive unreplaced is written with the rows it was read with, so
// that the archive reads back.
TEST_F(LegacyGraphics, StoredPostScriptWrittenAgainReadsBack)
{
    // Uses PSGraphic itself rather than StoredPostScript, so here it is the class's own encoder
    // that has to match its reader.
    Ref<PSGraphic> stored = Graphic::make<PSGraphic>();
    stored->setNewData(SquareEPS);
    stored->setBounds(NSMakeRect(40, 50, 80, 60));
    Ref<PSGraphic> back = refCast<PSGraphic>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(stored.get())));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->newData(), SquareEPS);
    EXPECT_EQ(back->bounds(), NSMakeRect(40, 50, 80, 60));
}

// An old document with a legacy path of two segments sharing (50, 50), beside stored PostScript: the
// shared knob moves both ends.
TEST_F(LegacyGraphics, ALegacyPathsSharedPointMovesBothEnds)
{
    Ref<Path> path = Graphic::make<Path>();
    // The point (50, 50) is the last point of component 0 and the first point of component 1, held
    // as two separate values.
    path->setSubGraphics({segment(NSMakePoint(0, 0), NSMakePoint(50, 50)), segment(NSMakePoint(50, 50), NSMakePoint(100, 0))});
    path->setBounds(NSMakeRect(0, 0, 100, 50));
    Ref<StoredPostScript> stored = makeRef<StoredPostScript>();
    stored->init();
    stored->setNewData(SquareEPS);
    stored->setBounds(NSMakeRect(200, 200, 40, 30));
    Ref<GraphicViewGravix> page = doctest::page({path, stored});

    Ref<GraphicViewGravix> read = refCast<GraphicViewGravix>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(page.get())));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->glist().size(), 2);
    EXPECT_TRUE(read->glist()[1]->isKindOf<Image>());
    Ref<Path> old = refCast<Path>(read->glist()[0]);
    ASSERT_TRUE(old);
    old->select();
    ASSERT_EQ(old->subGraphics().size(), 2);
    auto* first = dynamic_cast<TestPathSegment*>(old->subGraphics()[0].get());
    auto* second = dynamic_cast<TestPathSegment*>(old->subGraphics()[1].get());
    ASSERT_TRUE(first && second);

    // The point (300, 300) is far from all the ends, so no component becomes active and the number
    // stays at -1.
    EXPECT_EQ(old->knobHit(NSMakePoint(300, 300)), Graphic::NoHit);
    EXPECT_EQ(old->activeGraphicNumber(), -1);
    // The point (51, 49) lies within 3 units of both shared ends. Component 0 would answer
    // LastKnob and component 1 FirstKnob, so FirstKnob with active number 1 shows that the later
    // component is asked first.
    const int code = old->knobHit(NSMakePoint(51, 49));
    EXPECT_EQ(code, TestPathSegment::FirstKnob) << "the front component answers first";
    EXPECT_EQ(old->activeGraphicNumber(), 1);
    // Takes the code from the hit just made, which also set the active component; moving without
    // that hit would leave the path no component to apply the code to.
    old->moveCorner(code, NSMakePoint(60, 80), false);
    EXPECT_EQ(second->first, NSMakePoint(60, 80));
    EXPECT_EQ(first->last, NSMakePoint(60, 80)) << "the shared end moved with it";
    EXPECT_EQ(first->first, NSMakePoint(0, 0));
    // Only the height changes, from 50 to 80, because x 60 still lies between 0 and 100.
    EXPECT_EQ(old->bounds(), NSMakeRect(0, 0, 100, 80)) << "the bounds grow to hold the point";
    // The path's own ends are the outer ones: the first point of component 0 and the last point of
    // component 1.
    EXPECT_EQ(old->firstPoint(), NSMakePoint(0, 0));
    EXPECT_EQ(old->lastPoint(), NSMakePoint(100, 0));

    // Added to every end, (10, 5) takes (0, 0) to (10, 5) and (100, 0) to (110, 5).
    const NSPoint offset = NSMakePoint(10, 5);
    old->moveBy(&offset);
    EXPECT_EQ(first->first, NSMakePoint(10, 5)) << "the components move with the path";
    EXPECT_EQ(second->last, NSMakePoint(110, 5));
}

TEST_F(LegacyGraphics, AGXimageFileIsPlacedOnTheTopDocumentsPageAndADamagedOneIsRefused)
{
    GXImageRecord record;
    record.text = "Effect";
    const QString file = write("Effect.GXimage", record.file());
    DocumentGravix* document = asDocument(app->documentFromFile(file));
    ASSERT_TRUE(document);
    // The same file is opened again with the document already there, so equal pointers show that
    // no second document was made.
    ASSERT_EQ(asDocument(app->documentFromFile(file)), document) << "the second lands on the same page";
    const auto& glist = document->view()->glist();
    ASSERT_EQ(glist.size(), 2);
    // The newest graphic stands at the front of the list, and the one placed before it is at the
    // back.
    Ref<GXGraphic> placed = refCast<GXGraphic>(glist.front());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->string(), "Effect");
    EXPECT_NEAR(NSMidX(placed->bounds()), 51, 1) << "centred on (50, 50) and moved one unit right";
    EXPECT_NEAR(NSMidY(placed->bounds()), 50, 1);
    EXPECT_TRUE(placed->isSelected());
    EXPECT_FALSE(glist.back()->isSelected()) << "the others are deselected";

    const QByteArray whole = record.file();
    // One bad file is the record written with the argument 2, the other is the good record cut to
    // half its length.
    for (const QByteArray& bad : {record.file(2), whole.left(whole.size() / 2)}) {
        // Resetting before each file clears the earlier alert, so the count of 1 below belongs to
        // this file alone.
        presenter.reset();
        presenter.answerAlert(NSAlertDefaultReturn);
        EXPECT_FALSE(app->applicationOpenFile(write("Bad.GXimage", bad)));
        ASSERT_EQ(presenter.questions().size(), 1u);
        EXPECT_EQ(presenter.questions()[0].message, "Can't open file.");
    }
    EXPECT_EQ(glist.size(), 2) << "nothing was placed";
}

}
