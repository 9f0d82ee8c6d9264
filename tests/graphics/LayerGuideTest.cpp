/*
 * Checks how layers and guides start out, how they archive, and how guides answer hits and moves.
 * Archives are tested in two ways: roundTrip writes an object and reads it back, while
 * ArchivedRows builds the expected bytes by hand from a type string and values. The first catches
 * fields that are lost, the second a change of format that writing and reading would share
 * unnoticed. Guide tests use plain coordinates, with the orientation flag choosing which axis
 * counts.
 */
#include "graphics/Graphic.h"
#include "graphics/shapes/Guide.h"
#include "graphics/Layer.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/GraphicArchiveFixture.h"
#include <gtest/gtest.h>

namespace {

template <class T>
Ref<T> roundTrip(const T& object)
{
    // Both directions run here, so a field that is neither written nor read shows up only in what
    // the caller compares afterwards.
    QByteArray data = Archiver::archivedDataWithRootObject(&object);
    Ref<T> read = refCast<T>(Unarchiver::unarchiveObjectWithData(data));
    EXPECT_TRUE(read);
    return read;
}

TEST(LayerTest, NewLayerIsVisibleUnlockedWithAnEmptyNote)
{
    Layer layer(2, QStringLiteral("Background"));
    EXPECT_EQ(layer.number(), 2);
    EXPECT_EQ(layer.layerName(), QStringLiteral("Background"));
    EXPECT_TRUE(layer.isVisible());
    EXPECT_FALSE(layer.isLocked());
    EXPECT_EQ(layer.layerNote(), QString(""));
    // Qt compares a null and an empty string as equal, so the line above cannot tell them apart; a
    // new layer's note must be empty but not null.
    EXPECT_FALSE(layer.layerNote().isNull());
    layer.setVisible(false);
    EXPECT_FALSE(layer.isVisible());
}

TEST(LayerTest, ArchiveKeepsAllFiveFields)
{
    Layer layer(7, QStringLiteral("Text \u00e9"));
    layer.setLayerNote(QStringLiteral("captions"));
    layer.setVisible(false);
    layer.setLocked(true);
    Ref<Layer> read = roundTrip(layer);
    EXPECT_TRUE(read->isEqual(&layer));
    EXPECT_EQ(read->layerNote(), QStringLiteral("captions"));
    EXPECT_TRUE(read->isLocked());

    Layer noNote(1, QStringLiteral("One"));
    EXPECT_FALSE(roundTrip(noNote)->hasNote());
}

TEST(LayerTest, ArchiveIsOneGroupOfTwoBytesAnIntAndTwoStrings)
{
    Layer layer(3, QStringLiteral("Top"));
    layer.setLocked(true);
    const QByteArray expected = ArchivedRows::archive(Layer::staticClass(), [](Archiver& coder) {
        // The first byte is set for a hidden layer, so this visible one writes 0; the second is
        // the lock, here 1. A layer without a note writes a nil object in the last place.
        coder.encodeValues("cci@@", 0, 1, 3, makeRef<String>(QStringLiteral("Top")), static_cast<const Object*>(nullptr));
    });
    EXPECT_EQ(Archiver::archivedDataWithRootObject(&layer), expected);
}

TEST(LayerTest, OlderVersionsHoldCStringsAndEmptyOnesLeaveNoText)
{
    ClassVersionForTest older(Layer::staticClass(), 300);
    struct Case {
        QByteArray name, note;
        bool hasName, hasNote;
    };
    const Case cases[] = {
        {"Ink", "", true, false},
        {"Ink", QByteArray(), true, false},
        {"", "remark", false, true},
        {"Caf\xe9", "n", true, true},
    };
    for (const Case& c : cases) {
        QByteArray data = ArchivedRows::archive(Layer::staticClass(), [&c](Archiver& coder) {
            // Under version 300 the two texts are C strings, hence "**" in place of "@@". The
            // leading 1 reads back as not visible.
            coder.encodeValues("cci**", 1, 0, 4, c.name, c.note);
        });
        Ref<Layer> layer = refCast<Layer>(Unarchiver::unarchiveObjectWithData(data));
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->number(), 4);
        EXPECT_FALSE(layer->isVisible());
        EXPECT_EQ(!layer->layerName().isNull(), c.hasName) << c.name.constData();
        EXPECT_EQ(layer->hasNote(), c.hasNote) << c.note.constData();
    }
    Ref<Layer> accented = refCast<Layer>(Unarchiver::unarchiveObjectWithData(
        ArchivedRows::archive(Layer::staticClass(), [](Archiver& coder) { coder.encodeValues("cci**", 0, 0, 1, "Caf\xe9", static_cast<const char*>(nullptr)); })));
    // The single byte 0xE9 must become U+00E9, as in Latin-1; read as UTF-8 it would be malformed.
    EXPECT_EQ(accented->layerName(), QStringLiteral("Caf\u00e9"));
}

TEST(GuideTest, NearnessIncludesSevenUnits)
{
    Guide vertical(100, 792, true);
    EXPECT_TRUE(vertical.graphicIsNear(NSMakePoint(107, 5)));
    EXPECT_TRUE(vertical.graphicIsNear(NSMakePoint(93, 500)));
    EXPECT_FALSE(vertical.graphicIsNear(NSMakePoint(107.5f, 5)));
    Guide horizontal(50, 612, false);
    EXPECT_TRUE(horizontal.graphicIsNear(NSMakePoint(400, 57)));
    // The point is 8 units from the guide at y 50, one too many; its x plays no part.
    EXPECT_FALSE(horizontal.graphicIsNear(NSMakePoint(50, 42)));
}

TEST(GuideTest, KnobsSitTwelveFromEachEnd)
{
    Graphic::setKnobWidth(7);
    Guide horizontal(50, 600, false);
    NSRect start, end;
    horizontal.getKnobRect(&start, false);
    horizontal.getKnobRect(&end, true);
    // A 7 unit knob is centred with a whole half width: 50 - 3 = 47. The far knob starts at 600 -
    // 12 = 588.
    EXPECT_EQ(start, NSMakeRect(12, 47, 7, 7));
    EXPECT_EQ(end, NSMakeRect(588, 47, 7, 7));
    EXPECT_TRUE(horizontal.hitGuide(NSMakePoint(590, 50)));
    // The point lies on the guide but between the knobs, and only the knobs take a hit.
    EXPECT_FALSE(horizontal.hitGuide(NSMakePoint(300, 50)));

    Guide vertical(100, 792, true);
    vertical.getKnobRect(&end, true);
    EXPECT_EQ(end, NSMakeRect(97, 780, 7, 7));
}

TEST(GuideTest, SizeAndMoveFollowTheOrientation)
{
    const NSSize page = NSMakeSize(612, 792);
    Guide vertical(10, 0, true), horizontal(10, 0, false);
    vertical.updateSize(&page);
    horizontal.updateSize(&page);
    // A vertical guide runs the page's height, a horizontal one its width.
    EXPECT_EQ(vertical.length(), 792);
    EXPECT_EQ(horizontal.length(), 612);
    vertical.moveGuideTo(NSMakePoint(30, 40));
    horizontal.moveGuideTo(NSMakePoint(30, 40));
    EXPECT_EQ(vertical.location(), 30);
    EXPECT_EQ(horizontal.location(), 40);
}

TEST(GuideTest, ArchiveIsFfcForEveryVersion)
{
    Guide guide(144.5f, 612, true);
    const QByteArray expected = ArchivedRows::archive(Guide::staticClass(), [](Archiver& coder) {
        coder.encodeValues("ffc", 144.5f, 612.0f, 1);
    });
    EXPECT_EQ(Archiver::archivedDataWithRootObject(&guide), expected);
    EXPECT_TRUE(roundTrip(guide)->isEqual(&guide));
}

}
