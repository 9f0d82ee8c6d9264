/*
 * Tests how the effects of one graphic are pasted onto others, from a copied selection, a graphic
 * passed in directly, or an effects file that is loaded or dropped. Most tests take a snapshot of
 * the target, paste through the page, and compare again after the change manager undoes and redoes
 * the step. Attribute snapshots come from the same attribute table that the paste detail lists, so
 * they cover whatever it saves. Other tests check what a paste must leave alone: an arc's form, a
 * line's diagonal, the layer, and states such as locked or flipped.
 */
#include "tests/support/EffectShapeSupport.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeManager.h"
#include "canvas/undo/PasteEffectsDetail.h"
#include "effects/shapes/Arc.h"
#include "graphics/shapes/Curve2.h"
#include "graphics/groups/Group.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <QTemporaryDir>

namespace {

using Attribute = PasteEffectsDetail::Attribute;

// Every saved attribute of a graphic, the three flag words included, as the detail reads them. The
// cache requests in the second effect word are left out: every later setter asks for a redraw.
QList<AttributeValue> attributesOf(Graphic& graphic)
{
    // The three flag words come first, read straight from the graphic. The loop then skips their
    // entries in the table so that they are not listed twice, but keeps the words whose getters
    // begin with gx.
    QList<AttributeValue> values{graphic.gFlags(), graphic.g2Flags(), graphic.g3Flags()};
    for (const Attribute& attribute : PasteEffectsDetail::attributes()) {
        const QString getter = QLatin1String(attribute.getter);
        if (getter.startsWith(QLatin1Char('g')) && getter.endsWith(QLatin1String("Flags")) && !getter.startsWith(QLatin1String("gx")))
            continue;
        // An attribute that the graphic does not have adds an empty value instead of being left
        // out, so a position means the same attribute for plain and effect graphics alike.
        AttributeValue value = AttributeTable::shared().get(graphic, getter).value_or(AttributeValue());
        if (getter == QLatin1String("gx2Flags"))
            value = AttributeValue(value.toInt() & ~((1 << MetaGraphic::MustResizeCache) | (1 << MetaGraphic::MustRedrawCache)));
        values.append(value);
    }
    return values;
}

// A value of the attribute's kind that differs for every index.
AttributeValue distinctValue(const AttributeValue& current, int i)
{
    // The cases are positions in the value's storage: 1 an int, 2 a float, 4 a colour, 6 a point
    // and 10 a string. If the order of the alternatives there changes, these numbers must change
    // too. Other kinds keep their current value, which the setter is then given back.
    switch (current.storage().index()) {
    case 1: return AttributeValue(i + 3);
    case 2: return AttributeValue(float(i) + 0.5f);
    case 4: return AttributeValue(Color::calibratedRGB(float(i % 5) / 5, 0.5f, float(i % 3) / 3));
    case 6: return AttributeValue(NSMakePoint(float(i), float(i) + 1));
    case 10: return AttributeValue(QStringLiteral("Stripes"));
    default: return current;
    }
}

class PasteEffectsTest : public EffectShapeTest {
protected:
    void SetUp() override
    {
        page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 600, 800));
        // This is the only link the fixture makes between page and manager: the undo steps of a
        // paste reach the manager as the page's next responder.
        page->setNextResponder(manager.get());
    }
    void TearDown() override { manager->reset(); }

    Ref<MetaGraphic> shapeAt(NSRect rect)
    {
        Ref<EffectBox> g = box(rect);
        g->deselect();
        page->insertGraphic(g.get());
        return g;
    }

    // Every attribute set to a value of its own through its setter.
    void giveEveryEffect(MetaGraphic& graphic)
    {
        const AttributeTable& table = AttributeTable::shared();
        int i = 0;
        for (const Attribute& attribute : PasteEffectsDetail::attributes()) {
            // The index counts skipped entries too, so an attribute's value depends only on its
            // place in the table: an int in third place becomes 3 + 3 = 6.
            ++i;
            const QString getter = QLatin1String(attribute.getter);
            // Flag words are left out because a number made from the index would switch on
            // unrelated bits. The two effect switches that the tests need are turned on by their
            // own setters after the loop.
            if (getter == QLatin1String("gFlags") || getter == QLatin1String("g2Flags") || getter == QLatin1String("g3Flags")
                || getter.startsWith(QLatin1String("gx")))
                continue;
            std::optional<AttributeValue> current = table.get(graphic, getter);
            ASSERT_TRUE(current) << attribute.getter;
            ASSERT_TRUE(table.set(graphic, QLatin1String(attribute.setter), distinctValue(*current, i))) << attribute.setter;
        }
        graphic.changeUseMultiple(true);
        graphic.changeUseShadow(true);
    }

    void selectOnly(const QList<Graphic*>& graphics)
    {
        page->deselectAll();
        for (Graphic* graphic : graphics)
            graphic->select();
        // select() is called on the graphics themselves, so the page gathers its selection last,
        // once all their states are set.
        page->getSelection();
    }

    bool enabled(const char* action)
    {
        MenuItem item(QString::fromLatin1(action), QString::fromLatin1(action));
        return page->validateMenuItem(&item);
    }

    // Declared before the page and so destroyed after it, because the page is given a plain
    // pointer to the manager as its next responder.
    Ref<ChangeManager> manager = makeRef<ChangeManager>();
    Ref<GraphicViewGravix> page;
};

TEST_F(PasteEffectsTest, UndoRedoUndoGivesBackEveryAttributeOfEffectAndPlainGraphics)
{
    EXPECT_FALSE(enabled("pasteEffects")) << "nothing has been copied yet";
    Ref<MetaGraphic> source = shapeAt(NSMakeRect(10, 10, 50, 50));
    giveEveryEffect(*source);
    Ref<MetaGraphic> target = shapeAt(NSMakeRect(100, 10, 50, 50));
    Ref<Rectangle> plain = Graphic::make<Rectangle>();
    plain->setBounds(NSMakeRect(200, 10, 30, 30));
    page->insertGraphic(plain.get());

    selectOnly({source.get()});
    ASSERT_TRUE(enabled("copyEffects"));
    page->copyEffects();
    selectOnly({target.get(), plain.get()});
    EXPECT_FALSE(enabled("copyEffects")) << "two graphics are selected";
    ASSERT_TRUE(enabled("pasteEffects"));

    // The snapshots are taken after selectOnly because the flag words also hold the selection.
    // Taken earlier, they would differ from the undone state for that reason alone.
    const QList<AttributeValue> targetBefore = attributesOf(*target), plainBefore = attributesOf(*plain);
    const QString patternBefore = target->patternName();
    page->pasteEffects();
    ASSERT_TRUE(manager->canUndo());
    EXPECT_EQ(manager->lastChange()->changeName(), "Paste Effects");
    EXPECT_EQ(target->gxFlags(), source->gxFlags());
    EXPECT_FLOAT_EQ(target->shadOff(), source->shadOff());
    const QList<AttributeValue> targetAfter = attributesOf(*target), plainAfter = attributesOf(*plain);

    // These names must come in the order attributesOf uses, with the flag words first and the gx
    // words kept, because value i is reported under name i.
    const auto names = [] {
        QStringList list{QStringLiteral("gFlags"), QStringLiteral("g2Flags"), QStringLiteral("g3Flags")};
        for (const Attribute& a : PasteEffectsDetail::attributes())
            if (!QString::fromLatin1(a.getter).contains(QLatin1String("Flags")) || QString::fromLatin1(a.getter).startsWith(QLatin1String("gx")))
                list << QLatin1String(a.getter);
        return list;
    }();
    // The sizes are asserted first so that the loop cannot index past the end of the shorter list.
    auto expectAll = [&names](const QList<AttributeValue>& want, const QList<AttributeValue>& got, const char* when) {
        ASSERT_EQ(want.size(), got.size());
        for (qsizetype i = 0; i < want.size(); ++i)
            EXPECT_TRUE(want[i] == got[i]) << names.value(i).toStdString() << " " << when;
    };
    // The rounds run undo, redo, undo and then stop. The second undo shows that a redo leaves a
    // step that can be taken back again, with the same values as the first time.
    for (int round = 0; round < 2; ++round) {
        manager->undoChange();
        expectAll(targetBefore, attributesOf(*target), "after undo");
        expectAll(plainBefore, attributesOf(*plain), "after undo (plain graphic)");
        if (round == 1)
            break;
        manager->redoChange();
        expectAll(targetAfter, attributesOf(*target), "after redo");
        expectAll(plainAfter, attributesOf(*plain), "after redo (plain graphic)");
    }
    EXPECT_TRUE(target->patternName().isEmpty() || target->patternName() == patternBefore)
        << "a graphic without a pattern does not keep the source's: " << target->patternName().toStdString();
    EXPECT_NE(target->patternName(), QStringLiteral("Stripes"));
}

TEST_F(PasteEffectsTest, EachComponentOfAGroupGetsItsOwnAttributesBack)
{
    Ref<MetaGraphic> source = shapeAt(NSMakeRect(10, 10, 50, 50));
    giveEveryEffect(*source);
    Ref<MetaGraphic> first = box(NSMakeRect(100, 10, 50, 50));
    Ref<MetaGraphic> second = box(NSMakeRect(200, 10, 20, 20));
    const float width = 7;
    // The second component gets a width and a number of its own, so an undo that gave both
    // components the first one's values, or the group's, would fail the comparison.
    second->setLineWidth(&width);
    second->changeNumber(12);
    Ref<Group> group = makeRef<Group>();
    group->init();
    group->initList({first, second}, GraphicView::unroundedBBoxOfArray({first, second}));
    page->insertGraphic(group.get());
    const QList<AttributeValue> firstBefore = attributesOf(*first), secondBefore = attributesOf(*second);

    selectOnly({group.get()});
    page->pasteEffectsWithGraphic(source.get());
    EXPECT_EQ(second->number(), source->number());
    manager->undoChange();
    EXPECT_TRUE(attributesOf(*first) == firstBefore);
    EXPECT_TRUE(attributesOf(*second) == secondBefore);
    EXPECT_FLOAT_EQ(second->lineWidth(), 7);
    EXPECT_EQ(second->number(), 12);
}

// An arc's open or closed form, its angles, direction and radius are its shape, not effects: an arc
// that takes another arc's effects keeps them, also through undo and redo.
TEST_F(PasteEffectsTest, AnArcTakesAnotherArcsEffectsButKeepsItsOwnShape)
{
    auto arcAt = [this](NSPoint center, float radius, float start, float end, bool clockwise, bool closed) {
        Ref<Arc> arc = Graphic::make<Arc>();
        // The box is the square around the full circle: centre (100, 100) and radius 40 give
        // origin (60, 60) and side 80.
        arc->setStartAngle(start, end, radius, NSMakeRect(center.x - radius, center.y - radius, 2 * radius, 2 * radius));
        arc->setIsArcn(clockwise);
        arc->changeClosePath(closed);
        arc->getReadyToDisplay();
        arc->deselect();
        page->insertGraphic(arc.get());
        return arc;
    };
    // The defaulted comparison is exact, floats included, so the shape must stay untouched by the
    // paste and not merely be worked out again to nearly the same values.
    struct Shape {
        float start, end, radius;
        bool arcn, closed;
        NSRect drawRect;
        bool operator==(const Shape&) const = default;
    };
    auto shapeOf = [](const Arc& arc) {
        return Shape{arc.startAngle(), arc.endAngle(), arc.radius(), arc.isArcn(), arc.closePath(), arc.drawRect()};
    };
    for (const bool sourceClosed : {false, true}) {
        SCOPED_TRACE(sourceClosed ? "closed source onto an open arc" : "open source onto a closed arc");
        Ref<Arc> source = arcAt(NSMakePoint(100, 100), 40, 10, 200, true, sourceClosed);
        const float width = 6;
        source->setLineWidth(&width);
        source->changeNumber(5);
        source->changeUseShadow(true);
        source->changeOutColor(Color::calibratedRGB(1, 0, 0));
        // The target differs from the source in both angles, radius, direction and open or closed
        // form, so any one of them leaking through the paste shows up in the comparison.
        Ref<Arc> target = arcAt(NSMakePoint(300, 300), 70, 45, 120, false, !sourceClosed);
        const Shape before = shapeOf(*target);

        selectOnly({source.get()});
        page->copyEffects();
        selectOnly({target.get()});
        const QList<AttributeValue> attributesBefore = attributesOf(*target);
        page->pasteEffects();
        EXPECT_FLOAT_EQ(target->lineWidth(), 6);
        EXPECT_EQ(target->number(), 5);
        EXPECT_TRUE(target->useShadow());
        EXPECT_TRUE(target->outColor()->isEqual(source->outColor().get()));
        EXPECT_TRUE(shapeOf(*target) == before) << "closed " << target->closePath();
        const QList<AttributeValue> attributesAfter = attributesOf(*target);

        manager->undoChange();
        EXPECT_TRUE(attributesOf(*target) == attributesBefore);
        EXPECT_TRUE(shapeOf(*target) == before);
        manager->redoChange();
        EXPECT_TRUE(attributesOf(*target) == attributesAfter);
        EXPECT_TRUE(shapeOf(*target) == before);
        page->deselectAll();
    }
}

// The layer a graphic lies on is its own, not an effect: one that takes the effects of a graphic on
// another layer is written with its layer and read back on it.
TEST_F(PasteEffectsTest, AGraphicKeepsItsLayerThroughAPasteAndASave)
{
    // The pairs cover a source on layer 0, a target on layer 0, and two different layers above 0,
    // so the layer may neither appear, vanish nor change.
    for (const auto& [sourceLayer, targetLayer] : {std::pair{0, 3}, std::pair{2, 0}, std::pair{1, 4}}) {
        SCOPED_TRACE(std::to_string(sourceLayer) + " onto " + std::to_string(targetLayer));
        Ref<MetaGraphic> source = shapeAt(NSMakeRect(10, 10, 50, 50));
        source->setLayerNumber(sourceLayer);
        source->changeNumber(6);
        Ref<MetaGraphic> target = shapeAt(NSMakeRect(100, 10, 50, 50));
        target->setLayerNumber(targetLayer);
        selectOnly({target.get()});
        page->pasteEffectsWithGraphic(source.get());
        // The number shows that the paste really took place; without it an unchanged layer would
        // prove nothing.
        ASSERT_EQ(target->number(), 6);
        ASSERT_EQ(target->layerNumber(), targetLayer);
        Ref<Graphic> read = refCast<Graphic>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(target.get())));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->layerNumber(), targetLayer);
    }
}

// Which diagonal of its box a line or an elbow runs along is its shape: a paste of effects leaves it,
// whichever way the source's flag word has it.
TEST_F(PasteEffectsTest, ALineKeepsItsDiagonal)
{
    Ref<MetaGraphic> source = shapeAt(NSMakeRect(10, 10, 50, 50));
    const float width = 5;
    source->setLineWidth(&width);
    Ref<Line> line = Graphic::make<Line>();
    Ref<Curve2> elbow = Graphic::make<Curve2>();
    for (Line* g : {static_cast<Line*>(line.get()), static_cast<Line*>(elbow.get())}) {
        g->setBounds(NSMakeRect(200, 10, 40, 30));
        page->insertGraphic(g);
    }
    for (const bool downhill : {true, false}) {
        SCOPED_TRACE(downhill ? "downhill" : "uphill");
        line->setDownhill(downhill);
        elbow->setDownhill(downhill);
        // The source's bit is cleared in the round where the lines run downhill and set in the
        // other. A paste that copied the whole flag word would therefore turn the lines in both
        // rounds.
        source->setGFlags(downhill ? source->gFlags() & ~(1 << Graphic::Downhill) : source->gFlags() | (1 << Graphic::Downhill));
        selectOnly({line.get(), elbow.get()});
        page->pasteEffectsWithGraphic(source.get());
        EXPECT_FLOAT_EQ(line->lineWidth(), 5);
        EXPECT_EQ(line->isDownhill(), downhill);
        EXPECT_EQ(elbow->isDownhill(), downhill);
        manager->undoChange();
        EXPECT_EQ(line->isDownhill(), downhill);
        manager->redoChange();
        EXPECT_EQ(line->isDownhill(), downhill);
    }
}

// A source whose flag words say hidden, locked, fixed in place, flipped, turned and selected (as an
// effects file may) passes none of that on: each target keeps its own state and shape and only takes
// the settings.
TEST_F(PasteEffectsTest, ATargetKeepsItsOwnStateAndShape)
{
    Ref<MetaGraphic> source = shapeAt(NSMakeRect(10, 10, 50, 50));
    const float width = 4;
    source->setLineWidth(&width);
    source->setGFlags(source->gFlags() | (1 << Graphic::Locked) | (1 << Graphic::Downhill));
    source->setG2Flags(source->g2Flags() | (1 << Graphic::Hidden) | (1 << Graphic::CantMove) | (1 << Graphic::FlipH)
                       | (1 << Graphic::RotationSet) | (1 << Graphic::LayerNotZero));
    Ref<MetaGraphic> shape = shapeAt(NSMakeRect(100, 10, 50, 50));
    // The target is flipped vertically and the source's word says horizontally, so the paste may
    // neither add the one flip nor lose the other.
    shape->flipV();
    Ref<Rectangle> plain = Graphic::make<Rectangle>();
    plain->setBounds(NSMakeRect(200, 10, 30, 30));
    page->insertGraphic(plain.get());
    selectOnly({shape.get(), plain.get()});
    struct Own {
        bool selected, locked, visible, movable, flipH, flipV;
        bool operator==(const Own&) const = default;
    };
    auto ownOf = [](const Graphic& g) {
        return Own{g.isSelected(), g.isLocked(), g.isVisible(), g.canMove(), g.hFlip(), g.vFlip()};
    };
    const Own shapeBefore = ownOf(*shape), plainBefore = ownOf(*plain);
    page->pasteEffectsWithGraphic(source.get());
    EXPECT_FLOAT_EQ(shape->lineWidth(), 4);
    EXPECT_FLOAT_EQ(plain->lineWidth(), 4);
    // The same checks run in three states: step 0 looks at the paste and then undoes it, step 1
    // looks at the undone state and then redoes it, and step 2 looks at the result.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step == 0 ? "pasted" : step == 1 ? "undone" : "redone");
        EXPECT_TRUE(ownOf(*shape) == shapeBefore);
        EXPECT_TRUE(ownOf(*plain) == plainBefore);
        // These two bits are not part of Own, so they are checked directly: neither target was
        // turned or moved to another layer.
        EXPECT_FALSE(shape->g2Flag(Graphic::RotationSet));
        EXPECT_FALSE(plain->g2Flag(Graphic::LayerNotZero));
        if (step == 0)
            manager->undoChange();
        else if (step == 1)
            manager->redoChange();
    }
}

TEST_F(PasteEffectsTest, AnEffectsFileSavedFromOneShapeGivesAnotherItsEffectsInOneStep)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("glow.quilloFX"));
    Ref<MetaGraphic> source = shapeAt(NSMakeRect(10, 10, 50, 50));
    giveEveryEffect(*source);
    Ref<MetaGraphic> target = shapeAt(NSMakeRect(100, 10, 50, 50));
    selectOnly({source.get(), target.get()});
    EXPECT_FALSE(page->saveFXFile(path)) << "only a single effect graphic is saved";
    selectOnly({source.get()});
    ASSERT_TRUE(page->saveFXFile(path));
    EXPECT_FALSE(page->loadEffectsFile(folder.filePath(QStringLiteral("missing.quilloFX"))));
    EXPECT_FALSE(GraphicViewGravix::graphicFromFXFile(QString()));

    selectOnly({target.get()});
    const int stepsBefore = manager->canUndo() ? 1 : 0;
    ASSERT_TRUE(page->loadEffectsFile(path));
    EXPECT_EQ(manager->lastChange()->changeName(), "Paste Effects");
    // The loaded effects are compared with the live source, so the values have passed through the
    // file in both directions.
    EXPECT_EQ(target->gxFlags(), source->gxFlags());
    EXPECT_EQ(target->number(), source->number());
    EXPECT_TRUE(target->shadColor()->isEqual(source->shadColor().get()));
    manager->undoChange();
    // This relies on giveEveryEffect having given the source a number unlike the target's own. A
    // single undo must be enough, however many attributes the paste changed.
    EXPECT_NE(target->number(), source->number()) << "one undo step takes the effects back";
    (void)stepsBefore;
}

TEST_F(PasteEffectsTest, AnEffectsFileDroppedOnAShapeGivesItTheEffectsAndElsewhereIsRefused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("drop.quilloFX"));
    Ref<MetaGraphic> source = shapeAt(NSMakeRect(10, 10, 50, 50));
    giveEveryEffect(*source);
    ASSERT_TRUE(GraphicViewGravix::saveGraphicToFXFile(source.get(), path));
    Ref<MetaGraphic> target = shapeAt(NSMakeRect(100, 10, 50, 50));
    page->deselectAll();

    // The target covers x 100 to 150 and y 10 to 60, so (120, 30) lies inside it and (400, 400)
    // outside both shapes. These calls pass no path and only ask about the place.
    EXPECT_TRUE(page->acceptsEffect(QString(), NSMakePoint(120, 30))) << "dragging over an effect graphic";
    EXPECT_FALSE(page->acceptsEffect(QString(), NSMakePoint(400, 400))) << "a plain area of the page";
    EXPECT_FALSE(page->acceptsEffect(path, NSMakePoint(400, 400)));
    // Nothing was selected before, so the selection found afterwards comes from the drop itself,
    // which picks the shape under the point and gives it the effects.
    ASSERT_TRUE(page->acceptsEffect(path, NSMakePoint(120, 30)));
    EXPECT_EQ(page->selectionPointers(), QList<Graphic*>{target.get()});
    EXPECT_EQ(target->number(), source->number());
}

}
