/*
 * Drives the page's cut, copy, paste, service and list-file commands and checks what lands on the
 * page, what ends up selected and what one undo takes back. A typical test inserts rectangles,
 * selects some, copies or cuts, pastes, and measures the result against the original, which its
 * own reference keeps at hand even after a cut. Later tests feed in content from outside: text,
 * RTF, a JPEG or damaged data on a named pasteboard or the system clipboard. What a paste does
 * depends on the copy, cut or declaration before it, so the order of calls inside a test matters.
 */
#include "CanvasTestSupport.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "canvas/undo/Change.h"
#include "graphics/groups/Group.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/menus/MenuItem.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/Unarchiver.h"
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include "canvas/page/PageParts.h"

namespace {

// A shape that carries text, as text graphics do.
class TextCarrier : public Graphic {
public:
    // This answer is the one thing that sets the class apart from a bare Graphic, so what the
    // exporter lists for it does not hang on a real text class.
    bool hasText() const override { return true; }
};

class PasteboardTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // With the grid off a paste steps by (9, -9), the figure written into several expectations
        // below. With the grid on the step follows the grid spacing, which the first test covers
        // on its own.
        view->state().flags.gridDisabled = true;
    }

    // Inserting puts a graphic in front, at the start of glist(), so rectangles made one after
    // another stand in the page list in reverse order of their making.
    Ref<Graphic> rectangleAt(float x, float y, float w = 20, float h = 10)
    {
        Ref<Rectangle> r = Graphic::make<Rectangle>();
        // Deselected before it goes in, so that a test's selection is what selectOnly makes it and
        // not a leftover of construction.
        r->deselect();
        r->setBounds(NSMakeRect(x, y, w, h));
        view->insertGraphic(r.get());
        return r;
    }

    // select() marks the graphics one by one; getSelection() then has to run so that the view's
    // own selection list follows those marks.
    void selectOnly(const QList<Ref<Graphic>>& graphics)
    {
        view->deselectAll(view.get());
        for (const Ref<Graphic>& graphic : graphics)
            graphic->select();
        view->getSelection();
    }

    // The pasted graphic's origin relative to the original's.
    NSPoint pasteAndMeasure(const Ref<Graphic>& original)
    {
        // Relies on the paste leaving its copy as the sole selection. For an original at (100,
        // 300) and a copy at (109, 291) the result is (9, -9).
        view->paste();
        // An EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_EQ(view->selectedGraphics().size(), 1);
        const NSRect b = view->selectedGraphics().first()->bounds();
        return NSMakePoint(b.origin.x - original->bounds().origin.x, b.origin.y - original->bounds().origin.y);
    }

    // Asks the view about a menu item made on the spot, so no menu has to exist. The action name
    // doubles as the title, which plays no part in these tests.
    bool enabled(const char* action)
    {
        MenuItem item(QString::fromLatin1(action), QString::fromLatin1(action));
        return view->validateMenuItem(&item);
    }
};

TEST_F(PasteboardTest, RepeatedPastesLandOneStepFurtherEachTime)
{
    // The spacing counts only while the grid is on: 10 with the grid off still gives steps of 9,
    // and 12 with the grid on gives steps of 12.
    struct Case {
        bool gridDisabled;
        float spacing;
        NSPoint step;
    } cases[] = {{true, 10, NSMakePoint(9, -9)}, {false, 12, NSMakePoint(12, -12)}};
    for (const Case& c : cases) {
        view->state().flags.gridDisabled = c.gridDisabled;
        view->setGridSpacing(c.spacing);
        Ref<Graphic> original = rectangleAt(100, 300);
        selectOnly({original});
        // A fresh copy starts the steps again: the second case expects a single step at its first
        // paste although the first case has pasted twice.
        view->copy();
        EXPECT_EQ(pasteAndMeasure(original), c.step);
        // Measured from the original and not from the previous paste, so the second offset is
        // double: (18, -18) without the grid, (24, -24) with it.
        EXPECT_EQ(pasteAndMeasure(original), NSMakePoint(2 * c.step.x, 2 * c.step.y));
        EXPECT_NE(view->selectedGraphics().first().get(), original.get()) << "a paste makes copies";
        EXPECT_EQ(manager->lastChange()->changeName(), "Paste");
    }
}

// The pasted list lands in front of the page in its own order, the graphics already there behind it in
// theirs, and the pasted graphics alone are selected, in page order.
TEST_F(PasteboardTest, APastedListGoesInFrontInItsOrderAndIsTheSelection)
{
    const QList<Ref<Graphic>> copied = {rectangleAt(100, 300), rectangleAt(200, 300), rectangleAt(300, 300)};
    const Ref<Graphic> behind = rectangleAt(10, 10);
    // Leaving out the middle rectangle shows that graphics which were not next to each other keep
    // their relative order.
    selectOnly({copied[0], copied[2]});
    view->copy();
    // Another graphic is selected before the paste, so the check on slist() also shows that the
    // paste drops the earlier selection.
    selectOnly({behind});
    view->paste();
    auto lefts = [](const QList<Ref<Graphic>>& list) {
        QList<float> xs;
        for (const Ref<Graphic>& graphic : list)
            xs.append(graphic->bounds().origin.x);
        return xs;
    };
    const float step = PagePasteboard::pasteStep().x;
    // Front first: the copies of 300 and 100, then 10, which was inserted last, then the three
    // older rectangles from the newest to the oldest.
    EXPECT_EQ(lefts(view->glist()), QList<float>({300 + step, 100 + step, 10, 300, 200, 100}));
    EXPECT_EQ(lefts(view->slist()), QList<float>({300 + step, 100 + step}));
    // The mark on each graphic and the view's selection list are separate state and have to agree.
    for (const Ref<Graphic>& graphic : view->glist())
        EXPECT_EQ(graphic->isSelected(), view->slist().contains(graphic));
}

TEST_F(PasteboardTest, ACopyMovedByHandSetsTheStepOfTheNextPastes)
{
    Ref<Graphic> original = rectangleAt(100, 300);
    selectOnly({original});
    view->copy();
    view->paste();
    Ref<Graphic> first = view->selectedGraphics().first();
    // The paste already lies (9, -9) from the original, so moving it by (21, -31) brings it to
    // (30, -40). That offset becomes the new step: the next pastes lie at twice and three times
    // it, (60, -80) and (90, -120).
    const NSPoint moved = NSMakePoint(30 - 9, -40 + 9);
    first->moveBy(&moved);
    EXPECT_EQ(pasteAndMeasure(original), NSMakePoint(60, -80));
    EXPECT_EQ(pasteAndMeasure(original), NSMakePoint(90, -120));
}

TEST_F(PasteboardTest, CutThenPasteLandsInPlaceAndUndoOfTheCutBringsTheGraphicsBack)
{
    Ref<Graphic> keep = rectangleAt(10, 10);
    Ref<Graphic> cut = rectangleAt(100, 300);
    selectOnly({cut});
    view->cut();
    EXPECT_EQ(view->glist().size(), 1);
    EXPECT_EQ(manager->lastChange()->changeName(), "Cut");
    manager->undoChange();
    EXPECT_EQ(view->glist().size(), 2) << "one undo step brings the cut graphic back";
    // Takes the rectangle out again, so the paste that follows fills the place it left.
    manager->redoChange();
    // The first paste after a cut has no offset; the second steps on by (9, -9), as the first one
    // after a copy does.
    EXPECT_EQ(pasteAndMeasure(cut), NSMakePoint(0, 0));
    EXPECT_EQ(pasteAndMeasure(cut), NSMakePoint(9, -9));
    // Undoes only the second paste. The kept rectangle and the first paste remain, which makes
    // two.
    manager->undoChange();
    EXPECT_EQ(view->glist().size(), 2) << "undo of a paste takes the pasted graphics out";
}

TEST_F(PasteboardTest, CutCopyAndPasteAreEnabledByTheSelectionAndThePasteboard)
{
    // Declaring a type the page does not know replaces whatever the pasteboard held, so Paste
    // starts out disabled.
    Pasteboard::general()->declareTypes({QStringLiteral("some/other-type")}, nullptr);
    Ref<Graphic> graphic = rectangleAt(10, 10);
    view->deselectAll();
    EXPECT_FALSE(enabled("cut"));
    EXPECT_FALSE(enabled("copy"));
    EXPECT_FALSE(enabled("paste")) << "nothing the page pastes is on the pasteboard";
    selectOnly({graphic});
    EXPECT_TRUE(enabled("cut"));
    EXPECT_TRUE(enabled("copy"));
    view->copy();
    EXPECT_TRUE(enabled("paste"));
    EXPECT_FALSE(enabled("pasteAndLink"));
    // No string is set: the declared type alone is enough to enable Paste.
    Pasteboard::general()->declareTypes({NSStringPboardType}, nullptr);
    EXPECT_TRUE(enabled("paste")) << "text pastes as a text graphic";
}

TEST_F(PasteboardTest, CopyDeclaresTheListFirstAndMakesPostScriptAndImagesOnlyWhenAsked)
{
    Ref<Graphic> graphic = rectangleAt(10, 10);
    selectOnly({graphic});
    view->copy();
    const QStringList types = Pasteboard::general()->types();
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(types.first(), GraphicListPboardType);
    for (const QString& type : {NSPostScriptPboardType, NSTIFFPboardType, PNGPboardType})
        EXPECT_TRUE(types.contains(type)) << type.toStdString();
    EXPECT_EQ(DrawPasteType(types), GraphicListPboardType);
    // RTF wins although plain text is listed before it, so the order in which the source offers
    // its types does not decide.
    EXPECT_EQ(ForeignPasteType({NSStringPboardType, NSRTFPboardType}), NSRTFPboardType);
    // The two lists name the same types in opposite orders; the answer "b" shows that the order of
    // the second list decides.
    EXPECT_EQ(MatchTypes({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("b"), QStringLiteral("a")}), QStringLiteral("b"));
}

TEST_F(PasteboardTest, APasteLyingOffThePageIsBroughtToItsCentre)
{
    Ref<Graphic> original = rectangleAt(100, 300);
    selectOnly({original});
    view->copy();
    // The rectangle is off the page while it moves and goes back in at its new place. The second
    // copy then replaces the first, so the pasted list carries the far position.
    view->removeGraphic(original.get());
    const NSPoint away = NSMakePoint(5000, 5000);
    original->moveBy(&away);
    view->insertGraphic(original.get());
    selectOnly({original});
    view->copy();
    view->paste();
    const NSRect pasted = view->selectedGraphics().first()->bounds();
    EXPECT_NEAR(NSMidX(pasted), NSMidX(view->bounds()), 1);
    EXPECT_NEAR(NSMidY(pasted), NSMidY(view->bounds()), 1);
}

TEST_F(PasteboardTest, ServiceAnswerReplacesTheSelectionInOneUndoStep)
{
    Ref<Graphic> sent = rectangleAt(100, 300);
    selectOnly({sent});
    Pasteboard* services = Pasteboard::named(QStringLiteral("ServicesTest"));
    // The view's own PostScript, read straight back from the same pasteboard, plays the part of
    // the service's answer.
    ASSERT_TRUE(view->writeSelectionToPasteboard(services, {NSPostScriptPboardType}));
    ASSERT_TRUE(view->readSelectionFromPasteboard(services));
    EXPECT_EQ(manager->lastChange()->changeName(), "Service Call");
    ASSERT_EQ(view->glist().size(), 1);
    EXPECT_NE(view->glist().first().get(), sent.get()) << "the answer took the sent selection's place";
    manager->undoChange();
    EXPECT_EQ(view->selectionPointers(), QList<Graphic*>{sent.get()}) << "undo restores the selection";

    Pasteboard* damaged = Pasteboard::named(QStringLiteral("DamagedServiceTest"));
    damaged->declareTypes({GraphicListPboardType}, nullptr);
    // The type is one the view accepts but the bytes do not unarchive, so the failure comes while
    // reading and not while choosing a type.
    damaged->setData("not an archive", GraphicListPboardType);
    ASSERT_TRUE(view->writeSelectionToPasteboard(services, {GraphicListPboardType}));
    EXPECT_FALSE(view->readSelectionFromPasteboard(damaged));
    EXPECT_EQ(view->selectionPointers(), QList<Graphic*>{sent.get()}) << "a failed service deletes nothing";
}

// ---- Graphic-list archives and files

TEST_F(PasteboardTest, ListArchiveHoldsAnEmptyPatternListAndReadsBackOneGraphicUnlocked)
{
    Ref<Graphic> graphic = rectangleAt(10, 20);
    // Locked before writing, so that the unlocked graphic read back shows a change made on the way
    // and not just the default.
    graphic->lockGraphic();
    const QByteArray data = GraphicView::writeQuilloList({graphic}, view.get());
    Ref<Object> root = Unarchiver::unarchiveObjectWithData(data);
    ASSERT_TRUE(root && root->isKindOf<Array>());
    // A borrowed pointer into the array that root owns, good only while root is held.
    const auto* parts = static_cast<const Array*>(root.get());
    ASSERT_EQ(parts->count(), 2);
    ASSERT_TRUE(parts->objectAtIndex(0)->isKindOf<Array>());
    EXPECT_EQ(static_cast<const Array*>(parts->objectAtIndex(0).get())->count(), 0) << "the empty pattern list is written";

    Ref<Graphic> back = GraphicView::loadQuilloListFromData(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bounds(), graphic->bounds());
    EXPECT_FALSE(back->isLocked());
    EXPECT_FALSE(GraphicView::graphicFromList({}));
    EXPECT_FALSE(GraphicView::loadQuilloListFromData(data.left(data.size() / 2))) << "damage gives no graphic";
    // A sound archive whose array is empty: it unarchives, yet has neither a pattern list nor
    // graphics, and so gives no graphic.
    EXPECT_FALSE(GraphicView::loadQuilloListFromData(Archiver::archivedDataWithRootObject(makeRef<MutableArray>().get())));
}

TEST_F(PasteboardTest, AListOfThreeGraphicsReadsBackAsOneGroupOfThem)
{
    // The bounds span x from 10 to 140 and y from 20 to 65. The 5 by 5 size of the middle
    // rectangle is unlike the others and marks its place in the order.
    const QList<Ref<Graphic>> three{rectangleAt(10, 20), rectangleAt(50, 60, 5, 5), rectangleAt(100, 20, 40, 40)};
    const NSRect box = GraphicView::unroundedBBoxOfArray(three);
    Ref<Graphic> back = GraphicView::loadQuilloListFromData(GraphicView::writeQuilloList(three, view.get()));
    auto* group = dynamic_cast<Group*>(back.get());
    ASSERT_TRUE(group);
    ASSERT_EQ(group->subGraphics().size(), 3);
    EXPECT_EQ(group->bounds(), box);
    EXPECT_EQ(group->subGraphics()[1]->bounds().size, NSMakeSize(5, 5)) << "the components keep their order";
}

TEST_F(PasteboardTest, ListFilesAnswerTheWriteAndPlaceTheirGraphicAsOneStep)
{
    // The folder and what was written into it are removed when this object goes out of scope.
    QTemporaryDir folder;
    Ref<Graphic> graphic = rectangleAt(10, 20);
    const QString path = folder.filePath(QStringLiteral("one.quilloImage"));
    ASSERT_TRUE(GraphicView::writeQuilloListToFile({graphic}, path, view.get()));
    EXPECT_FALSE(GraphicView::writeQuilloListToFile({graphic}, folder.filePath(QStringLiteral("no/such/folder.quilloImage")), view.get()))
        << "a failed write is reported";
    ASSERT_TRUE(GraphicView::loadQuilloListFromFile(path, view.get()));
    EXPECT_EQ(view->glist().size(), 2);
    // This failed load comes between the good one and the undo, so the undo also shows that a
    // failure leaves no record: it still takes back the good load.
    EXPECT_FALSE(GraphicView::loadQuilloListFromFile(folder.filePath(QStringLiteral("missing")), view.get()));
    manager->undoChange();
    EXPECT_EQ(view->glist().size(), 1);
}

TEST_F(PasteboardTest, TextIsExportedTopToBottomThenLeftToRightWithGroupsOpened)
{
    auto carrier = [this](float x, float top) {
        Ref<Graphic> g = Graphic::make<TextCarrier>();
        g->deselect();
        // y grows upwards, so a carrier with its top at 500 fills y from 490 to 500.
        g->setBounds(NSMakeRect(x, top - 10, 20, 10));
        return g;
    };
    Ref<Graphic> low = carrier(10, 100), highRight = carrier(200, 500), highLeft = carrier(50, 500);
    Ref<Graphic> inGroupTop = carrier(300, 700), inGroupBelow = carrier(300, 300);
    Ref<Group> group = makeRef<Group>();
    group->init();
    // The lower member is listed first, so reading order inside the group cannot come from the
    // list as given.
    group->initList({inGroupBelow, inGroupTop}, GraphicView::unroundedBBoxOfArray({inGroupBelow, inGroupTop}));
    for (const Ref<Graphic>& g : {low, highRight, Ref<Graphic>(group.get()), highLeft})
        view->insertGraphic(g.get());
    rectangleAt(0, 0);
    QList<Graphic*> order;
    for (const Ref<Graphic>& g : view->parts().exporter.textGraphicsInReadingOrder())
        order << g.get();
    // The group takes its turn by its own top edge and its members stay together: the one with its
    // top at 300 comes before the carriers at 500. Those two share a top, so x decides between
    // them. The plain rectangle carries no text and is left out.
    EXPECT_EQ(order, (QList<Graphic*>{inGroupTop.get(), inGroupBelow.get(), highLeft.get(), highRight.get(), low.get()}));
}

TEST_F(PasteboardTest, TextFromAnotherProgramIsPlacedAtTheCentreOfTheVisiblePage)
{
    canvasTestApplication();
    Pasteboard* pasteboard = Pasteboard::named(QStringLiteral("ForeignTextTest"));
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString(QStringLiteral("Hello from elsewhere"), NSStringPboardType);
    // The returned list covers pasted graphic lists only; it is empty here although a text graphic
    // has been placed.
    EXPECT_TRUE(view->pasteFromPasteboard(pasteboard).isEmpty()) << "no graphic list was pasted";
    ASSERT_EQ(view->glist().size(), 1);
    const NSRect placed = view->glist().first()->bounds();
    const NSRect visible = view->visibleRect();
    EXPECT_NEAR(NSMidX(placed), NSMidX(visible), 1);
    EXPECT_NEAR(NSMidY(placed), NSMidY(visible), 1);
    EXPECT_TRUE(manager->lastChange()->changeName().startsWith(QStringLiteral("New Text"))) << "placed as one new graphic";
}

// Text from another program past the reader's limits is refused with the import alert, which says
// what the limits are, and nothing is placed; text within them is placed without a question.
TEST_F(PasteboardTest, PastedTextPastTheReadersLimitsIsRefusedWithAnAlert)
{
    canvasTestApplication();
    ScriptedPresenter presenter;
    // The presenter in use is global and this one lives on the stack, so it is taken out again at
    // the end of the test.
    Presenter::setCurrent(&presenter);
    const RTFReader::Limits limits;
    QByteArray manyRuns = "{\\rtf1\\ansi ";
    // Each round adds a bold and a plain run, and the loop makes maxRuns / 2 + 1 rounds. A limit
    // of 10 would give 6 rounds and 12 runs, and an odd limit is passed as well.
    for (int i = 0; i <= limits.maxRuns / 2; ++i)
        manyRuns += "\\b a\\b0 b";
    manyRuns += "}";
    struct Case {
        const char* what;
        QString type;
        QByteArray data;
        bool refused;
    };
    const Case cases[] = {
        {"a longer string", NSStringPboardType, QByteArray(limits.maxLength + 1, 'x'), true},
        {"RTF of more runs", NSRTFPboardType, manyRuns, true},
        {"a short string", NSStringPboardType, "Hello", false},
    };
    for (const Case& test : cases) {
        // The answer is queued before the paste, because the alert is raised and answered inside
        // that call.
        if (test.refused)
            presenter.answerAlert(NSAlertDefaultReturn);
        Pasteboard* pasteboard = Pasteboard::named(QStringLiteral("LimitsTest"));
        pasteboard->declareTypes({test.type}, nullptr);
        if (test.type == NSStringPboardType)
            pasteboard->setString(QString::fromLatin1(test.data), test.type);
        else
            pasteboard->setData(test.data, test.type);
        // The presenter goes on collecting questions over the cases, so each case counts only
        // those added since this point.
        const size_t asked = presenter.questions().size();
        const qsizetype graphics = view->glist().size();
        view->pasteFromPasteboard(pasteboard);
        EXPECT_EQ(view->glist().size(), graphics + (test.refused ? 0 : 1)) << test.what;
        ASSERT_EQ(presenter.questions().size() - asked, test.refused ? 1u : 0u) << test.what;
        if (test.refused) {
            EXPECT_EQ(presenter.questions().back().message, TextGraphic::pastLimitsMessage()) << test.what;
        }
    }
    Presenter::setCurrent(nullptr);
}


// Another program reading the clipboard after a text graphic was copied as a graphic finds the text as
// plain text and RTF beside the pictures; every type offered holds data (no empty embedding markers).
TEST_F(PasteboardTest, ACopiedTextGraphicOffersItsTextToOtherProgramsAndEveryOfferedTypeHoldsData)
{
    canvasTestApplication();
    // The application name belongs to the whole process, so the old one is kept and put back at
    // the end.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Quillo"));
    Pasteboard* source = Pasteboard::named(QStringLiteral("TextSourceTest"));
    source->declareTypes({NSStringPboardType}, nullptr);
    source->setString(QStringLiteral("Grüße vom Blatt"), NSStringPboardType);
    Ref<TextGraphic> text = makeRef<TextGraphic>();
    ASSERT_TRUE(text->initWithPasteboard(source, view.get()));
    view->insertGraphic(text.get());
    selectOnly({Ref<Graphic>(text.get()), rectangleAt(200, 200)});
    view->copy();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text().trimmed(), QStringLiteral("Grüße vom Blatt"));
    RTFReader reader;
    // The RTF is parsed and its text compared, since the same text can be written as RTF in many
    // ways. The umlauts and the sharp s show that characters outside ASCII survive.
    EXPECT_EQ(reader.read(mime->data(QStringLiteral("text/rtf"))).string().trimmed(), QStringLiteral("Grüße vom Blatt"));
    for (const QString& format : mime->formats())
        EXPECT_FALSE(mime->data(format).isEmpty()) << format.toStdString();
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("image/png")));
    QCoreApplication::setApplicationName(name);
}

// A picture copied by a program that offers it as JPEG alone is pasted as a picture.
TEST_F(PasteboardTest, AClipboardHoldingOnlyAJPEGIsPastedAsAPicture)
{
    canvasTestApplication();
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "JPG"));
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/jpeg"), jpeg);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
    view->paste();
    ASSERT_EQ(view->glist().size(), 1);
    EXPECT_EQ(view->glist().first()->className(), QStringLiteral("Image"));
    // One pixel becomes one unit on the page: the image is 40 pixels wide.
    EXPECT_FLOAT_EQ(view->glist().first()->bounds().size.width, 40);
}

}
