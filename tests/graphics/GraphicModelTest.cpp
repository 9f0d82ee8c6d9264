/*
 * Checks a bare Graphic against fake services and settings: its starting values, identifiers,
 * packed flag words, range checks, and the notes, records and inspectors it holds. Graphic::make
 * runs the initialisation that reads the services and settings, so a test sets those first; a
 * Graphic declared on the stack skips it and starts with empty flag words. The identifier counter
 * and the knob size are static, so they are compared relatively or put back.
 */
#include "tests/support/FakeServices.h"
#include "graphics/Graphic.h"
#include "graphics/VDDefaults.h"
#include <gtest/gtest.h>

namespace {

class GraphicModel : public ::testing::Test {
protected:
    TestSettings settings;
    FakeApplicationServices services;
};

TEST_F(GraphicModel, NewGraphicStartsSelectedActiveFramedOnTheCurrentLayer)
{
    services.layer = 2;
    settings.set("LineWidth", "2.5");
    Ref<Graphic> g = Graphic::make<Graphic>();
    EXPECT_EQ(g->gFlags(), (1 << Graphic::Selected) | (1 << Graphic::Active) | (1 << Graphic::IsFramed));
    EXPECT_EQ(g->g2Flags(), 1 << Graphic::LayerNotZero);
    EXPECT_EQ(g->layerNumber(), 2);
    EXPECT_EQ(g->rotation(), 0);
    EXPECT_EQ(g->xscale(), 1);
    EXPECT_EQ(g->yscale(), 1);
    EXPECT_EQ(g->lineWidth(), 2.5f);
    ASSERT_TRUE(g->color() && g->borderColor());
    EXPECT_TRUE(g->color()->isEqual(Color::black().get()));
    EXPECT_TRUE(g->borderColor()->isEqual(Color::black().get()));
    EXPECT_EQ(g->bounds(), NSRect{});
    EXPECT_TRUE(g->overSample());

    // Settings are read while a graphic is made, so these two show in the second graphic.
    settings.set("UseAntialias", "no");
    settings.set("InitialFillColor", VDArchivedColor(Color::red()));
    Ref<Graphic> plain = Graphic::make<Graphic>();
    EXPECT_FALSE(plain->overSample());
    EXPECT_FALSE(plain->hasGraphicDict());
    EXPECT_TRUE(plain->color()->isEqual(Color::red().get()));
}

TEST_F(GraphicModel, IdentifiersAreConsecutiveAndTheCounterOnlyGrows)
{
    Ref<Graphic> a = Graphic::make<Graphic>();
    Ref<Graphic> b = Graphic::make<Graphic>();
    EXPECT_EQ(b->identifier(), a->identifier() + 1);
    EXPECT_EQ(b->identifierString(), QString::number(b->identifier()));
    EXPECT_EQ(b->graphicIdentifiedBy(b->identifier()), b.get());
    EXPECT_EQ(b->graphicIdentifiedBy(a->identifier()), nullptr);

    // Offering next - 1 must not lower the counter, or an identifier already given out could be
    // used twice; offering next + 500 must lift it.
    const int next = Graphic::currentGraphicIdentifier();
    Graphic::updateCurrentGraphicIdentifier(next - 1);
    EXPECT_EQ(Graphic::currentGraphicIdentifier(), next);
    Graphic::updateCurrentGraphicIdentifier(next + 500);
    EXPECT_GE(Graphic::make<Graphic>()->identifier(), next + 500);

    // The counter holds the next identifier to give out: a takes the value before, and the counter
    // moves on to before + 1.
    const int before = Graphic::currentGraphicIdentifier();
    a->resetIdentifier();
    EXPECT_EQ(a->identifier(), before);
    EXPECT_EQ(Graphic::currentGraphicIdentifier(), before + 1);
}

TEST_F(GraphicModel, LayerNumberKeepsItsPresenceBit)
{
    Ref<Graphic> g = Graphic::make<Graphic>();
    g->setLayerNumber(3);
    EXPECT_TRUE(g->g2Flag(Graphic::LayerNotZero));
    // The bit means non-zero rather than positive: -1 keeps it and 0 clears it.
    g->setLayerNumber(-1);
    EXPECT_TRUE(g->g2Flag(Graphic::LayerNotZero));
    g->setLayerNumber(0);
    EXPECT_FALSE(g->g2Flag(Graphic::LayerNotZero));
}

TEST_F(GraphicModel, BooleanOptionsMakeAndDropTheDictionary)
{
    Graphic g;  // without init: no options yet
    // False is stored as absence, so switching off an option that was never on makes no
    // dictionary.
    g.changeOverSample(false);
    EXPECT_FALSE(g.hasGraphicDict());
    g.changeOverSample(true);
    EXPECT_TRUE(g.hasGraphicDict());
    EXPECT_TRUE(g.booleanForKey("AntiAliasKey"));
    // A second key keeps the dictionary alive when the antialias key goes; it is dropped with its
    // last key.
    g.setBooleanKey("Other", true);
    g.changeOverSample(false);
    EXPECT_TRUE(g.hasGraphicDict());
    g.setBooleanKey("Other", false);
    EXPECT_FALSE(g.hasGraphicDict());
    EXPECT_FALSE(g.booleanForKey("Other"));
}

TEST_F(GraphicModel, FlagWordsKeepTheirBitNumbers)
{
    Graphic g;
    g.setLineJoin(2);
    g.setLineCap(1);
    g.setLineArrow(3);
    g.setFill(2);
    g.lockGraphic();
    // The word starts at zero, so it is the sum of the setters: join 2 at bit 8, cap 1 at bit 10,
    // arrow 3 at bit 14, and bits 12 and 13 from setFill and lockGraphic.
    EXPECT_EQ(g.gFlags(), (2 << 8) | (1 << 10) | (1 << 12) | (1 << 13) | (3 << 14));
    g.setGFlags(0x0001);
    EXPECT_TRUE(g.isSelected());
    EXPECT_FALSE(g.isLocked());

    // Visible and movable are stored negated: switching them off sets bits, so a zero word means a
    // visible graphic that can move.
    g.setVisible(false);
    g.setCanMove(false);
    g.setDrawMode(true);
    g.flipH();
    EXPECT_EQ(g.g2Flags(), (1 << 10) | (1 << 11) | (1 << 13) | (1 << 14));
    g.setIsSavingTiff(true);
    EXPECT_EQ(g.g3Flags(), 1 << 10);
}

TEST_F(GraphicModel, LockingCopiesTheReducedDrawingSetting)
{
    Graphic g;
    services.drawsMinimum = true;
    g.setLocked(true);
    EXPECT_TRUE(g.isLocked());
    EXPECT_TRUE(g.g2Flag(Graphic::LockDrawsMinimum));
    g.setLocked(false);
    EXPECT_FALSE(g.isLocked());
    services.drawsMinimum = false;
    g.lockGraphic();
    EXPECT_FALSE(g.g2Flag(Graphic::LockDrawsMinimum));
}

TEST_F(GraphicModel, AttributeSettersIgnoreValuesOutOfRange)
{
    Graphic g;
    g.setLineCap(1);
    g.setLineCap(3);
    EXPECT_EQ(g.lineCap(), 1);
    g.setLineJoin(-1);
    EXPECT_EQ(g.lineJoin(), 0);
    // The arrow has two bits from bit 14 on, so 4 would spill into bit 16. It is refused and the
    // old value stays, while 3 still fits.
    g.setLineArrow(4);
    EXPECT_EQ(g.lineArrow(), 0);
    g.setLineArrow(3);
    EXPECT_EQ(g.lineArrow(), 3);

    g.setFill(1);
    EXPECT_EQ(g.fill(), 1);
    EXPECT_TRUE(g.isFilled());
    g.setFill(5);
    EXPECT_EQ(g.fill(), 1);
    g.setFill(2);
    EXPECT_EQ(g.fill(), 2);
    EXPECT_FALSE(g.gFlag(Graphic::Eofill));
    g.setFill(0);
    EXPECT_FALSE(g.isFilled());

    // The width is passed by pointer and null means no change, both before a width was set and
    // after.
    g.setLineWidth(nullptr);
    float w = 3;
    g.setLineWidth(&w);
    g.setLineWidth(nullptr);
    EXPECT_EQ(g.lineWidth(), 3);
}

TEST_F(GraphicModel, OutlineIsDroppedOnlyForNonZeroFillWithoutFrame)
{
    Graphic g;
    g.setFill(2);
    g.setFramed(false);
    EXPECT_FALSE(g.useOutline());
    g.setFill(1);
    EXPECT_TRUE(g.useOutline());
}

TEST_F(GraphicModel, NotesAndRecordsAreHeldAsCopies)
{
    Graphic g;
    g.setNote("Logo");
    EXPECT_EQ(g.note(), "Logo");
    g.setNote("");
    EXPECT_TRUE(g.note().isNull());

    Ref<HTMLRecord> link = makeRef<HTMLRecord>("http://example.org", "Example");
    g.setHtmlRecord(link);
    ASSERT_TRUE(g.htmlRecord());
    EXPECT_NE(g.htmlRecord().get(), link.get());
    EXPECT_EQ(g.htmlRecord()->HREF(), "http://example.org");
    g.setHtmlRecord(nullptr);
    EXPECT_FALSE(g.htmlRecord());

    AnimationRecord::Parameters p;
    p.numFrames = 4;
    g.setAnimationRecord(makeRef<AnimationRecord>(p));
    ASSERT_TRUE(g.animationRecord());
    EXPECT_EQ(g.animationRecord()->numFrames(), 4);
}

TEST_F(GraphicModel, InspectorsAreRememberedOnlyWhenTheyApply)
{
    Graphic g;
    EXPECT_EQ(g.firstInspector(), services.inspectorServices.firstDefault.get());
    EXPECT_EQ(g.secondInspector(), services.inspectorServices.secondDefault.get());

    Ref<Object> special = makeRef<Object>();
    g.setLastFirstInspector(special.get());
    EXPECT_EQ(g.firstInspector(), special.get());
    // Once refused, the inspector is no longer handed out, although it was remembered a moment
    // ago.
    services.inspectorServices.refused = special.get();
    g.setLastFirstInspector(special.get());
    EXPECT_EQ(g.firstInspector(), services.inspectorServices.firstDefault.get());
    g.setLastSecondInspector(special.get());
    EXPECT_EQ(g.secondInspector(), services.inspectorServices.secondDefault.get());
}

TEST(GraphicClass, KnobSizesAreOddAndBounded)
{
    EXPECT_EQ(Graphic::knobWidth(), 7);
    EXPECT_EQ(Graphic::knobHeight(), 7);
    // An even request goes up to the next odd size, 8 to 9, and the result is held between 5 and
    // 19, so 20 gives 19 and 0 gives 5.
    const struct { int requested, size; } cases[] = {{4, 5}, {5, 5}, {8, 9}, {9, 9}, {20, 19}, {30, 19}, {0, 5}};
    for (auto c : cases) {
        Graphic::setKnobWidth(c.requested);
        EXPECT_EQ(Graphic::knobWidth(), c.size) << c.requested;
        EXPECT_EQ(Graphic::knobHeight(), c.size) << c.requested;
    }
    // The size is static and would carry over into later tests.
    Graphic::setKnobWidth(7);
}

TEST(GraphicClass, AntialiasNeedsMoreThanEightBitsOfScreen)
{
    TestSettings settings;
    FakeApplicationServices services;
    services.depth = 8;
    // getScreenDepth takes in the depth and the NeverAntialias setting, so it has to be called
    // again after each change before the answers follow.
    Graphic::getScreenDepth();
    EXPECT_FALSE(Graphic::canDoAntialias());
    services.depth = 24;
    Graphic::getScreenDepth();
    EXPECT_TRUE(Graphic::canDoAntialias());
    settings.set("NeverAntialias", "yes");
    Graphic::getScreenDepth();
    EXPECT_FALSE(Graphic::canDoEPSAntialias());
    settings.set("NeverAntialias", "no");
    Graphic::getScreenDepth();
    EXPECT_EQ(Graphic::staticClass().version(), 421);
    EXPECT_TRUE(Graphic::staticClass().isArchivable());
}

}
