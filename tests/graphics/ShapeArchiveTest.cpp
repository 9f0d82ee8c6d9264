/*
 * Checks that rectangles, ovals and round boxes keep their archive format and survive a round
 * trip. A test configures a shape, archives it and compares the bytes with a stream put together
 * by hand from the base part and the shape's own values. It then reads the archive back and checks
 * class, values and versions.
 */
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/shapes/RoundBox.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

class ShapeArchive : public ::testing::Test {
protected:
    // Runs after the members are built and before a test makes its first shape, so the setting
    // holds for all of them.
    ShapeArchive() { settings.set("UseAntialias", "no"); }

    template <class T>
    Ref<T> make()
    {
        Ref<T> g = Graphic::make<T>();
        g->setBounds(NSMakeRect(10, 20, 30, 40));
        g->changeColor(Color::red());
        g->setFill(2);
        return g;
    }

    static QByteArray archive(const Graphic& g) { return Archiver::archivedDataWithRootObject(&g); }
    template <class T>
    static Ref<T> read(const QByteArray& data)
    {
        return refCast<T>(Unarchiver::unarchiveObjectWithData(data));
    }
    // The class version the stream records for the class.
    static int storedVersion(const QByteArray& data, const QString& className)
    {
        // Versions arrive with the objects in the stream, so the root must be decoded before a
        // version can be asked for.
        Unarchiver reader(data);
        reader.decodeObject();
        return reader.versionForClassName(className);
    }

    FakeApplicationServices services;
    TestSettings settings;
};

TEST_F(ShapeArchive, EachShapeWritesTheGraphicPartThenItsOwnValuesAsVersionZero)
{
    Ref<Rectangle> rectangle = make<Rectangle>();
    Ref<Circle> oval = make<Circle>();
    Ref<RoundBox> roundBox = make<RoundBox>();
    roundBox->setRadius(12.5f);
    // Rectangle and oval add nothing to the base part, while the round box adds one float, its
    // radius. A new value in a shape's archive has to show up here as well.
    const struct {
        Graphic* shape;
        std::function<void(Archiver&)> ownValues;
    } cases[] = {
        {rectangle.get(), [](Archiver&) {}},
        {oval.get(), [](Archiver&) {}},
        {roundBox.get(), [](Archiver& a) { a.encodeValues("f", 12.5f); }},
    };
    for (const auto& c : cases) {
        const QByteArray expected = ArchivedRows::archive(*c.shape->isa(), [&](Archiver& a) {
            // The qualified call skips the shape's own override; otherwise its values would be
            // written twice and the comparison would prove nothing.
            c.shape->Graphic::encodeWithCoder(a);
            c.ownValues(a);
        });
        const QByteArray written = archive(*c.shape);
        EXPECT_EQ(written.toHex(), expected.toHex()) << c.shape->className().toStdString();
        EXPECT_EQ(storedVersion(written, c.shape->className()), 0) << c.shape->className().toStdString();
        EXPECT_EQ(storedVersion(written, "Graphic"), Graphic::ClassVersion);
        // Reading through the base type must still create the real class, or the second archive
        // would differ.
        EXPECT_EQ(archive(*read<Graphic>(written)).toHex(), written.toHex()) << c.shape->className().toStdString();
    }
}

TEST_F(ShapeArchive, ShapesReadBackAsTheirOwnClassWithTheirValues)
{
    Ref<RoundBox> roundBox = make<RoundBox>();
    // The radius differs from the default of 50, so a reader that skipped it would be noticed.
    roundBox->setRadius(12.5f);
    Ref<RoundBox> back = read<RoundBox>(archive(*roundBox));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->radius(), 12.5f) << "the radius written, not the new box's 50";
    EXPECT_EQ(back->identifier(), roundBox->identifier());
    EXPECT_TRUE(back->bounds() == roundBox->bounds());
    EXPECT_EQ(back->fill(), 2);
    EXPECT_TRUE(back->color()->isEqual(Color::red().get()));

    EXPECT_TRUE(read<Circle>(archive(*make<Circle>())));
    EXPECT_TRUE(read<Rectangle>(archive(*make<Rectangle>())));
}

}
