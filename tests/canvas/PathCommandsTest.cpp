/*
 * Runs the path commands on a small page and checks the result, the menu state and the undo
 * records. Set-up puts a polyline, two kinds of Bezier path and a plain shape on the page; a test
 * selects some of them, often picks an active point, performs a command by its action name, then
 * undoes and redoes it while comparing saved points, widths or page order. Knob drags and arc
 * edits go another way: a change is made first and the edit runs inside record(). Selecting comes
 * before picking a point, as the commands read both.
 */
#include "CanvasTestSupport.h"
#include "effects/paths/PathCommands.h"
#include "canvas/undo/ArcMoveChange.h"
#include "canvas/undo/ChangeManager.h"
#include "canvas/undo/CreateGraphicsListChange.h"
#include "canvas/undo/MoveBezierPoints.h"
#include "canvas/undo/MovePointChange.h"
#include "effects/shapes/Arc.h"
#include "effects/text/GXGraphic.h"
#include "effects/paths/MBezier.h"
#include "effects/shapes/MCircle.h"
#include "effects/paths/MPolyBez.h"
#include "effects/paths/MPolyLine.h"
#include "effects/shapes/PaintBrush.h"
#include "effects/text/PathText.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/menus/MenuItem.h"
#include "tests/support/ScriptedEvents.h"
#include <optional>

namespace {

using GraphicList = GraphicView::GraphicList;

// Builds a path through the anchors, given in the path's own coordinates; origin is the
// translation that places it on the page. The path is returned without being inserted.
template <class T>
Ref<T> pathThrough(const std::vector<NSPoint>& anchors, NSPoint origin)
{
    Ref<T> path = Graphic::make<T>();
    const int f = path->floatsPerSegment();
    std::vector<float> floats;
    // Each anchor is repeated until its share of floats is filled. With 2 floats per point it goes
    // in once; with 6 it goes in three times, so both control points start on the anchor.
    for (NSPoint p : anchors)
        for (int j = 0; j < f; j += 2)
            floats.insert(floats.end(), {p.x, p.y});
    path->setTranslation(origin);
    // The length counts segments, one fewer than the anchors: three anchors give a length of 2.
    // The type bytes are one per anchor.
    path->setLength(int(anchors.size()) - 1, floats, std::vector<std::uint8_t>(anchors.size(), f == 2 ? 3 : 5));
    return path;
}

// An arc stand-in: its angles, radius and bounds, as the arc records read and set them.
class TestArc : public Graphic {
public:
    float start = 0, end = 90, arcRadius = 10;
    void getStartAngle(float* s, float* e, float* r, NSRect* rect) const override
    {
        *s = start;
        *e = end;
        *r = arcRadius;
        *rect = bounds_;
    }
    void setStartAngle(float s, float e, float r, const NSRect& rect) override
    {
        // The values are kept as given, with nothing derived from them, so the undo test can
        // compare exactly.
        start = s;
        end = e;
        arcRadius = r;
        bounds_ = rect;
    }
};

class PathCommandsTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // The scripted input is made after the page and dropped before it, in the reverse order of
        // set-up.
        events.emplace();
        line = pathThrough<MPolyLine>({{0, 0}, {40, 0}, {40, 30}}, {100, 100});
        curve = pathThrough<MBezier>({{0, 0}, {50, 20}, {90, 0}}, {200, 300});
        spline = pathThrough<MPolyBez>({{0, 0}, {30, 30}}, {300, 100});
        shape = TestShape::at(400, 400);
        // Inserted from back to front, so the page list reads line, curve, spline, shape. The
        // order checks below depend on this.
        for (Graphic* g : std::initializer_list<Graphic*>{shape.get(), spline.get(), curve.get(), line.get()})
            view->insertGraphic(g);
        view->deselectAll(view.get());
    }
    void TearDown() override
    {
        events.reset();
        PageFixture::TearDown();
    }
    // The marks on the graphics come first, then getSelection() brings the view's list into line
    // with them. An empty list leaves nothing selected.
    void selectOnly(std::initializer_list<Graphic*> graphics)
    {
        view->deselectAll(view.get());
        for (Graphic* g : graphics)
            g->select();
        view->getSelection();
    }
    bool enabled(const char* action)
    {
        MenuItem item(QString::fromLatin1(action), QString::fromLatin1(action));
        return view->validateMenuItem(&item);
    }
    // Sends the action by name, as a menu would, without asking first whether it is enabled; the
    // split test uses this to perform a command that has nothing to act on. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void perform(const char* action)
    {
        MenuItem item(QString::fromLatin1(action), QString::fromLatin1(action));
        ASSERT_TRUE(view->performAction(QString::fromLatin1(action), &item)) << action;
    }
    // Returns a copy, so a saved result stays as it was while the path is edited. The cast is
    // unchecked: the graphic has to be an MPoly.
    static std::vector<float> pointsOf(const Graphic& g) { return static_cast<const MPoly&>(g).points(); }
    // The page's graphics from front to back as bare pointers, so a comparison checks identity and
    // order at once.
    QList<Graphic*> order() const
    {
        QList<Graphic*> list;
        for (const Ref<Graphic>& g : view->glist())
            list.append(g.get());
        return list;
    }
    // The text effect is not put on the page; the caller inserts it.
    static Ref<GXGraphic> textEffect(const QString& string)
    {
        Ref<GXGraphic> text = Graphic::make<GXGraphic>();
        text->setFont(Font::fontWithName(QStringLiteral("Helvetica"), 20));
        text->setStringValue(string);
        return text;
    }

    // Optional, so that SetUp and TearDown decide when it begins and ends and not the fixture's
    // constructor and destructor.
    std::optional<ScriptedEvents> events;
    Ref<MPolyLine> line;
    Ref<MBezier> curve;
    Ref<MPolyBez> spline;
    Ref<TestShape> shape;
};

TEST_F(PathCommandsTest, ThePathMenuEnablesForTheRightSelections)
{
    Ref<GXGraphic> text = Graphic::make<GXGraphic>();
    Ref<MCircle> oval = Graphic::make<MCircle>();
    view->insertGraphic(text.get());
    view->insertGraphic(oval.get());
    // The selected point (a knob code) of the first selected path; 0 leaves none selected.
    const int middle = line->codeForPoint(1), last = line->codeForPoint(2);
    // Each row gives the selected graphics, an action, whether the action should be enabled, and a
    // point code for the first graphic. A row with a point must begin with a path, because the
    // code is set through an unchecked cast.
    const struct {
        std::vector<Graphic*> selected;
        const char* action;
        bool expected;
        int point = 0;
    } cases[] = {
        {{line.get(), curve.get()}, "joinPaths", true},
        {{line.get()}, "joinPaths", false},
        {{line.get(), shape.get()}, "joinPaths", false},
        {{line.get(), curve.get(), spline.get()}, "joinPaths", false},
        {{curve.get(), spline.get()}, "tighten", true},
        {{curve.get(), line.get()}, "tighten", false},  // a polyline has no control points
        {{}, "loosen", false},
        {{spline.get()}, "loosen", true},
        {{curve.get()}, "collapse", true},
        {{shape.get()}, "collapse", false},
        {{curve.get()}, "animate", true},
        {{line.get()}, "animate", false},
        {{text.get(), oval.get(), line.get()}, "makeSpline", true},
        {{oval.get(), curve.get()}, "makeSpline", false},  // already a Bezier path
        {{oval.get(), shape.get()}, "makeSpline", false},  // a plain graphic carries no effects
        {{}, "makeSpline", false},
        {{text.get(), curve.get()}, "bindText", true},
        {{spline.get(), text.get()}, "bindText", true},
        {{text.get(), line.get()}, "bindText", false},  // a polyline is no Bezier path
        {{text.get(), curve.get(), spline.get()}, "bindText", false},
        {{curve.get()}, "bindText", false},
        {{line.get()}, "splitPath", true, middle},
        {{line.get()}, "splitPath", false},
        {{line.get()}, "splitPath", false, last},
        {{line.get(), curve.get()}, "splitPath", false, middle},
        {{line.get()}, "addPoint", true},
        {{line.get(), curve.get()}, "addPoint", false},
        {{shape.get()}, "addPoint", false},
        {{line.get()}, "deletePoint", true, last},
        {{line.get()}, "deletePoint", false},
        {{spline.get()}, "deletePoint", false, spline->codeForPoint(1)},  // two points are the fewest
        {{line.get(), curve.get(), spline.get()}, "reversePath", true},
        {{line.get(), shape.get()}, "reversePath", false},
        {{}, "reversePath", false},
    };
    for (const auto& c : cases) {
        // Selecting anew must also drop the point picked for an earlier row: splitPath with the
        // middle point is followed at once by a row that expects no point to be selected.
        view->deselectAll(view.get());
        for (Graphic* g : c.selected)
            g->select();
        view->getSelection();
        // Set after the selection is made, so that selecting does not clear it again.
        if (c.point)
            static_cast<MPoly*>(c.selected.front())->setActivePoint(c.point);
        EXPECT_EQ(enabled(c.action), c.expected) << c.action << " with " << c.selected.size() << " selected";
    }
}

// Each undo reads the lists as they are and gives back the ones from before; redo gives back those read.
TEST_F(PathCommandsTest, TighteningTwoPathsIsUndoneAndRedoneWhole)
{
    // The curve was built with its control points on the anchors, which would leave tighten
    // nothing to pull in.
    curve->loosen();
    spline->changeClosePath(false);
    // Two points of six floats each, in the order incoming control, anchor, outgoing control. The
    // second has its anchor at (30, 30) with controls at (20, 20) and (40, 40), so tighten has a
    // distance to shorten.
    spline->setLength(1, {0, 0, 0, 0, 10, 10, 20, 20, 30, 30, 40, 40}, {1, 5});
    const std::vector<float> curveBefore = pointsOf(*curve), splineBefore = pointsOf(*spline);
    selectOnly({curve.get(), spline.get()});
    perform("tighten");
    const std::vector<float> curveAfter = pointsOf(*curve), splineAfter = pointsOf(*spline);
    // Makes sure the command changed both paths; otherwise the undo checks below would pass
    // without proving anything.
    ASSERT_NE(curveAfter, curveBefore);
    ASSERT_NE(splineAfter, splineBefore);
    for (int cycle = 0; cycle < 3; ++cycle) {
        manager->undoChange();
        EXPECT_EQ(pointsOf(*curve), curveBefore) << cycle;
        EXPECT_EQ(pointsOf(*spline), splineBefore) << cycle;
        manager->redoChange();
        EXPECT_EQ(pointsOf(*curve), curveAfter) << cycle;
        EXPECT_EQ(pointsOf(*spline), splineAfter) << cycle;
    }
    // Room is counted in points: the curve's 2 segments need room for 3, and six swaps of the
    // point lists must not have added to that.
    EXPECT_EQ(curve->room(), curve->length() + 1) << "the lists do not grow over the cycles";
}

TEST_F(PathCommandsTest, JoinPathsReplacesBothAndIsUndone)
{
    selectOnly({line.get(), curve.get()});
    perform("joinPaths");
    ASSERT_EQ(view->slist().size(), 1);
    Graphic* joined = view->slist().first().get();
    ASSERT_TRUE(joined->isKindOf<MPolyBez>());
    EXPECT_EQ(view->glist().first().get(), joined);
    EXPECT_EQ(view->glist().size(), 3);
    // The line and the curve bring 2 segments each, and one more bridges the gap between them.
    EXPECT_EQ(static_cast<MPoly*>(joined)->length(), 5);
    manager->undoChange();
    EXPECT_EQ(view->glist().size(), 4);
    EXPECT_TRUE(view->glist().contains(Ref<Graphic>(line)));
    EXPECT_FALSE(view->glist().contains(Ref<Graphic>(joined)));
    manager->redoChange();
    // Compared by pointer: redo brings back the same joined path and does not build a new one.
    EXPECT_EQ(view->glist().first().get(), joined);
}

// The animation loosens once a frame until a key is pressed, and is one record.
TEST_F(PathCommandsTest, AnimateIsOneLoosenStepThatAKeyEnds)
{
    selectOnly({curve.get()});
    // Puts the control points on the anchors, so the distance measured after the animation comes
    // from its frames alone.
    curve->collapse();
    const std::vector<float> before = pointsOf(*curve);
    // Half a step past the fifth frame, so the count does not depend on whether a key that falls
    // exactly on a frame comes before or after it.
    events->script.key(NSKeyDown, 0, QStringLiteral("x"), 5.5 * PathCommands::AnimationStep);
    perform("animate");
    // Each frame moves the control point 5 units along x, so five frames put it 25 from its
    // anchor.
    EXPECT_EQ(curve->incoming(1).x - curve->anchor(1).x, 5 * 5) << "five frames passed before the key";
    EXPECT_TRUE(EventQueue::shared().isEmpty()) << "the key ends the animation and is taken";
    ASSERT_TRUE(manager->canUndo());
    EXPECT_EQ(manager->lastChange()->changeName(), QStringLiteral("Loosen Points"));
    manager->undoChange();
    EXPECT_EQ(pointsOf(*curve), before);
}

TEST_F(PathCommandsTest, PointDragsAreUndoneAsMovesOfThePointOrItsControls)
{
    selectOnly({line.get()});
    // Code 3 names the middle anchor of the polyline, as the checks on anchor(1) show.
    line->setActivePoint(3);
    // Asked for before the point moves, since undo has to return to the position held now. The
    // kind of change depends on the path and on what is being dragged.
    Ref<Change> move = view->resizeChangeFor(line.get());
    ASSERT_TRUE(move->isKindOf<MovePointChange>());
    record(move, [&] { line->moveCorner(3, NSMakePoint(160, 90), false); });
    EXPECT_EQ(move->changeName(), QStringLiteral("Move Point"));
    manager->undoChange();
    EXPECT_EQ(line->anchor(1), NSMakePoint(40, 0));
    manager->redoChange();
    // The drag went to (160, 90) on the page; less the path's origin of (100, 100) that is (60,
    // -10) in its own coordinates.
    EXPECT_EQ(line->anchor(1), NSMakePoint(60, -10));

    selectOnly({curve.get()});
    curve->setActivePoint(8);
    // Moves the controls off the anchor, so that the hit test below can tell the handle from the
    // point itself.
    curve->loosen();
    const NSPoint in = curve->incoming(1), out = curve->outgoing(1);
    // Code 8 is the outgoing control of the middle anchor. With a handle hit and not the anchor,
    // the view answers with a MoveBezierPoints change, which covers both controls.
    ASSERT_EQ(curve->checkIfKnobHit(curve->convertPointToView(out)), 8);
    ASSERT_TRUE(curve->handleMoved());
    Ref<Change> handle = view->resizeChangeFor(curve.get());
    ASSERT_TRUE(handle->isKindOf<MoveBezierPoints>());
    // The target is written in the path's own coordinates and converted, because moveCorner takes
    // a point on the page.
    record(handle, [&] { curve->moveCorner(8, curve->convertPointToView(NSMakePoint(80, 40)), false); });
    manager->undoChange();
    EXPECT_EQ(curve->incoming(1), in);
    EXPECT_EQ(curve->outgoing(1), out);
    EXPECT_EQ(curve->anchor(1), NSMakePoint(50, 20));
}

TEST_F(PathCommandsTest, AnArcChangeRestoresItsAnglesRadiusAndBoundsTogether)
{
    Ref<TestArc> arc = Graphic::make<TestArc>();
    arc->setBounds(NSMakeRect(10, 10, 20, 20));
    Ref<ArcMoveChange> change = makeRef<ArcMoveChange>(view.get(), arc.get());
    // One call sets the angles, the radius and the bounds, and one record has to bring back the
    // four values together.
    record(change, [&] { arc->setStartAngle(30, 200, 25, NSMakeRect(0, 0, 50, 50)); });
    manager->undoChange();
    EXPECT_EQ(arc->start, 0);
    EXPECT_EQ(arc->end, 90);
    EXPECT_EQ(arc->arcRadius, 10);
    EXPECT_EQ(arc->bounds(), NSMakeRect(10, 10, 20, 20));
    manager->redoChange();
    EXPECT_EQ(arc->end, 200);
    EXPECT_EQ(arc->bounds(), NSMakeRect(0, 0, 50, 50));

    // A drag of an effect arc's knobs is recorded so: undo gives back the sweep and the place.
    Ref<Arc> effectArc = Graphic::make<Arc>();
    effectArc->setStartAngle(0, 90, 50, NSMakeRect(450, 50, 100, 100));
    effectArc->getReadyToDisplay();
    view->insertGraphic(effectArc.get());
    selectOnly({effectArc.get()});
    const NSRect bounds = effectArc->bounds();
    Ref<Change> drag = view->resizeChangeFor(effectArc.get());
    ASSERT_TRUE(drag->isKindOf<ArcMoveChange>());
    // Two knob moves share one record: the first alters the sweep, the second the place, and a
    // single undo takes back both.
    record(drag, [&] {
        effectArc->moveCorner(Arc::EndKnob, NSMakePoint(450, 100), false);
        effectArc->moveCorner(Arc::CenterKnob, NSMakePoint(600, 200), false);
    });
    // Shows that the drag did change the sweep, without which the checks after the undo would mean
    // nothing.
    ASSERT_NE(effectArc->endAngle(), 90);
    manager->undoChange();
    EXPECT_FLOAT_EQ(effectArc->startAngle(), 0);
    EXPECT_FLOAT_EQ(effectArc->endAngle(), 90);
    EXPECT_FLOAT_EQ(effectArc->radius(), 50);
    EXPECT_EQ(effectArc->drawRect(), NSMakeRect(450, 50, 100, 100));
    EXPECT_EQ(effectArc->bounds(), bounds);
}

// A trace's graphics go as one record: undo takes them all away, redo puts them back in their order.
TEST_F(PathCommandsTest, AnAutotraceIsUndoneAndRedoneAsOneStep)
{
    const QList<Ref<Graphic>> traced{Ref<Graphic>(pathThrough<MPolyBez>({{0, 0}, {5, 9}}, {10, 10})),
                                     Ref<Graphic>(pathThrough<MPolyLine>({{0, 0}, {9, 5}}, {20, 20}))};
    // The change is given the same list that is then added to the page, so it knows which graphics
    // to take out and put back.
    Ref<CreateGraphicsListChange> change = makeRef<CreateGraphicsListChange>(view.get(), traced);
    record(change, [&] { view->addGraphics(traced); });
    const QList<Ref<Graphic>> after = view->glist();
    EXPECT_EQ(change->changeName(), QStringLiteral("Autotrace"));
    manager->undoChange();
    // What remains is the four graphics from set-up.
    EXPECT_EQ(view->glist().size(), 4);
    for (const Ref<Graphic>& g : traced)
        EXPECT_FALSE(view->glist().contains(g));
    manager->redoChange();
    EXPECT_EQ(view->glist(), after);
}

// Bind Text takes the text effect and the Bezier path in either order to the same text along the path,
// in front and selected, as one step; a text the path text cannot hold changes nothing.
TEST_F(PathCommandsTest, BindTextMakesOneTextAlongThePathFromEitherOrder)
{
    Ref<GXGraphic> text = textEffect(QStringLiteral("Along"));
    view->insertGraphic(text.get());
    view->deselectAll(view.get());
    const QList<Graphic*> before = order();
    QList<QByteArray> bytes;
    QList<std::vector<float>> points;
    for (const GraphicList& pair : {GraphicList{text, curve}, GraphicList{curve, text}}) {
        // The selection list is set directly because its order is what is being tested; one
        // gathered from the page would come in page order both times.
        view->state().slist = pair;
        perform("bindText");
        ASSERT_EQ(view->slist().size(), 1);
        auto* bound = dynamic_cast<PathText*>(view->slist().first().get());
        ASSERT_TRUE(bound);
        EXPECT_EQ(view->glist().first().get(), bound);
        // Two graphics leave the page and one arrives.
        EXPECT_EQ(view->glist().size(), before.size() - 1);
        EXPECT_FALSE(view->glist().contains(Ref<Graphic>(curve)) || view->glist().contains(Ref<Graphic>(text)));
        EXPECT_TRUE(view->groupInSlist()) << "Ungroup takes it apart again";
        bytes.append(bound->bytes());
        points.append(bound->points());
        EXPECT_EQ(manager->lastChange()->changeName(), QStringLiteral("Bind Text"));
        manager->undoChange();
        EXPECT_EQ(order(), before);
        manager->redoChange();
        EXPECT_EQ(view->glist().first().get(), bound);
        // Undone once more, so the second round starts from the same page with the text and the
        // curve back in place.
        manager->undoChange();
    }
    EXPECT_EQ(bytes[0], QByteArray("Along"));
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_EQ(points[0], points[1]);
    // Binding takes over the curve's points unchanged.
    EXPECT_EQ(points[0], pointsOf(*curve));

    // Clears the records of the rounds above, so that canUndo() at the end speaks only for the
    // refused command.
    manager->reset();
    text->setStringValue(QStringLiteral("\u65e5\u672c"));  // no character of the path text's encoding
    view->state().slist = {text, curve};
    // The menu looks at the kinds of graphics selected and not at the characters, so the command
    // is enabled and the refusal comes when it runs.
    ASSERT_TRUE(enabled("bindText"));
    perform("bindText");
    EXPECT_EQ(order(), before) << "both graphics stay";
    EXPECT_FALSE(manager->canUndo());
}

// The pieces take the path's place, both selected; undo gives the path back. A path with no point to
// split at is left alone and nothing is recorded.
TEST_F(PathCommandsTest, SplitPathPutsTwoPiecesWhereThePathWas)
{
    selectOnly({line.get()});
    // The path is selected but none of its points is.
    perform("splitPath");
    EXPECT_EQ(order(), (QList<Graphic*>{line.get(), curve.get(), spline.get(), shape.get()}));
    EXPECT_FALSE(manager->canUndo()) << "no point selected: nothing to split, nothing recorded";

    line->setActivePoint(line->codeForPoint(1));
    perform("splitPath");
    // One of the four graphics goes and two pieces come, which makes five.
    ASSERT_EQ(view->glist().size(), 5);
    auto* first = dynamic_cast<MPolyLine*>(view->glist()[0].get());
    auto* second = dynamic_cast<MPolyLine*>(view->glist()[1].get());
    ASSERT_TRUE(first && second && first != line.get());
    // The line runs (0, 0), (40, 0), (40, 30). Split at its middle, the first piece ends at (40,
    // 0) and the second begins there, so the shared point belongs to both.
    EXPECT_EQ(first->anchor(1), NSMakePoint(40, 0));
    EXPECT_EQ(second->anchor(0), NSMakePoint(40, 0));
    EXPECT_EQ(view->slist().size(), 2);
    EXPECT_EQ(view->glist()[2].get(), curve.get());
    manager->undoChange();
    EXPECT_EQ(order(), (QList<Graphic*>{line.get(), curve.get(), spline.get(), shape.get()}));
    manager->redoChange();
    // Redo puts back the very pieces that the command made, in the same order.
    EXPECT_EQ(view->glist()[0].get(), first);
    EXPECT_EQ(view->glist()[1].get(), second);
}

// The pieces of a path lying behind other graphics stay behind them, in the path's place in the stack,
// so that the page looks as it did: the path in front keeps covering them.
TEST_F(PathCommandsTest, SplitPathKeepsThePiecesInThePathsPlaceBehindTheGraphicsInFront)
{
    // The curve is second from the front, so its pieces belong at places 1 and 2, with the line
    // before them and the spline and the shape after.
    selectOnly({curve.get()});
    curve->setActivePoint(curve->codeForPoint(1));
    perform("splitPath");
    ASSERT_EQ(view->glist().size(), 5);
    EXPECT_EQ(view->glist()[0].get(), line.get()) << "the path in front stays in front";
    auto* first = dynamic_cast<MBezier*>(view->glist()[1].get());
    auto* second = dynamic_cast<MBezier*>(view->glist()[2].get());
    ASSERT_TRUE(first && second && first != curve.get() && second != curve.get());
    EXPECT_EQ(first->anchor(1), second->anchor(0)) << "split at the selected point";
    EXPECT_EQ(view->glist()[3].get(), spline.get());
    EXPECT_EQ(view->glist()[4].get(), shape.get());
    EXPECT_EQ(view->slist().size(), 2) << "both pieces selected";
}

// Each point edit is one step whose undo gives back the points and, for a brush stroke, the widths.
TEST_F(PathCommandsTest, PointEditsAreUndoneWithABrushStrokesWidths)
{
    Ref<PaintBrush> brush = pathThrough<PaintBrush>({{0, 0}, {20, 0}, {40, 10}}, {50, 50});
    // The widths are uneven on purpose: three equal ones would read the same after a reversal.
    const std::vector<float> widths{2, 6, 10};
    // No count is passed with the pointer, so the array must hold one width for each point, here
    // three.
    brush->setWeights(widths.data());
    view->insertGraphic(brush.get());
    // Only the first length() + 1 widths are taken, one for each point the brush has at the moment
    // of the call. After addPoint that is four, after deletePoint two.
    const auto widthsOf = [&brush] {
        return std::vector<float>(brush->weights().begin(), brush->weights().begin() + brush->length() + 1);
    };
    for (const char* edit : {"addPoint", "deletePoint", "reversePath"}) {
        SCOPED_TRACE(edit);
        selectOnly({brush.get()});
        brush->setActivePoint(brush->codeForPoint(1));
        const std::vector<float> points = pointsOf(*brush);
        perform(edit);
        const std::vector<float> editedPoints = pointsOf(*brush), editedWidths = widthsOf();
        ASSERT_NE(editedWidths, widths);
        manager->undoChange();
        EXPECT_EQ(pointsOf(*brush), points);
        EXPECT_EQ(widthsOf(), widths);
        manager->redoChange();
        EXPECT_EQ(pointsOf(*brush), editedPoints);
        EXPECT_EQ(widthsOf(), editedWidths);
        // Brings the brush back to its first state, so each edit starts from the same points and
        // widths.
        manager->undoChange();
    }
    selectOnly({line.get()});
    line->setActivePoint(line->codeForPoint(1));
    perform("addPoint");
    EXPECT_EQ(line->length(), 3);
    EXPECT_EQ(manager->lastChange()->changeName(), QStringLiteral("Add Point"));
    manager->undoChange();
    EXPECT_EQ(line->length(), 2);
}


// Undo and redo of Add Point and Delete Point give the path back the point the user had selected, so that
// the next point command acts on it: after Add Point at the end is undone, Delete Point removes that
// end point rather than reach past the path.
TEST_F(PathCommandsTest, UndoingAPointEditGivesBackTheSelectedPoint)
{
    struct Case {
        const char* edit;
        int point;
    };
    for (MPoly* path : std::initializer_list<MPoly*>{line.get(), curve.get()}) {
        // Both paths have points 0 to 2, so 2 is the end and 1 the middle; adding and deleting are
        // tried at both.
        for (const Case& c : {Case{"addPoint", 2}, Case{"addPoint", 1}, Case{"deletePoint", 2}, Case{"deletePoint", 1}}) {
            SCOPED_TRACE(std::string(path->isa()->name().toStdString()) + " " + c.edit + " at " + std::to_string(c.point));
            selectOnly({path});
            path->setActivePoint(path->codeForPoint(c.point));
            const int selected = path->activePoint();
            const std::vector<float> points = pointsOf(*path);
            const NSPoint picked = path->anchor(c.point);
            perform(c.edit);
            // What the edit leaves selected is noted and not prescribed; redo has only to bring
            // back the same code.
            const int selectedAfter = path->activePoint();
            manager->undoChange();
            EXPECT_EQ(path->activePoint(), selected);
            manager->redoChange();
            EXPECT_EQ(path->activePoint(), selectedAfter);
            // Back to the unedited path, so that the deletePoint below acts on the point that undo
            // selected again.
            manager->undoChange();
            ASSERT_EQ(pointsOf(*path), points);

            perform("deletePoint");
            EXPECT_EQ(path->length(), 1);
            // Runs up to and including length(), since a path has one more anchor than it has
            // segments.
            for (int k = 0; k <= path->length(); ++k)
                EXPECT_NE(path->anchor(k), picked) << "the selected point is the one deleted";
            // The path is shared by the four cases and has to be whole again for the next one.
            manager->undoChange();
            ASSERT_EQ(pointsOf(*path), points);
        }
    }
}

// A selected point code that names no point of the path (one a longer path had) makes Add Point and
// Delete Point act at the end, as with no point selected, and the path cannot be split there.
TEST_F(PathCommandsTest, ASelectedPointPastThePathActsAsTheEnd)
{
    Ref<PaintBrush> brush = pathThrough<PaintBrush>({{0, 0}, {20, 0}, {40, 10}}, {50, 50});
    const std::vector<float> widths{2, 6, 10};
    brush->setWeights(widths.data());
    view->insertGraphic(brush.get());
    for (MPoly* path : std::initializer_list<MPoly*>{line.get(), curve.get(), brush.get()}) {
        SCOPED_TRACE(path->isa()->name().toStdString());
        selectOnly({path});
        const NSPoint last = path->anchor(path->length());
        // The paths have points 0 to 2 here, so this code stands for point 5, which none of them
        // has.
        path->setActivePoint(path->codeForPoint(path->length() + 3));
        EXPECT_FALSE(enabled("splitPath"));
        perform("addPoint");
        ASSERT_EQ(path->length(), 3);
        // The old end keeps index 2 and the added point is number 3, behind it.
        EXPECT_EQ(path->anchor(2), last) << "the new point follows the last one";
        // Set again, as the path has grown and the edit may have selected another point. It now
        // stands for point 6.
        path->setActivePoint(path->codeForPoint(path->length() + 3));
        perform("deletePoint");
        // The first deletion takes out the point just added, the second the original end, which
        // leaves one segment.
        perform("deletePoint");
        ASSERT_EQ(path->length(), 1);
        // The remaining end is the original middle point: (50, 20) for the curve, (40, 0) for the
        // line and (20, 0) for the brush.
        EXPECT_EQ(path->anchor(1), NSMakePoint(path == curve.get() ? 50 : path == line.get() ? 40 : 20, path == curve.get() ? 20 : 0));
    }
}

}
