#include "EffectInspectorFixture.h"
#include "app/controls/SliderDualActing.h"
#include "effects/shapes/Arc.h"
#include "effects/text/GXGraphic.h"
#include "graphics/shapes/Rectangle.h"
#include "effects/shapes/MCircle.h"
#include "effects/paths/MPolyLine.h"
#include "effects/shapes/MRectangle.h"
#include "graphics/shapes/BoxGraphic.h"
#include "graphics/shapes/Circle.h"
#include "graphics/GeometryBound.h"
#include "graphics/groups/Group.h"
#include "inspectors/effects/RotSliderView.h"
#include "inspectors/geometry/ScaleRotInspector.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "tests/support/FakeServices.h"
#include <cmath>

namespace {

// The size and location fields over two selected effect graphics on a 400 x 300 page: a at (10, 10) and
// b at (100, 100), both 50 x 40.
class SizeAndScale : public EffectInspectorTest {
protected:
    void SetUp() override
    {
        EffectInspectorTest::SetUp();
        settings.set("RulerUnits", 2);
    }
    void TearDown() override
    {
        NSApp->setCurrentEvent(nullptr);
        EffectInspectorTest::TearDown();
    }
    ScaleRotInspector* showScaleRot() { return show<ScaleRotInspector>(controller->graphicInspector()); }
    // Over two rectangles in place of the effect graphics, whose bounds take in their effects.
    SizeLocInspector* showSizeLoc()
    {
        auto* shown = dynamic_cast<SizeLocInspector*>(controller->sizeLocInspector());
        for (int i = 0; i < 2; ++i) {
            r[i] = Graphic::make<Rectangle>();
            r[i]->setBounds(i ? NSMakeRect(100, 100, 50, 40) : NSMakeRect(10, 10, 50, 40));
            page->insertIntoGlist(r[i].get(), 0);
        }
        select({r[0].get(), r[1].get()});
        controller->loadInspector(shown);
        EXPECT_TRUE(shown && shown->isLoaded());
        return shown;
    }
    // Typed into the field; Return sends its action, Tab only ends the editing.
    static void type(TextField* field, const char* text, bool andReturn = true)
    {
        field->setStringValue(QString::fromLatin1(text));
        field->textDidEndEditing(andReturn ? NSReturnTextMovement : NSTabTextMovement);
    }
    static std::function<void()> typing(TextField* field, const char* text)
    {
        return [field, text] { type(field, text); };
    }
    std::function<void()> nudging(SizeLocInspector* inspector, bool size, int tag)
    {
        return [inspector, size, tag] {
            Matrix* matrix = size ? inspector->sizeNudgeMatrix() : inspector->locNudgeMatrix();
            ASSERT_TRUE(matrix);
            click(matrix, tag);
        };
    }
    int entries() const { return document->numberOfDoneChanges(); }

    TestSettings settings;
    Ref<Graphic> r[2];
};

struct GeometryRow {
    const char* name;
    std::function<void()> act;
    NSRect a, b;  // the bounds each then has
};

// Each control of the size and location fields moves or sizes both graphics under its own undo name,
// and undo gives each its own bounds back.
TEST_F(SizeAndScale, EachSizeAndLocationControlIsOneUndoableChangeOfTheSelection)
{
    SizeLocInspector* inspector = showSizeLoc();
    ASSERT_TRUE(inspector);
    const NSRect ownA = r[0]->bounds(), ownB = r[1]->bounds();
    const GeometryRow rows[] = {
        {"Change Width", typing(inspector->sizeW(), "80"), {10, 10, 80, 40}, {100, 100, 80, 40}},
        {"Change Height", typing(inspector->sizeH(), "70"), {10, 10, 50, 70}, {100, 100, 50, 70}},
        {"Horizontal Move", typing(inspector->originX(), "30"), {30, 10, 50, 40}, {30, 100, 50, 40}},
        // y 20 below the page top (300): the top edges go to 280.
        {"Vertical Move", typing(inspector->originY(), "20"), {10, 240, 50, 40}, {100, 240, 50, 40}},
        {"Resize", nudging(inspector, true, 1), {10, 10, 51, 40}, {100, 100, 51, 40}},
        {"Move", nudging(inspector, false, 2), {10, 11, 50, 40}, {100, 101, 50, 40}},
    };
    for (const GeometryRow& row : rows) {
        SCOPED_TRACE(row.name);
        inspector->loadInspector({}, page.get());
        const int before = entries();
        row.act();
        EXPECT_EQ(r[0]->bounds(), row.a);
        EXPECT_EQ(r[1]->bounds(), row.b);
        ASSERT_EQ(entries(), before + 1);
        EXPECT_EQ(document->lastChange()->changeName(), row.name);
        document->undoChange();
        EXPECT_EQ(r[0]->bounds(), ownA);
        EXPECT_EQ(r[1]->bounds(), ownB);
    }
}

// Text that is no number, or whose value in points is not finite, changes nothing and records nothing.
TEST_F(SizeAndScale, UnfitTypedNumbersLeaveNoEntry)
{
    SizeLocInspector* inspector = showSizeLoc();
    ASSERT_TRUE(inspector);
    const NSRect ownA = r[0]->bounds(), ownB = r[1]->bounds();
    // In inches 1e38 is a float whose value in points is not.
    const std::pair<int, const char*> cases[] = {{2, "nan"}, {2, "1e39"}, {2, "abc"}, {2, ""}, {0, "1e38"}, {0, "-1e38"}};
    for (const auto& [units, text] : cases) {
        settings.set("RulerUnits", units);
        for (TextField* field : {inspector->sizeW(), inspector->sizeH(), inspector->originX(), inspector->originY()}) {
            inspector->loadInspector({}, page.get());
            const int before = entries();
            type(field, text);
            EXPECT_EQ(entries(), before) << text << " units " << units;
            EXPECT_EQ(r[0]->bounds(), ownA) << text;
            EXPECT_EQ(r[1]->bounds(), ownB) << text;
        }
    }
}

// A number the document could not hold again, or a size that is not a positive number of at least a
// point, is refused as it is typed: the person reads why, the field shows the stored value again, and
// neither the graphics nor the undo list nor the document's edited state change.
TEST_F(SizeAndScale, PlacesAndSizesADocumentCannotHoldAreRefusedWithTheReason)
{
    SizeLocInspector* inspector = showSizeLoc();
    ASSERT_TRUE(inspector);
    const NSRect ownA = r[0]->bounds(), ownB = r[1]->bounds();
    const struct {
        int units;
        TextField* field;
        const char* text;
        const char* reason;
    } cases[] = {
        {2, inspector->sizeW(), "3e9", "1,000,000 points"},
        {2, inspector->originX(), "-1e30", "1,000,000 points"},
        {2, inspector->originY(), "3e9", "1,000,000 points"},
        // 30,000 inches are 2,160,000 points.
        {0, inspector->sizeW(), "30000", "13888.89 in"},
        // In points the typed y is in bound, but the top edge it gives lies past the bound.
        {2, inspector->originY(), "-999900", "1,000,000 points"},
        {2, inspector->sizeH(), "-5", "positive number"},
        {2, inspector->sizeW(), "0", "positive number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        settings.set("RulerUnits", c.units);
        inspector->loadInspector({}, page.get());
        const QString stored = c.field->stringValue();
        document->clean();
        const int before = entries();
        const size_t asked = presenter.questions().size();
        presenter.answerAlert(1);
        type(c.field, c.text);
        ASSERT_EQ(presenter.questions().size(), asked + 1) << "the reason is shown";
        EXPECT_EQ(presenter.questions().back().title, "Size and Position");
        EXPECT_TRUE(presenter.questions().back().message.contains(QLatin1String(c.reason)))
            << qPrintable(presenter.questions().back().message);
        EXPECT_EQ(c.field->stringValue(), stored);
        EXPECT_EQ(entries(), before);
        EXPECT_FALSE(document->isDirty());
        EXPECT_EQ(r[0]->bounds(), ownA);
        EXPECT_EQ(r[1]->bounds(), ownB);
    }
}

// Text that is no number gives the field the stored value back, without a question.
TEST_F(SizeAndScale, TextThatIsNoNumberShowsTheStoredValueAgain)
{
    SizeLocInspector* inspector = showSizeLoc();
    for (TextField* field : {inspector->sizeW(), inspector->sizeH(), inspector->originX(), inspector->originY()}) {
        inspector->loadInspector({}, page.get());
        const QString stored = field->stringValue();
        type(field, "abc");
        EXPECT_EQ(field->stringValue(), stored);
    }
    EXPECT_TRUE(presenter.questions().empty());
}

// The bound holds for the box the document stores, worked out on a copy of each graphic: a width that
// is within the bound by itself is still refused when it would carry an effect graphic's far edge past it.
TEST_F(SizeAndScale, AWidthThatWouldCarryTheFarEdgePastTheBoundIsRefused)
{
    settings.set("Extra_Precise", "yes");
    Ref<Graphic> shape = Graphic::make<MRectangle>();
    shape->setBounds(NSMakeRect(500000, 10, 50, 40));
    page->insertIntoGlist(shape.get(), 0);
    auto* inspector = dynamic_cast<SizeLocInspector*>(controller->sizeLocInspector());
    select({shape.get()});
    controller->loadInspector(inspector);
    const NSRect own = shape->bounds();
    const int before = entries();
    presenter.answerAlert(1);
    type(inspector->sizeW(), "600000");
    EXPECT_EQ(shape->bounds(), own);
    EXPECT_EQ(entries(), before);
    ASSERT_EQ(presenter.questions().size(), 1u);
    type(inspector->sizeW(), "400000");
    EXPECT_NEAR(shape->bounds().size.width, 400000, 1) << "a width that keeps it inside is taken";
}

// A nudge that would carry a graphic past the bound moves nothing and records nothing.
TEST_F(SizeAndScale, ANudgePastTheBoundMovesNothing)
{
    SizeLocInspector* inspector = showSizeLoc();
    const float atTheBound = GeometryBound::MaxCoordinate - 50;
    r[0]->setBounds(NSMakeRect(atTheBound, 10, 50, 40));
    select({r[0].get()});
    inspector->loadInspector({}, page.get());
    const int before = entries();
    const int beeps = Application::beepCount();
    nudging(inspector, false, 1)();
    EXPECT_EQ(r[0]->bounds().origin.x, atTheBound);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(Application::beepCount(), beeps + 1);
    nudging(inspector, false, 0)();
    EXPECT_EQ(r[0]->bounds().origin.x, atTheBound - 1) << "a nudge back inside is taken";
}

// A place or size typed in any unit lands as typed with Extra_Precise on; with it off the whole-point
// rule applies, and the field then shows where the graphic landed.
TEST_F(SizeAndScale, TypedValuesLandAsTypedInEveryUnit)
{
    SizeLocInspector* inspector = showSizeLoc();
    select({r[0].get()});
    const std::pair<const char*, const char*> typed[] = {{"3.5", "3.50"}, {"8", "8.00"}, {"1.27", "1.27"}, {"2.34", "2.34"}};
    for (int units : {0, 1, 3}) {
        settings.set("RulerUnits", units);
        settings.set("Extra_Precise", "yes");
        for (const auto& [text, shown] : typed)
            for (TextField* field : {inspector->originX(), inspector->originY(), inspector->sizeW(), inspector->sizeH()}) {
                SCOPED_TRACE(std::string(text) + " in units " + std::to_string(units));
                inspector->loadInspector({}, page.get());
                type(field, text);
                EXPECT_EQ(field->stringValue(), QLatin1String(shown));
            }
    }
    // Whole points: the nearest to the typed place or size, wherever the graphic was before.
    settings.set("RulerUnits", 1);
    settings.set("Extra_Precise", "no");
    const struct {
        TextField* field;
        const char* text;
        const char* shown;
    } whole[] = {{inspector->originX(), "3.5", "3.49"}, {inspector->originX(), "8", "8.01"},
                 {inspector->sizeW(), "8", "8.01"}, {inspector->originY(), "3.5", "3.49"}};
    for (const auto& w : whole) {
        SCOPED_TRACE(w.text);
        inspector->loadInspector({}, page.get());
        type(w.field, w.text);
        EXPECT_EQ(w.field->stringValue(), QLatin1String(w.shown)) << "the field shows where it landed";
    }
    EXPECT_EQ(r[0]->bounds().origin.x, 227);
    EXPECT_EQ(r[0]->bounds().size.width, 227);
}

TEST_F(SizeAndScale, FieldsShowTheBoundsInTheCurrentUnitsMeasuredFromThePageTop)
{
    settings.set("RulerUnits", 1);
    SizeLocInspector* inspector = showSizeLoc();
    r[0]->setBounds(NSMakeRect(0, 230, 72, 70));
    select({r[0].get()});
    inspector->loadInspector({}, page.get());
    EXPECT_EQ(inspector->sizeW()->stringValue(), "2.54");
    EXPECT_EQ(inspector->originY()->stringValue(), "0.00") << "its top touches the page top";
    select({});
    inspector->loadInspector({}, page.get());
    EXPECT_EQ(inspector->sizeW()->stringValue(), "");
}

// A new width left in its field applies with the height as one resize; an x beyond the page left in
// its field applies with the y as one move, 20 points inside the page's right edge.
TEST_F(SizeAndScale, ReturnInTheSecondFieldAppliesBothTypedValuesAsOneChange)
{
    SizeLocInspector* inspector = showSizeLoc();
    select({r[0].get()});
    inspector->loadInspector({}, page.get());
    const int before = entries();
    type(inspector->sizeW(), "90", false);
    type(inspector->sizeH(), "60");
    EXPECT_EQ(r[0]->bounds().size, NSMakeSize(90, 60));
    ASSERT_EQ(entries(), before + 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Resize");

    type(inspector->originX(), "1000", false);
    type(inspector->originY(), "10");
    EXPECT_EQ(r[0]->bounds().origin.x, 380);
    EXPECT_EQ(NSMaxY(r[0]->bounds()), 290);
    ASSERT_EQ(entries(), before + 2);
    EXPECT_EQ(document->lastChange()->changeName(), "Move");
}

TEST_F(SizeAndScale, ExtraPreciseNudgesByHalfOrAQuarterPoint)
{
    SizeLocInspector* inspector = showSizeLoc();
    settings.set("Extra_Precise", "yes");
    const struct {
        unsigned flags;
        float step;
    } cases[] = {{0, 0.5f}, {NSAlternateKeyMask, 0.25f}};
    for (const auto& c : cases) {
        NSApp->setCurrentEvent(Event::mouseEventWithType(NSLeftMouseUp, {}, c.flags, 0, window->windowNumber()));
        const float x = r[0]->bounds().origin.x;
        nudging(inspector, false, 1)();
        EXPECT_FLOAT_EQ(r[0]->bounds().origin.x, x + c.step) << c.flags;
    }
    settings.set("Extra_Precise", "no");
    EXPECT_EQ(SizeLocInspector::nudgeStep(NSAlternateKeyMask), 1);
}

// Each scale and rotation control under its undo name; undo gives each graphic its own value.
TEST_F(SizeAndScale, EachScaleAndRotationControlIsOneUndoableChange)
{
    ScaleRotInspector* inspector = showScaleRot();
    ASSERT_TRUE(inspector);
    const std::vector<ChangeRow> rows = {
        {"Rotation", "rotation", "setRotation:", {AttributeValue(10.0f), AttributeValue(20.0f)},
         [inspector] {
             inspector->rotSlider()->textPal()->setStringValue(QStringLiteral("45"));
             inspector->rotSlider()->sendTextAction(nullptr);
         },
         AttributeValue(45.0f)},
        {"X Scale", "xscale", "changeXscale:", {AttributeValue(1.0f), AttributeValue(2.0f)},
         typing(inspector->xScaleSlider()->textPal(), "350"), AttributeValue(3.5f)},
        {"Y Scale", "yscale", "changeYscale:", {AttributeValue(1.0f), AttributeValue(2.0f)},
         typing(inspector->yScaleSlider()->textPal(), "1200"), AttributeValue(10.0f)},
        {"Scale", "xscale", "changeXscale:", {AttributeValue(1.0f), AttributeValue(2.0f)},
         typing(inspector->scaleField(), "50"), AttributeValue(0.5f)},
        {"Reset All", "xscale", "changeXscale:", {AttributeValue(3.0f), AttributeValue(2.0f)},
         [inspector] { inspector->resetTo100percent(); }, AttributeValue(1.0f)},
        // Steps multiply each graphic's own scale: the same start shows the same result.
        {"Scale By", "xscale", "changeXscale:", {AttributeValue(1.0f), AttributeValue(1.0f)},
         [inspector] { inspector->scaleUp(); }, AttributeValue(1.05f)},
    };
    checkChangeTable(rows);
    EXPECT_EQ(inspector->yScaleSlider()->textPal()->stringValue(), "1200") << "the slider shows what was typed";
}

TEST_F(SizeAndScale, TheCommonScaleRefusesZeroAndTakesOutOfRangeAsAHundred)
{
    ScaleRotInspector* inspector = showScaleRot();
    for (const char* text : {"0", "abc", "nan", "1e39", ""}) {
        const int before = entries();
        type(inspector->scaleField(), text);
        EXPECT_EQ(entries(), before) << text;
    }
    for (const char* text : {"6000", "-20"}) {
        a->changeXscaleAndYscale(2, 3);
        type(inspector->scaleField(), text);
        EXPECT_EQ(a->xscale(), 1) << text;
        EXPECT_EQ(a->yscale(), 1) << text;
        EXPECT_EQ(inspector->scaleField()->stringValue(), "100");
    }
}

TEST_F(SizeAndScale, ScalingUpThenDownLeavesTheProductOfTheSteps)
{
    ScaleRotInspector* inspector = showScaleRot();
    inspector->scaleUp();
    inspector->scaleDown();
    EXPECT_FLOAT_EQ(a->xscale(), 1.05f * 0.95f);
    EXPECT_FLOAT_EQ(b->yscale(), 1.05f * 0.95f);
}

// With nothing selected the size fields empty and the sliders keep their values; a typed angle past
// the int range has no value.
TEST_F(SizeAndScale, LoadingWithoutASelectionKeepsTheSlidersAndUnfitAnglesAreRefused)
{
    ScaleRotInspector* inspector = showScaleRot();
    a->setRotation(33);
    select({a.get()});
    inspector->loadInspector({}, page.get());
    select({});
    inspector->loadInspector({}, page.get());
    EXPECT_EQ(inspector->rotSlider()->floatValue(), 33);
    EXPECT_EQ(inspector->sizeW()->stringValue(), "");
    select({a.get()});
    const int before = entries();
    for (const char* text : {"3e9", "-1e30", "abc"}) {
        inspector->rotSlider()->textPal()->setStringValue(QString::fromLatin1(text));
        inspector->rotSlider()->sendTextAction(nullptr);
        EXPECT_EQ(a->rotation(), 33) << text;
    }
    EXPECT_EQ(entries(), before);
}

// A wedge stays upright whatever rotation it is given: with only such graphics selected the panel shows
// no rotation dial and an angle typed there records no step. With a shape that turns beside it, both
// come back.
TEST_F(SizeAndScale, AGraphicThatCannotTurnGetsNoRotationFieldAndNoStep)
{
    ScaleRotInspector* inspector = showScaleRot();
    Ref<Arc> wedge = Graphic::make<Arc>();
    wedge->setStartAngle(0, 90, 30, NSMakeRect(200, 100, 60, 60));
    page->insertIntoGlist(wedge.get(), 0);
    select({wedge.get()});
    inspector->loadInspector({wedge.get()}, page.get());
    EXPECT_TRUE(inspector->rotSlider()->isHidden());
    EXPECT_TRUE(inspector->rotSlider()->textPal()->isHidden());
    const int before = entries();
    inspector->rotSlider()->textPal()->setStringValue(QStringLiteral("30"));
    inspector->rotSlider()->sendTextAction(nullptr);
    EXPECT_EQ(entries(), before) << "no Rotation step that turns nothing";

    select({wedge.get(), a.get()});
    inspector->loadInspector({wedge.get(), a.get()}, page.get());
    EXPECT_FALSE(inspector->rotSlider()->isHidden());
    inspector->rotSlider()->textPal()->setStringValue(QStringLiteral("30"));
    inspector->rotSlider()->sendTextAction(nullptr);
    EXPECT_EQ(entries(), before + 1);
    EXPECT_EQ(a->rotation(), 30);
}

// What Scale By and Natural Aspect Ratio may change in a graphic: its box, an effect graphic's own
// rectangle, the scales and a path's points.
struct ShapeState {
    NSRect bounds, inner;
    float xscale, yscale;
    std::vector<float> points;
    bool operator==(const ShapeState&) const = default;
};

ShapeState stateOf(const Graphic& graphic)
{
    const Graphic::Geometry g = graphic.geometry();
    const auto* path = dynamic_cast<const MPoly*>(&graphic);
    return {g.bounds, g.inner, g.xscale, g.yscale, path ? path->points() : std::vector<float>()};
}

std::ostream& operator<<(std::ostream& out, const ShapeState& s)
{
    out << s.bounds.origin.x << "," << s.bounds.origin.y << " " << s.bounds.size.width << "x" << s.bounds.size.height
        << " inner " << s.inner.origin.x << "," << s.inner.origin.y << " " << s.inner.size.width << "x"
        << s.inner.size.height << " scales " << s.xscale << "," << s.yscale << " points";
    for (float p : s.points) out << " " << p;
    return out;
}

// Whatever kind a graphic is, undoing Scale By or Natural Aspect Ratio gives back all the command changed
// in it, and redoing gives back the result.
TEST_F(SizeAndScale, UndoOfScaleByAndAspectRatioGivesEveryKindItsShapeBack)
{
    ScaleRotInspector* inspector = showScaleRot();
    const NSRect box = NSMakeRect(200, 200, 50, 30);
    const std::vector<std::pair<const char*, std::function<Ref<Graphic>()>>> kinds = {
        {"rectangle", [] { return Graphic::make<Rectangle>(); }},
        {"oval", [] { return Graphic::make<Circle>(); }},
        {"box", [] { return Graphic::make<BoxGraphic>(); }},
        {"group", [] {
             Ref<Graphic> inside = Graphic::make<Rectangle>();
             inside->setBounds(NSMakeRect(0, 0, 50, 30));
             Ref<Group> group = Graphic::make<Group>();
             group->initList({inside}, NSMakeRect(0, 0, 50, 30));
             return Ref<Graphic>(group);
         }},
        {"effect rectangle", [] { return Graphic::make<MRectangle>(); }},
        {"effect oval with a shadow", [] {
             Ref<MCircle> oval = Graphic::make<MCircle>();
             oval->changeUseShadow(true);
             return Ref<Graphic>(oval);
         }},
        {"effect polyline", [] {
             Ref<MPolyLine> line = Graphic::make<MPolyLine>();
             line->setTranslation(NSMakePoint(200, 200));
             line->setLength(2, {0, 0, 50, 10, 20, 30}, {MPoly::LineTo, MPoly::LineTo, MPoly::LineTo});
             line->getReadyToDisplay();
             return Ref<Graphic>(line);
         }},
    };
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Scale By", [inspector] { inspector->scaleUp(); }},
        {"Aspect Ratio", [inspector] { inspector->changeAspectRatio(); }},
    };
    for (const auto& [kind, make] : kinds) {
        for (const auto& [command, run] : commands) {
            SCOPED_TRACE(std::string(kind) + ", " + command);
            Ref<Graphic> graphic = make();
            if (dynamic_cast<MPoly*>(graphic.get())) {
            } else if (auto* effect = dynamic_cast<MetaGraphic*>(graphic.get())) {
                effect->setDrawRect(box);
                effect->getReadyToDisplay();
            } else {
                graphic->setBounds(box);
            }
            page->insertIntoGlist(graphic.get(), 0);
            select({graphic.get()});
            const ShapeState before = stateOf(*graphic);
            run();
            const ShapeState after = stateOf(*graphic);
            if (after == before) {  // a group has no natural aspect
                page->removeGraphic(graphic.get());
                continue;
            }
            document->undoChange();
            EXPECT_EQ(stateOf(*graphic), before) << "undone";
            document->redoChange();
            EXPECT_EQ(stateOf(*graphic), after) << "redone";
            page->removeGraphic(graphic.get());
        }
    }
}

}
