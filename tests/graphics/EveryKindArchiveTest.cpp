#include "graphics/AttributeTable.h"
#include "graphics/GeometryBound.h"
#include "graphics/Graphic.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/FakeServices.h"
#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>

namespace {

// Text kinds lay their text out with the fonts, which need a GUI application.
void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "quillo";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

// Attribute values other than the defaults, sent to every graphic that answers them, so that each kind
// writes its optional rows too: effects, copies, shadow, skew, rose, radius, fills and the text.
const std::vector<std::pair<const char*, AttributeValue>>& attributeChanges()
{
    static const std::vector<std::pair<const char*, AttributeValue>> changes = {
        {"setRotation:", 30.0f},
        {"changeUseOutline:", true},
        {"changeUseNeon:", true},
        {"changeOutEndWidth:", 7.5f},
        {"changeOutlineNeonNumber:", 3},
        {"changeOutEndColor:", Color::calibratedRGB(0.1f, 0.2f, 0.3f, 1)},
        {"changeUseFill:", true},
        {"changeFillMethod:", 2},
        {"changeFillDirection:", 1},
        {"changeNumFillSteps:", 6},
        {"changeFillEndColor:", Color::calibratedRGB(0.9f, 0.5f, 0.1f, 1)},
        {"changeFillOffset:", NSMakePoint(0.25f, 0.75f)},
        {"changeUseMultiple:", true},
        {"changeNumber:", 3},
        {"changeDeltaXandY:", NSMakePoint(4, -6)},
        {"changeMultipleReduction:", 80.0f},
        {"changeMultipleEndColor:", Color::calibratedRGB(0.3f, 0.6f, 0.9f, 1)},
        {"changeUseSkew:", true},
        {"changeXShearAndY:", NSMakePoint(0.2f, 0.9f)},
        {"changeUseShadow:", true},
        {"changeShadXandY:", NSMakePoint(0.5f, 0.8f)},
        {"changeShadOff:", 5.0f},
        {"changeShadColor:", Color::calibratedRGB(0.4f, 0.4f, 0.45f, 1)},
        {"changeNumberRoseCopies:", 7},
        {"changeRoseAngle:", 180.0f},
        {"changeRoseEndColor:", Color::calibratedRGB(0.8f, 0.1f, 0.6f, 1)},
        {"changeRadius:", 12.0f},
        {"changeMiterLimit:", 4.0f},
        {"setDash:", 2},
        {"setStringValue:", QStringLiteral("Kinds")},
        {"setNote:", QStringLiteral("every kind")},
        {"setPatternName:", QStringLiteral("Stripes")},
    };
    return changes;
}

// Every archivable graphic kind of the libraries, in the order of their names.
const char* const Kinds[] = {
    "AddressGraphic", "BackgroundImage", "BoxGraphic", "BoxGroup", "Circle", "ClipGroup", "Curve", "Curve2",
    "CurveUp", "DateText", "GXGraphic", "Graphic", "GravixGraphic", "Group", "Image", "Line", "MCircle",
    "MRectangle", "MRoundBox", "MetaGraphic", "PSGraphic", "PageNumText", "Path", "Polygon", "Rectangle",
    "RoundBox", "Scribble", "StraightLine", "TextGraphic",
};

// Two graphics of every kind, one with the rose effect and one with a radial effect, each made the way a
// tool makes it and then given a box and the attribute values above.
Ref<MutableArray> everyKind()
{
    // Numbers of their own, whatever graphics the process made before.
    Graphic::updateCurrentGraphicIdentifier(100000);
    QList<Ref<Object>> graphics;
    float x = 10;
    for (int effect : {1, 3}) {
        for (const char* name : Kinds) {
            const Class* kind = Class::named(QLatin1String(name));
            EXPECT_TRUE(kind && kind->isArchivable()) << name;
            if (!kind)
                continue;
            Ref<Graphic> g = refCast<Graphic>(kind->make());
            g->init();
            g->setBounds(NSMakeRect(x, 20, 60, 40));
            for (const auto& [selector, value] : attributeChanges())
                AttributeTable::shared().set(*g, QLatin1String(selector), value);
            AttributeTable::shared().set(*g, QStringLiteral("setEffect:"), effect);
            graphics << Ref<Object>(g);
            x += 70;
        }
    }
    return makeRef<MutableArray>(graphics);
}

QString fixturePath() { return QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/archives/every-graphic-kind"); }

// The archive of a list of every graphic kind matches, byte for byte, what the program wrote when the
// fixture was made; QUILLO_UPDATE_GOLDEN=1 writes the fixture again.
TEST(EveryKindArchive, WritesTheBytesOfTheFixture)
{
    ensureGuiApplication();
    FakeApplicationServices services;
    TestSettings settings;
    const QByteArray written = Archiver::archivedDataWithRootObject(everyKind().get());
    QFile file(fixturePath());
    if (qEnvironmentVariableIntValue("QUILLO_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(written);
        file.close();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fixturePath().toStdString();
    const QByteArray expected = file.readAll();
    ASSERT_GT(expected.size(), 1000);
    const auto mismatch = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << "first difference at byte " << (mismatch.first - written.begin());
}

// What the program writes it reads back: every graphic, each of its kind. An old document's text
// effect is left out: it never comes from the program, whose pages turn it into its text-effects
// graphic, and with no effect record it is damage.
TEST(EveryKindArchive, ReadsEveryKindBackAsItWasWritten)
{
    ensureGuiApplication();
    FakeApplicationServices services;
    TestSettings settings;
    Ref<MutableArray> graphics = everyKind();
    for (qsizetype i = graphics->count() - 1; i >= 0; --i)
        if (graphics->objectAtIndex(i)->className() == QStringLiteral("GravixGraphic"))
            graphics->removeObjectAtIndex(i);
    const QByteArray written = Archiver::archivedDataWithRootObject(graphics.get());
    Ref<MutableArray> read = refCast<MutableArray>(Unarchiver::unarchiveObjectWithData(written));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->count(), graphics->count());
    for (qsizetype i = 0; i < read->count(); ++i)
        EXPECT_EQ(read->objectAtIndex(i)->className(), graphics->objectAtIndex(i)->className());
    // Reading marks a date for updating and an effect graphic's cache as stale; past that, what was
    // read is written and read again unchanged.
    const QByteArray again = Archiver::archivedDataWithRootObject(read.get());
    EXPECT_TRUE(Archiver::archivedDataWithRootObject(Unarchiver::unarchiveObjectWithData(again).get()) == again);
}

// Every kind placed as far as the editing side lets it go, against each corner of the geometry bound
// and as wide as it may be, is read back whole: the bound the moves and fields keep is the one the
// reader holds to.
TEST(EveryKindArchive, EveryKindAtTheGeometryBoundIsReadBack)
{
    ensureGuiApplication();
    FakeApplicationServices services;
    TestSettings settings;
    Ref<MutableArray> graphics = everyKind();
    const float max = GeometryBound::MaxCoordinate;
    int placed = 0;
    for (qsizetype i = graphics->count() - 1; i >= 0; --i) {
        Ref<Graphic> g = refCast<Graphic>(graphics->objectAtIndex(i));
        if (g->className() == QStringLiteral("GravixGraphic")) {
            graphics->removeObjectAtIndex(i);
            continue;
        }
        const QList<Ref<Graphic>> one{g};
        if (GeometryBound::holdsAfter(one, QStringLiteral("setWidthTo:"), AttributeValue(max)))
            AttributeTable::shared().set(*g, QStringLiteral("setWidthTo:"), AttributeValue(max));
        const NSRect box = g->bounds();
        // Half go to the far corner, half to the near one.
        const NSPoint offset = i % 2 ? NSMakePoint(max - NSMaxX(box), max - NSMaxY(box))
                                     : NSMakePoint(-max - box.origin.x, -max - box.origin.y);
        ASSERT_TRUE(GeometryBound::holdsMoved(one, offset)) << g->className().toStdString();
        const Graphic::ExactMoves exact;
        g->moveBy(&offset);
        g->getReadyToDisplay();
        EXPECT_TRUE(GeometryBound::holds(g->bounds())) << g->className().toStdString();
        ++placed;
    }
    const QByteArray written = Archiver::archivedDataWithRootObject(graphics.get());
    Ref<MutableArray> read;
    try {
        read = refCast<MutableArray>(Unarchiver::unarchiveObjectWithData(written));
    } catch (const Exception& e) {
        FAIL() << e.reason().toStdString();
    }
    ASSERT_TRUE(read);
    ASSERT_EQ(read->count(), placed);
    for (qsizetype i = 0; i < read->count(); ++i) {
        const auto* before = static_cast<const Graphic*>(graphics->objectAtIndex(i).get());
        const auto* after = static_cast<const Graphic*>(read->objectAtIndex(i).get());
        EXPECT_EQ(after->bounds(), before->bounds()) << before->className().toStdString();
    }
}

}
