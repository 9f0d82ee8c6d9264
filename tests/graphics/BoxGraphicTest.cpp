/*
 * Tests a bevelled box graphic by what it draws, how it scales and what it archives. Drawing is
 * recorded as lines of text and compared with exact rectangles, mostly for a box of 10 by 10 with
 * a blue border colour and a red fill colour. Other tests change the box through its own methods
 * or by name through the attribute table, and compare its archive with one written by hand. One
 * rule runs through several of them: a box ends with rotation 0 whether an angle is set, copied or
 * read from an archive.
 */
#include "tests/support/QtPrinting.h"
#include "DrawingSettings.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "graphics/AttributeTable.h"
#include "graphics/shapes/BoxGraphic.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <gtest/gtest.h>
#include <ostream>

namespace {

class BoxGraphicTest : public ::testing::Test {
protected:
    Ref<BoxGraphic> box(NSRect rect = NSMakeRect(0, 0, 10, 10))
    {
        Ref<BoxGraphic> b = Graphic::make<BoxGraphic>();
        b->deselect();
        b->setBounds(rect);
        b->changeBorderColor(Color::blue());
        b->changeColor(Color::red());
        return b;
    }

    // What the box itself draws, without the set-up the base class draws around it.
    static QStringList drawn(BoxGraphic& b, bool* answer = nullptr)
    {
        RecordingDrawContext ctx(true);
        DrawContext::Focus focus(ctx);
        // The answer of draw() is handed out apart from the lines, because a box may draw nothing
        // and still answer true.
        const bool drew = b.draw();
        if (answer)
            *answer = drew;
        return ctx.lines();
    }

    FakeApplicationServices services;
    DrawingSettings settings;
};

TEST_F(BoxGraphicTest, ANewBoxIsAGroove)
{
    Ref<BoxGraphic> b = box();
    EXPECT_EQ(b->graphicType(), BoxGraphic::Groove);
    EXPECT_EQ(b->graphicStyle(), 0);
    // Two rings one unit wide, then the inside. Each strip is shortened where it would meet
    // another, so no unit is painted twice: 10 + 9 + 9 + 8 = 36 for the outer ring, 28 for the
    // inner one and 36 for the 6 by 6 inside, together the 100 of the box.
    const QStringList groove = {
        "setgray 1", "rectfill 0 0 10 1", "setgray 1", "rectfill 9 1 1 9",
        "setgray 0.33333334", "rectfill 0 9 9 1", "setgray 0.33333334", "rectfill 0 1 1 8",
        "setgray 0.33333334", "rectfill 1 1 8 1", "setgray 0.33333334", "rectfill 8 2 1 7",
        "setgray 1", "rectfill 1 8 7 1", "setgray 1", "rectfill 1 2 1 6",
        "setgray 0.6666667", "rectfill 2 2 6 6",
    };
    EXPECT_EQ(drawn(*b), groove);
}

TEST_F(BoxGraphicTest, ThePrintedBoxHasItsBevel)
{
    Ref<BoxGraphic> b = box();
    PostScriptWriter writer;
    {
        DrawContext::Focus focus(writer);
        b->draw(NSRect{});
    }
    writer.flush();
    const QString printed = QString::fromLatin1(writer.data());
    // Four strips for each of the two rings and one rectangle for the inside.
    EXPECT_EQ(printed.count(QStringLiteral("rectfill")), 9) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("2 2 6 6 rectfill"))) << printed.toStdString();
}

TEST_F(BoxGraphicTest, OwnColoursAreBandsAroundTheFill)
{
    Ref<BoxGraphic> b = box();
    b->setGraphicStyle(1);
    b->setGraphicType(BoxGraphic::Button);
    // With style 1 the graphic's own colours appear: blue strips and a red inside. The top and
    // left have no inner strip, so the inside starts at (1, 2).
    const QStringList button = {
        "setgray 0", "rectfill 0 0 10 1", "setgray 0", "rectfill 9 1 1 9",
        "setgray 1", "rectfill 0 9 9 1", "setgray 1", "rectfill 0 1 1 8",
        "setrgbcolor 0 0 1", "rectfill 1 1 8 1", "setrgbcolor 0 0 1", "rectfill 8 2 1 7",
        "setrgbcolor 1 0 0", "rectfill 1 2 7 7",
    };
    EXPECT_EQ(drawn(*b), button) << "two bands on the bottom and right, one on the top and left, 7 x 7 inside";

    b->setGraphicType(BoxGraphic::WhiteBezel);
    const QStringList bezel = drawn(*b);
    // Nine rectangles, each preceded by its colour. Entries 12 to 15 are therefore the seventh and
    // eighth rectangles, the last two strips before the inside.
    ASSERT_EQ(bezel.size(), 18);
    EXPECT_EQ(bezel.filter("rectfill").last(), "rectfill 2 2 6 6");
    EXPECT_EQ(bezel.mid(12, 4), (QStringList{"setgray 0.6666667", "rectfill 2 1 7 1", "setgray 0.6666667",
                                             "rectfill 8 2 1 6"}));
}

TEST_F(BoxGraphicTest, AnUnknownLookDrawsNothingButAnswersYes)
{
    for (int style : {0, 1}) {
        Ref<BoxGraphic> b = box();
        // Type 5 has no look in either style. The answer starts as false, so true must come from
        // draw().
        b->setGraphicType(5);
        b->setGraphicStyle(style);
        bool answer = false;
        EXPECT_TRUE(drawn(*b, &answer).isEmpty()) << style;
        EXPECT_TRUE(answer);
    }
}

TEST_F(BoxGraphicTest, ALockedBoxMayDrawOnlyItsFrame)
{
    services.drawsMinimum = true;
    Ref<BoxGraphic> b = box();
    b->lockGraphic();
    EXPECT_EQ(drawn(*b), (QStringList{"setgray 0.33333334", "setlinewidth 0", "rectstroke 0 0 10 10"}));
    services.drawsMinimum = false;
    // The box is locked anew after the service changed, so the check holds whether the reduced
    // drawing is decided at locking or at drawing.
    b->unlockGraphic();
    b->lockGraphic();
    EXPECT_EQ(drawn(*b).size(), 18) << "locked without the reduced drawing: the full look";
}

TEST_F(BoxGraphicTest, RotationIsRefused)
{
    Ref<BoxGraphic> b = box();
    // Three ways in are tried: the setter, the same change by name, and copying from a turned
    // rectangle. The RotationSet flag must stay clear along with the angle.
    b->setRotation(45);
    EXPECT_EQ(b->rotation(), 0);
    EXPECT_FALSE(b->g2Flag(Graphic::RotationSet));
    const float angle = 30;
    AttributeTable::shared().set(*b, "changeRotation:", AttributeValue(angle));
    EXPECT_EQ(b->rotation(), 0);
    EXPECT_TRUE(b->outerBounds() == b->bounds());

    Ref<Rectangle> turned = Graphic::make<Rectangle>();
    turned->setRotation(20);
    b->becomeLike(turned.get());
    EXPECT_EQ(b->rotation(), 0);
    EXPECT_FALSE(b->g2Flag(Graphic::RotationSet));
}

TEST_F(BoxGraphicTest, ScalingChangesSizeAndScalesTogether)
{
    Ref<BoxGraphic> b = box(NSMakeRect(0, 0, 50, 20));
    const float two = 2;
    b->scaleBy(&two);
    EXPECT_EQ(b->size().width, 100);
    EXPECT_EQ(b->size().height, 40);
    EXPECT_EQ(b->xscale(), 2);
    EXPECT_EQ(b->yscale(), 2);

    const float one = 1;
    // changeXscale sets the scale instead of multiplying it, and the width follows by new over
    // old: 100 * 1 / 2 = 50. The height keeps its 40.
    b->changeXscale(&one);
    EXPECT_EQ(b->size().width, 50);
    EXPECT_EQ(b->xscale(), 1);
    EXPECT_EQ(b->size().height, 40);

    // Undo records and inspectors reach the box's own setters by name.
    AttributeTable::shared().set(*b, "changeYscale:", AttributeValue(one));
    EXPECT_EQ(b->size().height, 20);
    // Both scales are 1 at this point, so the size becomes 50 * 3 = 150 by 20 * 4 = 80.
    b->changeXscaleAndYscale(3, 4);
    EXPECT_EQ(b->size().width, 150);
    EXPECT_EQ(b->size().height, 80);

    const float zero = 0;
    // scaleBy ignores a factor of 0 as well as null, and changeXscale ignores null. A scale of 0
    // given to changeXscale further down is taken.
    b->scaleBy(&zero);
    b->scaleBy(nullptr);
    b->changeXscale(nullptr);
    EXPECT_EQ(b->size().width, 150);
    EXPECT_EQ(b->xscale(), 3);

    b->changeXscale(&zero);
    b->changeXscale(&two);
    EXPECT_EQ(b->size().width, 0) << "from a scale of 0 the size cannot be recovered, and is not made infinite";
    EXPECT_EQ(b->xscale(), 2);
}

TEST_F(BoxGraphicTest, ArchivesItsStyleThenItsTypeAsVersion420)
{
    Ref<BoxGraphic> b = box();
    const QByteArray written = Archiver::archivedDataWithRootObject(b.get());
    // The expected bytes are put together by hand: the Graphic part, then the style as a char and
    // the type as an int, 0 and 1 for a new box. A change in order or width breaks the comparison.
    const QByteArray expected = ArchivedRows::archive(BoxGraphic::staticClass(), [&](Archiver& a) {
        b->Graphic::encodeWithCoder(a);
        a.encodeValues("ci", std::int8_t(0), std::int32_t(1));
    });
    EXPECT_EQ(written.toHex(), expected.toHex());
    Unarchiver reader(written);
    Ref<BoxGraphic> back = refCast<BoxGraphic>(reader.decodeObject());
    ASSERT_TRUE(back);
    EXPECT_EQ(reader.versionForClassName("BoxGraphic"), 420);
    EXPECT_EQ(back->graphicType(), 1);
    EXPECT_EQ(back->graphicStyle(), 0);

    // Both values now differ from a new box's and from each other, so a swapped or skipped field
    // would show.
    b->setGraphicType(2);
    b->setGraphicStyle(1);
    back = refCast<BoxGraphic>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(b.get())));
    EXPECT_EQ(back->graphicType(), 2);
    EXPECT_EQ(back->graphicStyle(), 1);
}

TEST_F(BoxGraphicTest, ARotationInTheArchiveIsDropped)
{
    Ref<Rectangle> turned = Graphic::make<Rectangle>();
    turned->setBounds(NSMakeRect(0, 0, 10, 10));
    turned->setRotation(45);
    // A turned rectangle's Graphic part is stored under the class BoxGraphic, which gives a box
    // archive that carries a rotation of 45. The style 1 and type 0 after it must still be read
    // correctly.
    const QByteArray data = ArchivedRows::archive(BoxGraphic::staticClass(), [&](Archiver& a) {
        turned->Graphic::encodeWithCoder(a);
        a.encodeValues("ci", std::int8_t(1), std::int32_t(0));
    });
    Ref<BoxGraphic> back = refCast<BoxGraphic>(Unarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rotation(), 0);
    EXPECT_FALSE(back->g2Flag(Graphic::RotationSet));
    EXPECT_TRUE(back->outerBounds() == back->bounds());
    EXPECT_EQ(back->graphicType(), 0);
    EXPECT_EQ(back->graphicStyle(), 1);
}

TEST_F(BoxGraphicTest, BoxesShareTheBoxInspector)
{
    class BoxInspectors : public FakeInspectorServices {
    public:
        Ref<Object> boxInspector = makeRef<Object>();
        Ref<Object> sizeInspector = makeRef<Object>();
        Object* boxGraphicInspector() override { return boxInspector.get(); }
        Object* sizeLocInspector() override { return sizeInspector.get(); }
    };
    class Services : public FakeApplicationServices {
    public:
        BoxInspectors inspectors;
        InspectorServices* inspector() const override { return const_cast<BoxInspectors*>(&inspectors); }
    } withInspectors;

    Ref<BoxGraphic> first = box(), second = box();
    EXPECT_EQ(first->firstInspector(), withInspectors.inspectors.boxInspector.get());
    EXPECT_EQ(second->defaultInspector(), withInspectors.inspectors.boxInspector.get());
    EXPECT_EQ(first->secondInspector(), withInspectors.inspectors.sizeInspector.get());
}

TEST_F(BoxGraphicTest, ABoxIsItsOwnPlainTwin)
{
    // A box maps to itself, while Graphic, Rectangle and null all map to Rectangle.
    EXPECT_EQ(Graphic::plainGraphic(&BoxGraphic::staticClass()), &BoxGraphic::staticClass());
    EXPECT_EQ(Graphic::plainGraphic(&Graphic::staticClass()), &Rectangle::staticClass());
    EXPECT_EQ(Graphic::plainGraphic(&Rectangle::staticClass()), &Rectangle::staticClass());
    EXPECT_EQ(Graphic::plainGraphic(nullptr), &Rectangle::staticClass());
}

}
