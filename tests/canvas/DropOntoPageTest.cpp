/*
 * Drops pictures, text, effects files, colours and patterns onto a page and checks what is placed
 * or changed, when, and in how many undo steps. A test fills the drag pasteboard, wraps it with a
 * point and modifier flags in a DraggingInfo, and takes that through the page's dragging calls, by
 * hand or with drop. Pictures and text from another program load later, so those tests move the
 * event clock on before they look at the page. The remaining tests send Qt drag events to the
 * window's host, check the mapping of drag actions, and drop patterns on a scroll view that hands
 * them to its owner.
 */
#include "PageWindowFixture.h"
#include "canvas/scrolling/AcceptingScrollView.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "canvas/exchange/PatternDropOwner.h"
#include "canvas/PatternServices.h"
#include "canvas/undo/Change.h"
#include "effects/text/GXGraphic.h"
#include "effects/patterns/Pattern.h"
#include "graphics/pictures/Image.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/pasteboard/ColorPasteboard.h"
#include "platform/appkit/pasteboard/DragDestination.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/text/RTFReader.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/appkit/views/WindowHost.h"
#include "tests/support/EffectShapeSupport.h"
#include "tests/support/GXImageRecord.h"
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include "canvas/exchange/PageDrop.h"

namespace {

// The pattern registry as drops reach it, without the library's drawing hooks.
class DroppedPatterns : public PatternServices {
public:
    // With no pattern reported as existing and definitions ignored, a dropped pattern gets its
    // name and contents from the pasteboard alone.
    bool patternExists(const QString&) const override { return false; }
    void definePattern(const QString&) override {}
    Ref<Object> readPatternFromPasteboard(Pasteboard* pasteboard) override
    {
        return Pattern::readPatternFromPasteboard(pasteboard);
    }
    Ref<Object> checkPattern(const Ref<Object>& pattern) override
    {
        // The interface passes patterns as plain objects, while Pattern's own check needs the
        // concrete type, hence the cast.
        return Pattern::checkPattern(refCast<Pattern>(pattern));
    }
};

// A product page in a window of its own, with files to drop written into a private folder.
class DropOntoPageTest : public PageWindowFixture {
protected:
    void SetUp() override
    {
        PageWindowFixture::SetUp();
        settings.set("FastZoomAbove", "6");
        settings.set("DrawCenterMarks", "no");
        // The presenter and the pattern services are registered by address and belong to the
        // fixture, so TearDown has to unregister them before the members are destroyed.
        Presenter::setCurrent(&presenter);
        PatternServices::setShared(&patterns);
        page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 600, 800));
        showPage(page, NSMakeSize(600, 800));
    }
    void TearDown() override
    {
        PatternServices::setShared(nullptr);
        Presenter::setCurrent(nullptr);
        // The window is closed while the page still exists; the fixture's own reference to the
        // page goes next, and the base class cleans up last.
        closeWindow();
        page = nullptr;
        PageWindowFixture::TearDown();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        // The file is closed, and so flushed, when this local goes out of scope at the return. The
        // bytes are therefore on disk by the time a drop reads the path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString writePNG(const QString& name, QSize size)
    {
        // The size is in pixels. At zoom 1 the tests expect the placed graphic to have the same
        // numbers in points.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    Ref<EffectBox> shapeAt(NSRect rect)
    {
        Ref<EffectBox> g = Graphic::make<EffectBox>();
        g->changeOutColor(Color::black());
        // Setting up a shape must leave no undo step behind: tests undo the drop once and then
        // expect canUndo to be false.
        g->place(rect);
        g->deselect();
        page->insertGraphic(g.get());
        return g;
    }

    // A drag of the pasteboard's contents at a point of the page, from another program unless a
    // source is given.
    DraggingInfo dragAt(NSPoint pagePoint, unsigned flags = 0, const void* source = nullptr)
    {
        // The flags go into the current event as well as into the dragging info, so code that asks
        // either one sees the same modifier keys. Since each call replaces the current event, make
        // a drag just before it is used, not several with different flags in advance.
        NSApp->setCurrentEvent(Event::otherEventWithType(NSAppKitDefined, NSPoint(), flags, 0, windowNumber(), nullptr,
                                                         0, 0, 0));
        // A dragging location is in window coordinates, so the page point is converted with a null
        // view. Both copy and generic are offered, which leaves the choice between them to the
        // page.
        return DraggingInfo(Pasteboard::drag(), window.get(), page->convertPointToView(pagePoint, nullptr),
                            NSDragOperationCopy | NSDragOperationGeneric, flags, source);
    }
    static void putFiles(const QStringList& paths)
    {
        // Declaring the types replaces what the previous drag left on the shared pasteboard, so it
        // comes before the list is written.
        Pasteboard::drag()->declareTypes({NSFilenamesPboardType}, nullptr);
        Pasteboard::drag()->setPropertyList(paths, NSFilenamesPboardType);
    }
    // Enters, drops and concludes as the window does.
    bool drop(DraggingInfo info)
    {
        if (page->draggingEntered(&info) == NSDragOperationNone)
            return false;
        // A refusal at any stage ends the drop: performDragOperation is not called when the
        // preparation fails, and concludeDragOperation runs only after a successful perform.
        const bool performed = page->prepareForDragOperation(&info) && page->performDragOperation(&info);
        if (performed)
            page->concludeDragOperation(&info);
        return performed;
    }
    // Lets the run loop's performs come due up to the time.
    static void runLoopUntil(double time)
    {
        // The time is absolute, not an interval. The clock moves first, so that entries due by
        // then count as due when the run loop is asked to fire them.
        EventClock::shared().advanceTo(time);
        RunLoop::current().fireDueEntries();
    }

    TestSettings settings;
    DroppedPatterns patterns;
    ScriptedPresenter presenter;
    // The folder and its files are removed when the fixture is destroyed, so they are still there
    // when a deferred drop comes to read them.
    QTemporaryDir folder;
    Ref<GraphicViewGravix> page;
};

NSPoint centreOf(const NSRect& r)
{
    // For example, a 40 by 20 rectangle at (180, 290) has its centre at (200, 300).
    return NSMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

TEST_F(DropOntoPageTest, APictureFromAnotherProgramIsPlacedAMomentLaterCentredOnTheDropPointAsOneStep)
{
    putFiles({writePNG(QStringLiteral("red.png"), QSize(40, 20))});
    ASSERT_TRUE(drop(dragAt(NSMakePoint(200, 300))));
    EXPECT_TRUE(page->isEmpty()) << "nothing is placed during the drop itself";

    // This stops short of the delay and must still find an empty page; the next call moves on to
    // the delay itself, at which the picture appears.
    runLoopUntil(0.09);
    EXPECT_TRUE(page->isEmpty());
    runLoopUntil(PageDrop::DeferredDropDelay);
    ASSERT_EQ(page->glist().size(), 1);
    auto* image = dynamic_cast<Image*>(page->glist().front().get());
    ASSERT_TRUE(image);
    EXPECT_EQ(centreOf(image->bounds()), NSMakePoint(200, 300));
    EXPECT_EQ(image->bounds().size, NSMakeSize(40, 20));
    EXPECT_TRUE(image->isSelected());
    EXPECT_TRUE(manager->lastChange()->changeName().startsWith(QLatin1String("New"))) << qPrintable(manager->lastChange()->changeName());

    manager->undoChange();
    EXPECT_TRUE(page->isEmpty()) << "one undo takes the picture away";
}

TEST_F(DropOntoPageTest, APictureDroppedAtZoomTwoIsScaledToThePageZoom)
{
    // The zoom is set before the drag is made because dragAt converts the page point with the zoom
    // in force at that moment.
    ASSERT_TRUE(page->setZoom(2));
    setApplicationZoom(2);
    putFiles({writePNG(QStringLiteral("red.png"), QSize(40, 20))});
    ASSERT_TRUE(drop(dragAt(NSMakePoint(200, 300))));
    runLoopUntil(PageDrop::DeferredDropDelay);
    ASSERT_EQ(page->glist().size(), 1);
    auto* image = dynamic_cast<Image*>(page->glist().front().get());
    ASSERT_TRUE(image);
    EXPECT_EQ(centreOf(image->bounds()), NSMakePoint(200, 300)) << "the drop point is in page coordinates";
    EXPECT_EQ(image->bounds().size, NSMakeSize(40, 20));
    // Bounds stay in page units, so only the picture inside grows: 40 by 20 at zoom 2 gives 80 by
    // 40.
    EXPECT_EQ(image->image()->size(), NSMakeSize(80, 40)) << "the picture is drawn at the page zoom";
}

TEST_F(DropOntoPageTest, SeveralFilesLoadAtTheDropPointAndAnUnknownOneIsSkippedSilently)
{
    const QString picture = writePNG(QStringLiteral("a.png"), QSize(10, 10));
    // The length is passed explicitly because the data begins with a zero byte, where a plain C
    // string would end.
    const QString unknown = writeFile(QStringLiteral("blob.zzq"), QByteArray("\x00\x01\x02\xff\xfe\x00binary", 12));
    const QString text = writeFile(QStringLiteral("note.txt"), "Hello from a text file");
    // The two entries that cannot be placed, the unknown file and the folder, stand between two
    // that can. If loading stopped at the first failure, the text would be missing.
    putFiles({picture, unknown, folder.path(), text});
    ASSERT_TRUE(drop(dragAt(NSMakePoint(100, 100))));
    runLoopUntil(PageDrop::DeferredDropDelay);

    EXPECT_TRUE(presenter.questions().empty()) << "no alert for the unknown file or the folder";
    ASSERT_EQ(page->glist().size(), 2);
    EXPECT_TRUE(dynamic_cast<TextGraphic*>(page->glist().at(0).get())) << "the last file ends up in front";
    EXPECT_TRUE(dynamic_cast<Image*>(page->glist().at(1).get()));
    for (const Ref<Graphic>& graphic : page->glist()) {
        // Half a point of tolerance is needed when a graphic moves by whole points. A width of 25
        // centred on 100 would want its left edge at 87.5; at 87 or 88 the centre lies at 99.5 or
        // 100.5.
        const NSPoint centre = centreOf(graphic->bounds());
        EXPECT_NEAR(centre.x, 100, 0.5);
        EXPECT_NEAR(centre.y, 100, 0.5) << "moves are whole points";
    }
}

TEST_F(DropOntoPageTest, AnImportableFileThatFailsShowsTheImportAlert)
{
    // The extension claims a picture and the contents are not one. This is what separates the case
    // from the unknown extension in the test before, which is passed over without an alert.
    putFiles({writeFile(QStringLiteral("broken.png"), "not a picture at all")});
    // The answer is queued before the drop, since the alert comes up while the run loop fires the
    // deferred load.
    presenter.answerAlert(NSAlertDefaultReturn);
    ASSERT_TRUE(drop(dragAt(NSMakePoint(100, 100))));
    runLoopUntil(PageDrop::DeferredDropDelay);

    EXPECT_TRUE(page->isEmpty());
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].message, "Unable to import that image into Quillo.");
    EXPECT_TRUE(presenter.questions()[0].title.isEmpty());
}

TEST_F(DropOntoPageTest, ATextFilePastTheReadersLimitsShowsTheAlertThatSaysThem)
{
    // One byte more than the reader accepts. Taking the length from the reader's own limits keeps
    // the file just too long if the limit changes.
    putFiles({writeFile(QStringLiteral("huge.txt"), QByteArray(RTFReader::Limits().maxLength + 1, 'x'))});
    presenter.answerAlert(NSAlertDefaultReturn);
    ASSERT_TRUE(drop(dragAt(NSMakePoint(100, 100))));
    runLoopUntil(PageDrop::DeferredDropDelay);

    EXPECT_TRUE(page->isEmpty());
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].message, TextGraphic::pastLimitsMessage());
}

TEST_F(DropOntoPageTest, FilesDraggedWithinTheProgramLoadAtOnceAndALegacyTextEffectLandsOnePointRight)
{
    GXImageRecord record;
    record.text = "Dropped";
    const QString file = writeFile(QStringLiteral("old.GXimage"), record.file());
    putFiles({file});
    // Only the address of this variable matters: a source that is not null marks the drag as
    // coming from this program. Its value is never read here.
    const int source = 0;
    ASSERT_TRUE(drop(dragAt(NSMakePoint(300, 400), 0, &source)));
    // The run loop has not been advanced, so the effect can only have been placed during the drop
    // itself.
    ASSERT_EQ(page->glist().size(), 1) << "no delay for a drag of this program";
    auto* effect = dynamic_cast<GXGraphic*>(page->glist().front().get());
    ASSERT_TRUE(effect) << "the file is read into a text effect";
    EXPECT_EQ(effect->string(), "Dropped");
    // Read at the drop point, then made ready to display and nudged one point right.
    Ref<GXGraphic> atThePoint = GXGraphic::newGXGfromGXImageFile(file, NSMakePoint(300, 400));
    ASSERT_TRUE(atThePoint);
    atThePoint->getReadyToDisplay();
    // The comparison graphic goes through the same reading and preparation but not the nudge, so
    // the left edges differ by exactly one point and the other edge compared agrees.
    EXPECT_FLOAT_EQ(NSMinX(effect->bounds()), NSMinX(atThePoint->bounds()) + 1);
    EXPECT_FLOAT_EQ(NSMinY(effect->bounds()), NSMinY(atThePoint->bounds()));

    // Only the first 12 bytes of the record are kept. The result of the drop is left unchecked;
    // what counts is that the page still holds just the effect from the first drop.
    putFiles({writeFile(QStringLiteral("damaged.GXimage"), record.file().left(12))});
    drop(dragAt(NSMakePoint(300, 400), 0, &source));
    EXPECT_EQ(page->glist().size(), 1) << "a damaged file places nothing";
}

TEST_F(DropOntoPageTest, AColourDroppedOnAShadowRecolorsOnlyTheShadowAsOneShadowColorStep)
{
    Ref<EffectBox> shape = shapeAt(NSMakeRect(100, 100, 60, 40));
    shape->changeUseShadow(true);
    shape->place(NSMakeRect(100, 100, 60, 40));
    // The three colours are kept from before the drop, to show afterwards that two of them are
    // unchanged and that undo restores the third.
    const Ref<Color> outline = shape->outColor(), fill = shape->color(), shadow = shape->shadColor();
    Pasteboard::drag()->declareTypes({NSColorPboardType}, nullptr);
    ColorPasteboard::writeColor(*Color::blue(), Pasteboard::drag());

    // The colour drags are stepped through by hand rather than with drop, so that the operation
    // offered on entry can be checked separately from the result.
    DraggingInfo nowhere = dragAt(NSMakePoint(400, 400));
    EXPECT_EQ(page->draggingEntered(&nowhere), NSDragOperationNone) << "no graphic takes colour there";
    EXPECT_FALSE(page->performDragOperation(&nowhere));

    // The shadow falls right: the shape's right edge is its shadow side.
    DraggingInfo onShadow = dragAt(NSMakePoint(158, 120));
    // The shape spans x from 100 to 160, so 158 is two points inside its right edge, and y 120 is
    // halfway up its height of 40.
    EXPECT_EQ(page->draggingEntered(&onShadow), NSDragOperationGeneric);
    ASSERT_TRUE(page->performDragOperation(&onShadow));
    EXPECT_TRUE(shape->shadColor()->isEqual(Color::blue().get()));
    EXPECT_TRUE(shape->outColor()->isEqual(outline.get()));
    EXPECT_TRUE(shape->color()->isEqual(fill.get()));
    EXPECT_EQ(manager->lastChange()->changeName(), "Shadow Color");
    EXPECT_EQ(page->slist().size(), 1);

    manager->undoChange();
    EXPECT_TRUE(shape->shadColor()->isEqual(shadow.get()));
    EXPECT_FALSE(manager->canUndo()) << "the drop was one step";
}

TEST_F(DropOntoPageTest, APatternDroppedOnAShapeIsOnePatternStep)
{
    Ref<EffectBox> shape = shapeAt(NSMakeRect(100, 100, 60, 40));
    Ref<Graphic> tile = Graphic::make<Rectangle>();
    tile->setBounds(NSMakeRect(0, 0, 4, 4));
    const float box[4] = {0, 0, 8, 8};
    // The pattern makes a full round trip: it is written here as pasteboard data and comes back
    // through the pattern services registered in SetUp.
    ASSERT_TRUE(Pattern::writePatternToPasteboard(
        *makeRef<Pattern>(QStringLiteral("Dots"), box, 1, 8, 8, QList<Ref<Graphic>>{tile}), Pasteboard::drag()));

    DraggingInfo nowhere = dragAt(NSMakePoint(400, 400));
    EXPECT_EQ(page->draggingEntered(&nowhere), NSDragOperationNone);
    // This is the middle of the shape: 100 + 60 / 2 and 100 + 40 / 2.
    DraggingInfo onShape = dragAt(NSMakePoint(130, 120));
    EXPECT_EQ(page->draggingEntered(&onShape), NSDragOperationCopy);
    ASSERT_TRUE(page->performDragOperation(&onShape));
    EXPECT_EQ(shape->patternName(), "Dots");
    EXPECT_EQ(manager->lastChange()->changeName(), "Pattern");

    manager->undoChange();
    EXPECT_NE(shape->patternName(), "Dots");
    EXPECT_FALSE(manager->canUndo());
}

TEST_F(DropOntoPageTest, AnEffectsFileGivesAShapeItsEffectsInOneStepOrWithCommandPlacesItsGraphic)
{
    Ref<EffectBox> source = shapeAt(NSMakeRect(10, 10, 50, 50));
    source->changeUseShadow(true);
    source->changeShadColor(Color::green());
    const QString path = folder.filePath(QStringLiteral("green.quilloFX"));
    ASSERT_TRUE(GraphicViewGravix::saveGraphicToFXFile(source.get(), path));
    // The source shape exists only to produce the file. With it gone, the target is the single
    // graphic on the page, which the later counts of 1 and 2 depend on.
    page->removeGraphic(source.get());
    Ref<EffectBox> target = shapeAt(NSMakeRect(100, 100, 60, 40));
    putFiles({path});

    DraggingInfo plain = dragAt(NSMakePoint(130, 120));
    EXPECT_EQ(page->draggingEntered(&plain), NSDragOperationGeneric);
    DraggingInfo withCommand = dragAt(NSMakePoint(130, 120), NSCommandKeyMask);
    // The point is the same as before and only the modifier differs, as when Command is pressed in
    // the middle of a drag. The answer changes from generic to copy, so it has to be worked out
    // again on each update.
    EXPECT_EQ(page->draggingUpdated(&withCommand), NSDragOperationCopy);

    // No source is given, yet the effects are expected without advancing the run loop: an effects
    // file is not deferred the way a picture from another program is.
    ASSERT_TRUE(drop(dragAt(NSMakePoint(130, 120))));
    EXPECT_TRUE(target->useShadow());
    EXPECT_TRUE(target->shadColor()->isEqual(Color::green().get()));
    EXPECT_EQ(page->glist().size(), 1) << "an effects drop places nothing";
    manager->undoChange();
    EXPECT_FALSE(target->useShadow()) << "one undo takes the effects back";
    EXPECT_FALSE(manager->canUndo());

    // The point is well away from the target, and the file's graphic is again expected at once. It
    // becomes the front graphic, which is why the centre is read from the front of the list.
    ASSERT_TRUE(drop(dragAt(NSMakePoint(400, 400), NSCommandKeyMask)));
    EXPECT_EQ(page->glist().size(), 2) << "with Command the file's graphic is placed";
    EXPECT_EQ(centreOf(page->glist().front()->bounds()), NSMakePoint(400, 400));
}

TEST_F(DropOntoPageTest, AQtDropOverTheWindowReachesThePage)
{
    Ref<EffectBox> shape = shapeAt(NSMakeRect(100, 100, 60, 40));
    WindowHost* host = window->host();
    ASSERT_TRUE(host);
    // The three events below hold a pointer to this data, not a copy, so it has to outlive them
    // all.
    QMimeData mime;
    mime.setColorData(QColor(Qt::yellow));
    const NSPoint base = page->convertPointToView(NSMakePoint(130, 120), nullptr);
    // Qt measures y down from the top of the host, the window up from its bottom edge. In a host
    // 800 high, a window y of 120 becomes 680.
    const QPointF at(base.x, host->height() - base.y);

    const NSPoint emptyBase = page->convertPointToView(NSMakePoint(400, 400), nullptr);
    QDragEnterEvent enter(QPoint(int(emptyBase.x), int(host->height() - emptyBase.y)), Qt::CopyAction | Qt::MoveAction,
                          &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the acceptance and the drop action can be
    // read from the event straight away.
    QCoreApplication::sendEvent(host, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the entry is taken where nothing takes the colour, so that moves follow";
    EXPECT_EQ(enter.dropAction(), Qt::IgnoreAction);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction) << "a generic drop is taken as a copy, never a move";
    QDropEvent dropEvent(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(host, &dropEvent);
    EXPECT_TRUE(dropEvent.isAccepted());
    // The drop point is the middle of the shape, away from its shadow side, so the colour goes to
    // the fill.
    EXPECT_EQ(shape->color()->toQColor(), QColor(Qt::yellow));
}

TEST(DragOperations, QtActionsAndOperationsMapBothWays)
{
    EXPECT_EQ(DragDestination::operationMaskFor(Qt::CopyAction), NSDragOperationCopy);
    // A Qt move stands for two operations, since a generic drop is also possible when the source
    // offers only a move.
    EXPECT_EQ(DragDestination::operationMaskFor(Qt::MoveAction), NSDragOperationGeneric | NSDragOperationMove);
    EXPECT_EQ(DragDestination::operationMaskFor(Qt::LinkAction), NSDragOperationLink);
    struct Case {
        unsigned operation;
        Qt::DropActions possible;
        Qt::DropAction expected;
    };
    // The result has to be among the possible actions. Generic prefers a copy and falls back to a
    // move when nothing else is offered, while a plain copy has no such fallback and gives
    // IgnoreAction when only a move is possible.
    const Case cases[] = {
        {NSDragOperationCopy, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {NSDragOperationGeneric, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {NSDragOperationGeneric, Qt::MoveAction, Qt::MoveAction},
        {NSDragOperationCopy, Qt::MoveAction, Qt::IgnoreAction},
        {NSDragOperationNone, Qt::CopyAction, Qt::IgnoreAction},
        {NSDragOperationLink, Qt::LinkAction | Qt::CopyAction, Qt::LinkAction},
    };
    // The operation is printed with a failure to help tell which row of the table went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(DragDestination::actionFor(c.operation, c.possible), c.expected) << c.operation;
}

// The pattern palette as the accepting scroll view sees it.
class RecordingPalette : public PatternDropOwner {
public:
    // The scroll view learns from its owner which type to register for and accept.
    QString pasteboardType() const override { return PatternPboardType; }
    bool addPattern(const Ref<Object>& pattern, const QImage&) override
    {
        // The reference keeps the pattern alive after the drop, so the test can look at it. The
        // picture passed along is ignored, and true reports the pattern as taken.
        added.append(pattern);
        return true;
    }
    QList<Ref<Object>> added;
};

TEST_F(DropOntoPageTest, APatternDraggedOverThePaletteScrollViewIsAcceptedAsACopy)
{
    // The palette is declared before the scroll view and so destroyed after it; the view is given
    // only its address.
    RecordingPalette palette;
    Ref<AcceptingScrollView> scrollView = makeRef<AcceptingScrollView>(NSMakeRect(0, 0, 200, 200));
    scrollView->setOwner(&palette);
    EXPECT_TRUE(scrollView->registeredDraggedTypes().contains(PatternPboardType));

    // A pattern without graphics is enough here, because only its name is compared after the drop.
    const float box[4] = {0, 0, 8, 8};
    ASSERT_TRUE(Pattern::writePatternToPasteboard(
        *makeRef<Pattern>(QStringLiteral("Dots"), box, 1, 8, 8, QList<Ref<Graphic>>{}), Pasteboard::drag()));
    // The scroll view is in no window, so the dragging info has none either and the point is given
    // directly.
    DraggingInfo info(Pasteboard::drag(), nullptr, NSMakePoint(10, 10), NSDragOperationCopy, 0, nullptr);
    EXPECT_EQ(scrollView->draggingEntered(&info), NSDragOperationCopy);
    ASSERT_TRUE(scrollView->performDragOperation(&info));
    ASSERT_EQ(palette.added.size(), 1);
    EXPECT_EQ(dynamic_cast<Pattern*>(palette.added.front().get())->patternName(), "Dots");

    // The same dragging info is used again after the pasteboard is refilled. It refers to the
    // pasteboard rather than to a copy of its contents, so the next call sees the new type.
    Pasteboard::drag()->declareTypes({NSStringPboardType}, nullptr);
    Pasteboard::drag()->setString(QStringLiteral("text"), NSStringPboardType);
    EXPECT_EQ(scrollView->draggingEntered(&info), NSDragOperationNone) << "other types are refused";
    Pasteboard::drag()->declareTypes({PatternPboardType}, nullptr);
    // The type is the right one this time, so the refusal has to come from reading the data. The
    // count stays at 1, from the first drop.
    Pasteboard::drag()->setData("damaged", PatternPboardType);
    EXPECT_FALSE(scrollView->performDragOperation(&info)) << "no readable pattern, nothing added";
    EXPECT_EQ(palette.added.size(), 1);
}

}
