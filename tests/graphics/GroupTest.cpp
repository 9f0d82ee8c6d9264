/*
 * Checks how groups place, scale, draw, cache and archive their components, first for plain groups
 * and then for box and mask groups. CornerProbe records where its corners land on the device, so
 * the same graphic can be compared drawn inside a group and on its own. A resize first changes
 * only the group's bounds; the next draw turns the change into scales and hands them to the
 * components, so tests draw before they read a scale or ungroup. Archives in older layouts are
 * written row by row under an older class version and read through the normal reader.
 */
#include "DrawingSettings.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "graphics/AttributeTable.h"
#include "graphics/groups/BoxGroup.h"
#include "graphics/groups/ClipGroup.h"
#include "graphics/groups/Group.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/Transform.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/List.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/Unarchiver.h"
#include <gtest/gtest.h>
#include <array>
#include <cmath>

namespace {

using Corners = std::array<QPointF, 4>;

// A shape that draws as an effect shape does (rotated and flipped about its centre, resized by a new
// scale about its centre) and remembers the device corners of its last drawing.
class CornerProbe : public Graphic {
    QUILLO_CLASS(CornerProbe)
public:
    // Holds the corners of the last draw() only, so a test that draws the probe again has to copy
    // them first.
    Corners drawn;

    using Graphic::draw;
    bool draw() override
    {
        NSPoint c;
        getCenter(&c);
        // The corners as x, y pairs, counterclockwise from the lower left of the unrotated bounds.
        float p[8] = {NSMinX(bounds_), NSMinY(bounds_), NSMaxX(bounds_), NSMinY(bounds_),
                      NSMaxX(bounds_), NSMaxY(bounds_), NSMinX(bounds_), NSMaxY(bounds_)};
        // The scales passed are 1 because bounds_ already has the scaled size; passing xscale_ and
        // yscale_ here would scale the corners twice.
        Transform::transformPoints(p, 4, 1, 1, rotation_, 0, 0, 0, 1, &c.x, &c.y, false, hFlip(), vFlip());
        // The current matrix carries whatever the enclosing group has set up, so the stored
        // corners are final device positions both inside a group and alone.
        for (int i = 0; i < 4; ++i)
            drawn[i] = DrawContext::current()->transform(p[2 * i], p[2 * i + 1]);
        // The fill ignores the probe's own rotation and flips. It leaves one rectfill with the
        // plain bounds in a recording, which tests count and look up; the turned shape is only in
        // drawn.
        DrawContext::current()->rectfill(bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
        return true;
    }
    void drawPath() override
    {
        // A triangle that starts at 0,0 and does not use the bounds' origin. It gives a recording
        // a path to clip by or to stroke.
        DrawContext::current()->moveto(0, 0);
        DrawContext::current()->lineto(bounds_.size.width, 0);
        DrawContext::current()->lineto(bounds_.size.width, bounds_.size.height);
        DrawContext::current()->closepath();
    }
    void drawPathAndStroke() override
    {
        drawPath();
        DrawContext::current()->stroke();
    }
    void changeXscaleAndYscale(float x, float y) override
    {
        // The centre and the old scales must be read before anything is changed: the new size is
        // the old one times new scale over old scale. A width of 40 going from scale 1 to 1.5
        // becomes 60, spread evenly to both sides. The old scales must not be zero.
        NSPoint c;
        getCenter(&c);
        const float w = bounds_.size.width * x / xscale_, h = bounds_.size.height * y / yscale_;
        bounds_ = NSMakeRect(c.x - w / 2, c.y - h / 2, w, h);
        // Stores the new scales, so it has to come after the ratio above has been taken from the
        // old ones.
        Graphic::changeXscaleAndYscale(x, y);
        recalcOuterBounds();
    }
};
// Registered and archivable, so that groups holding probes can be written and read back.
QUILLO_DEFINE_CLASS(CornerProbe, Graphic)
QUILLO_ARCHIVABLE(CornerProbe, 0)

Ref<CornerProbe> probe(NSRect r)
{
    Ref<CornerProbe> p = Graphic::make<CornerProbe>();
    p->setBounds(r);
    return p;
}

// The corners as a set: a flip changes which corner is drawn first, not where the corners are.
double cornerDistance(Corners a, Corners b)
{
    // Two corners on one vertical edge can differ in x by rounding alone. Within 1e-4 they count
    // as equal and y decides; otherwise the two lists could be sorted differently and corners
    // compared that do not belong together.
    auto less = [](const QPointF& p, const QPointF& q) { return p.x() < q.x() - 1e-4 || (std::abs(p.x() - q.x()) <= 1e-4 && p.y() < q.y()); };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    // The largest difference in x or in y over the matched corners, not a straight-line distance.
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max({worst, std::abs(a[i].x() - b[i].x()), std::abs(a[i].y() - b[i].y())});
    return worst;
}

class GroupTest : public ::testing::Test {
protected:
    // Every test starts without the precise mode and with caching allowed; those that need exact
    // positions switch Extra_Precise on themselves.
    void SetUp() override { settings.set({{"Extra_Precise", "no"}, {"Dont_Cache_Graphics", "no"}}); }

    // A group of the graphics with the bounding box of their bounds, as the page makes it.
    static Ref<Group> groupOf(const Group::GraphicList& graphics)
    {
        // Starts from the first graphic, so the list must not be empty. The box is finished before
        // initList, which moves the components and so changes their bounds.
        NSRect box = graphics.first()->bounds();
        for (const Ref<Graphic>& g : graphics)
            box = NSUnionRect(box, g->bounds());
        Ref<Group> group = Graphic::make<Group>();
        group->initList(graphics, box);
        return group;
    }

    // Draws on a page-like device (y down, as a window's base) so that device corners can be compared.
    static void drawOnDevice(Graphic& g, bool toScreen = false)
    {
        // The matrix sends (x, y) to (x, 1000 - y), so (10, 20) lands at (10, 980). The context is
        // declared before the focus and so outlives it.
        RecordingDrawContext ctx(toScreen, PSMatrix{1, 0, 0, -1, 0, 1000});
        DrawContext::Focus focus(ctx);
        g.draw(NSRect());
    }

    static QByteArray archive(const Object& object) { return Archiver::archivedDataWithRootObject(&object); }
    template <class T>
    static Ref<T> read(const QByteArray& data)
    {
        return refCast<T>(Unarchiver::unarchiveObjectWithData(data));
    }

    FakeApplicationServices services;
    DrawingSettings settings;
};

TEST_F(GroupTest, GroupingMovesComponentsToTheGroupsOriginAndTakesTheirWidestLine)
{
    Ref<Graphic> a = Graphic::make<Rectangle>(), b = Graphic::make<Rectangle>();
    // The half unit shows that the offset is whole: 10.5 - 10 leaves 0.5, so a component keeps its
    // place within the unit.
    a->setBounds(NSMakeRect(10.5, 20, 30, 40));
    b->setBounds(NSMakeRect(50, 30, 10, 10));
    float two = 2, five = 5;
    a->setLineWidth(&two);
    a->setLineArrow(3);
    b->setLineWidth(&five);
    b->setLineArrow(1);
    Ref<Group> group = Graphic::make<Group>();
    group->initList({a, b}, NSMakeRect(10.5, 20, 49.5, 40));

    EXPECT_EQ(a->bounds(), NSMakeRect(0.5, 0, 30, 40)) << "moved by the whole-unit offset (ceil(-10.5), -20)";
    EXPECT_EQ(b->bounds(), NSMakeRect(40, 10, 10, 10));
    // Each attribute takes its own maximum: the width 5 comes from b and the arrow 3 from a.
    EXPECT_EQ(group->lineWidth(), 5);
    EXPECT_EQ(group->lineArrow(), 3);
    for (const Ref<Graphic>& c : {a, b}) {
        EXPECT_EQ(c->group(), group.get());
        EXPECT_FALSE(c->isSelected());
    }
    EXPECT_EQ(group->lastRect(), group->bounds());
    EXPECT_EQ(group->graphicCount(), 2);
    EXPECT_EQ(group->graphicIdentifiedBy(b->identifier()), b.get());
}

TEST_F(GroupTest, IdentifierStringListsTheComponentsFromTheBack)
{
    Ref<Group> group = groupOf({probe(NSMakeRect(0, 0, 5, 5)), probe(NSMakeRect(5, 5, 5, 5))});
    const auto& c = group->subGraphics();
    // The list runs front to back and the string back to front, so c[1] comes before c[0], after
    // the group's own identifier.
    EXPECT_EQ(group->identifierString(),
              QStringLiteral("%1 %2 %3").arg(group->identifier()).arg(c[1]->identifier()).arg(c[0]->identifier()));
    // The five identifiers are outer, the single probe, the inner group and its two probes.
    // graphicCount leaves out the inner group itself, hence 3.
    Ref<Group> outer = groupOf({group, probe(NSMakeRect(20, 0, 5, 5))});
    EXPECT_EQ(outer->identifierString().split(' ').size(), 5) << "nested groups list their components too";
    EXPECT_EQ(outer->graphicCount(), 3);
}

// Group, rotate 30, flip horizontally, resize to 150 % x 120 %, draw, ungroup: every component is
// drawn where the group drew it.
TEST_F(GroupTest, UngroupingATransformedGroupLeavesComponentsWhereTheGroupDrewThem)
{
    for (const char* precise : {"yes", "no"}) {
        settings.set({{"Extra_Precise", precise}});
        // Without the precise mode a component may land up to one unit away from where the group
        // drew it.
        const double tolerance = std::string(precise) == "yes" ? 1e-3 : 1.0;
        // These references let the test read the corners after the group has given its components
        // away.
        QList<Ref<CornerProbe>> probes = {probe(NSMakeRect(100, 100, 40, 20)), probe(NSMakeRect(150, 110, 20, 60)),
                                          probe(NSMakeRect(120, 140, 10, 10))};
        Ref<Group> group = groupOf({probes[0], probes[1], probes[2]});
        group->setRotation(30);
        group->flipH();
        const NSRect r = group->bounds();
        // The box is 70 by 70, from 100 to 170 both ways, and becomes 105 by 84. Unequal factors
        // on a turned and flipped group show up any mix-up in the order of scaling, turning and
        // flipping.
        group->setBounds(NSMakeRect(r.origin.x, r.origin.y, r.size.width * 1.5f, r.size.height * 1.2f));
        // Has to come before the transfer: this draw turns the new bounds into scales, passes them
        // to the components and records the corners to compare with.
        drawOnDevice(*group);
        EXPECT_FLOAT_EQ(group->xscale(), 1.5f);
        EXPECT_FLOAT_EQ(group->yscale(), 1.2f);
        QList<Corners> inGroup;
        for (const Ref<CornerProbe>& p : probes)
            inGroup.append(p->drawn);

        Group::GraphicList page;
        group->transferSubGraphicsTo(page, 0);
        ASSERT_EQ(page.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(page[i].get(), probes[i].get()) << "front-to-back order kept";
            EXPECT_EQ(probes[i]->group(), nullptr);
            EXPECT_TRUE(probes[i]->isSelected());
            // Drawn alone there is no group matrix any more, so the component's own bounds,
            // rotation and flips must now carry all of it.
            drawOnDevice(*probes[i]);
            EXPECT_LE(cornerDistance(probes[i]->drawn, inGroup[i]), tolerance) << precise << " component " << i;
        }
        EXPECT_TRUE(group->subGraphics().isEmpty());
    }
}

TEST_F(GroupTest, GroupingAndUngroupingRotatedFlippedComponentsLeavesThemInPlace)
{
    settings.set({{"Extra_Precise", "yes"}});
    Ref<CornerProbe> a = probe(NSMakeRect(100, 100, 40, 20)), b = probe(NSMakeRect(160, 90, 30, 50));
    a->setRotation(25);
    a->flipV();
    b->setRotation(-40);
    b->flipH();
    drawOnDevice(*a);
    drawOnDevice(*b);
    // Copied, because the draws after ungrouping overwrite drawn.
    const Corners before[2] = {a->drawn, b->drawn};

    Ref<Group> group = groupOf({a, b});
    Group::GraphicList page;
    group->transferSubGraphicsTo(page, 0);
    drawOnDevice(*a);
    drawOnDevice(*b);
    EXPECT_LE(cornerDistance(a->drawn, before[0]), 1e-3);
    EXPECT_LE(cornerDistance(b->drawn, before[1]), 1e-3);
    // The group was never turned, so the component comes back with just its own angle and flip.
    EXPECT_FLOAT_EQ(a->rotation(), 25);
    EXPECT_TRUE(a->vFlip());
}

TEST_F(GroupTest, ARotatedGroupDrawnKeepsItsScales)
{
    Ref<Group> group = groupOf({probe(NSMakeRect(0, 0, 40, 20)), probe(NSMakeRect(50, 50, 20, 20))});
    group->setRotation(30);
    // Neither the direct nor the screen drawing may take the larger outer box of a turned group
    // for a resize. The box is 70 wide, and at 30 degrees it spans about 95.6, which would pass
    // for a scale of 1.37.
    drawOnDevice(*group);
    drawOnDevice(*group, true);
    EXPECT_EQ(group->xscale(), 1);
    EXPECT_EQ(group->yscale(), 1);
    EXPECT_TRUE(group->g2Flag(Graphic::RotationSet));
    EXPECT_GT(group->outerBounds().size.width, group->bounds().size.width);
}

// A side that had no length has no ratio to take: its scale stays and nothing turns infinite.
TEST_F(GroupTest, ResizingAGroupWithAFlatSideKeepsThatSidesScale)
{
    Ref<Group> group = Graphic::make<Group>();
    group->initList({probe(NSMakeRect(0, 0, 0, 20))}, NSMakeRect(0, 0, 0, 20));
    // The width grows from 0 to 30, and 30 / 0 would be infinite, so the x scale stays 1. The
    // height gives 40 / 20 = 2.
    group->setBounds(NSMakeRect(0, 0, 30, 40));
    drawOnDevice(*group);
    EXPECT_EQ(group->xscale(), 1);
    EXPECT_EQ(group->yscale(), 2);
    EXPECT_TRUE(std::isfinite(group->subGraphics().first()->bounds().size.width));
}

TEST_F(GroupTest, ChangingAScaleResizesAboutTheCentre)
{
    Ref<Group> group = groupOf({probe(NSMakeRect(10, 10, 40, 20))});
    group->setRotation(90);
    const float twice = 2;
    // The centre stays at x = 30, so a width of 80 reaches from -10 to 70.
    group->changeXscale(&twice);
    EXPECT_EQ(group->bounds(), NSMakeRect(-10, 10, 80, 20)) << "the unrotated box grows, not the outer one";
    EXPECT_EQ(group->xscale(), 1) << "the scale itself follows at the next draw";
    drawOnDevice(*group);
    EXPECT_EQ(group->xscale(), 2);
}

TEST_F(GroupTest, OnScreenTheGroupDrawsFromItsCacheAndPrintsDirectly)
{
    Ref<Group> group = groupOf({probe(NSMakeRect(10, 10, 20, 20)), probe(NSMakeRect(40, 10, 20, 20))});
    QImage page(100, 100, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    auto drawOnPage = [&] {
        RasterDrawContext ctx(page, RasterDrawContext::imageBaseMatrix(page));
        DrawContext::Focus focus(ctx);
        // A new graphic starts selected; the pixels tested should come from the components alone.
        group->deselect();
        group->draw(NSRect());
    };
    drawOnPage();
    ASSERT_TRUE(group->hasCache());
    // Image rows run down and the page's y runs up, so y = 20 is looked up in row 80. x = 20 lies
    // in the first square and x = 35 in the gap between 30 and 40.
    EXPECT_EQ(page.pixelColor(20, 100 - 20), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(35, 100 - 20), QColor(Qt::white));
    page.fill(Qt::white);
    drawOnPage();
    EXPECT_EQ(page.pixelColor(50, 100 - 20), QColor(Qt::black)) << "the kept cache is composited again";

    const float width = 3;
    group->setLineWidth(&width);
    EXPECT_FALSE(group->hasCache()) << "an attribute change drops the cache";
    // A printer gets the drawing operators themselves, one rectfill for each component, and leaves
    // no cache behind.
    PostScriptWriter writer;
    {
        DrawContext::Focus focus(writer);
        group->draw(NSRect());
    }
    writer.flush();
    const QString printed = QString::fromLatin1(writer.data());
    EXPECT_EQ(printed.count(QStringLiteral("rectfill")), 2) << printed.toStdString();
    EXPECT_FALSE(group->hasCache());
}

TEST_F(GroupTest, NoCacheAtOrAboveTheFastZoom)
{
    services.zoomFactor = 6;
    Ref<Group> group = groupOf({probe(NSMakeRect(0, 0, 10, 10))});
    EXPECT_FALSE(group->isCacheable());
    // Asks for a real screen drawing as well, since isCacheable alone would not show that drawing
    // respects it.
    drawOnDevice(*group, true);
    EXPECT_FALSE(group->hasCache());
}

TEST_F(GroupTest, AttributeSettersAndPageMessagesReachEveryComponent)
{
    // b sits one level deeper than a, so a setter that stopped at the direct components would miss
    // it.
    Ref<Graphic> a = probe(NSMakeRect(0, 0, 10, 10)), b = probe(NSMakeRect(20, 0, 10, 10));
    Ref<Group> inner = groupOf({b});
    Ref<Group> group = groupOf({a, inner});
    AttributeTable& table = AttributeTable::shared();
    ASSERT_TRUE(table.set(*group, QStringLiteral("setLineWidth:"), AttributeValue(4.0f)));
    ASSERT_TRUE(table.set(*group, QStringLiteral("setFillColor:"), AttributeValue(Color::red())));
    group->setLayerNumber(3);
    group->lockGraphic();
    for (const Ref<Graphic>& c : {a, b}) {
        EXPECT_EQ(c->lineWidth(), 4);
        EXPECT_TRUE(c->color()->isEqual(Color::red().get()));
        EXPECT_EQ(c->layerNumber(), 3);
        EXPECT_TRUE(c->isLocked());
    }
    EXPECT_FALSE(group->color()->isEqual(Color::red().get())) << "a plain group's own fill stays";
}

// ---- Archive

TEST_F(GroupTest, AGroupOfGroupsReadsBackWithTheSameBytes)
{
    Ref<Group> inner = groupOf({probe(NSMakeRect(0, 0, 10, 10)), probe(NSMakeRect(20, 0, 10, 10))});
    Ref<Group> outer = groupOf({inner, probe(NSMakeRect(0, 40, 10, 10))});
    outer->setRotation(15);
    const QByteArray written = archive(*outer);
    Ref<Group> copy = read<Group>(written);
    ASSERT_TRUE(copy);
    // Comparing bytes also covers stored fields that have no accessor; hex keeps a failure
    // readable.
    EXPECT_EQ(archive(*copy).toHex(), written.toHex());
    auto* innerCopy = dynamic_cast<Group*>(copy->subGraphics().first().get());
    ASSERT_TRUE(innerCopy);
    // The link from a component to its group has to be set up again on reading, at both levels.
    EXPECT_EQ(innerCopy->group(), copy.get());
    EXPECT_EQ(innerCopy->subGraphics().first()->group(), innerCopy);
    EXPECT_FALSE(innerCopy->isCacheable()) << "components never cache";
    EXPECT_EQ(copy->identifierString(), outer->identifierString());
}

TEST_F(GroupTest, OlderGroupArchivesReadAsTheirVersionsStoredThem)
{
    Ref<Graphic> text = Graphic::make<Rectangle>();
    text->setBounds(NSMakeRect(0, 0, 10, 10));
    Ref<Group> source = groupOf({text});
    // The bounds differ from the rectangle 1, 2, 3, 4 stored below, so it is clear which of the
    // two lastRect came from.
    source->setBounds(NSMakeRect(5, 5, 30, 30));
    struct Case {
        int version;
        bool oldList;
        bool storesRest;
    };
    // The versions lie on both sides of two changes: 3 stores only the component list, 399 adds
    // the remaining fields but still uses a List, and 400 stores a MutableArray.
    for (const Case c : {Case{3, true, false}, Case{399, true, true}, Case{400, false, true}}) {
        // Has to be in force while the rows are written, so that they are marked with the old
        // version and the reader picks that layout.
        ClassVersionForTest version(Group::staticClass(), c.version);
        const QByteArray data = ArchivedRows::archive(Group::staticClass(), [&](Archiver& a) {
            // The qualified call writes just the Graphic part; the virtual one would write the
            // group's present layout.
            source->Graphic::encodeWithCoder(a);
            if (c.oldList)
                a.encodeValues("@", makeRef<List>(QList<Ref<Object>>{text}));
            else
                a.encodeValues("@", makeRef<MutableArray>(QList<Ref<Object>>{text}));
            if (c.storesRest) {
                // Both bytes are 1, which goes against what the group would work out for itself: a
                // rectangle is no text, so hasTextGraphic can be true only if the stored value was
                // taken.
                a.encodeValues("c", std::int8_t(1));
                a.encodeRect(NSMakeRect(1, 2, 3, 4));
                a.encodeValues("c", std::int8_t(1));
            }
        });
        Ref<Group> group = read<Group>(data);
        ASSERT_TRUE(group) << c.version;
        ASSERT_EQ(group->subGraphics().size(), 1) << c.version;
        EXPECT_EQ(group->subGraphics().first()->group(), group.get());
        if (c.storesRest) {
            EXPECT_EQ(group->lastRect(), NSMakeRect(1, 2, 3, 4)) << c.version;
            EXPECT_FALSE(group->isCacheable());
            EXPECT_TRUE(group->hasTextGraphic());
        } else {
            EXPECT_EQ(group->lastRect(), group->bounds()) << "before version 4 the last rectangle is the bounds";
            EXPECT_FALSE(group->hasTextGraphic()) << "computed: a rectangle is no text";
        }
    }
}

TEST_F(GroupTest, AGroupThatHoldsItselfIsDamage)
{
    // The component list names the group being read: the stream refers back to its root object.
    Ref<Group> group = groupOf({probe(NSMakeRect(0, 0, 10, 10))});
    // The lambda captures root by reference and runs only when the rows are encoded. The pointer
    // is therefore filled in after makeRef and before archiving; written earlier, the list would
    // hold null.
    Object* root = nullptr;
    Ref<ArchivedRows> rows = makeRef<ArchivedRows>(Group::staticClass(), [&](Archiver& a) {
        group->Graphic::encodeWithCoder(a);
        a.encodeValues("@", makeRef<MutableArray>(QList<Ref<Object>>{Ref<Object>(root)}));
        a.encodeValues("c", std::int8_t(0));
        a.encodeRect(NSMakeRect(0, 0, 10, 10));
        a.encodeValues("c", std::int8_t(0));
    });
    root = rows.get();
    const QByteArray data = Archiver::archivedDataWithRootObject(rows.get());
    // Components are read as a page's graphics are: the one that names the group is left out as
    // damage, and the group never holds itself.
    Ref<Group> back = read<Group>(data);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->subGraphics().isEmpty());
}

// ---- Box and mask groups

TEST_F(GroupTest, ABoxGroupDrawsItsBoxUnderTheComponentsAndNeverRotates)
{
    Ref<BoxGroup> box = Graphic::make<BoxGroup>();
    // Grouping moves the probe by the box's origin, from 10, 10 to 5, 5, which is the rectfill the
    // checks below look for.
    box->initList({probe(NSMakeRect(10, 10, 10, 10))}, NSMakeRect(5, 5, 20, 20));
    box->setRotation(45);
    EXPECT_EQ(box->rotation(), 0);
    EXPECT_FALSE(box->g2Flag(Graphic::RotationSet));
    auto lines = [&] {
        RecordingDrawContext ctx(false);
        DrawContext::Focus focus(ctx);
        box->draw();
        return ctx.lines();
    };
    QStringList drawn = lines();
    const qsizetype component = drawn.lastIndexOf(QStringLiteral("rectfill 5 5 10 10"));
    ASSERT_GE(component, 0) << drawn.join('\n').toStdString();
    EXPECT_EQ(drawn.mid(0, component).filter("rectfill").size(), 7) << "the button's six bands and its face first";

    // DrawStatus is static and 1 stands for a resize in progress. It must go back to 0 before the
    // next normal drawing, here and in later tests.
    Graphic::DrawStatus = 1;
    const QStringList resizing = lines();
    Graphic::DrawStatus = 0;
    EXPECT_EQ(resizing.filter("rectfill").size(), 7) << "while it is resized only the box follows the mouse";
    EXPECT_FALSE(resizing.contains(QStringLiteral("rectfill 5 5 10 10")));

    // The one rectfill that remains is the component's own.
    box->setGraphicType(3);
    EXPECT_EQ(lines().filter("rectfill").size(), 1) << "another type draws no box";
    box->setGraphicStyle(1);
    EXPECT_EQ(lines().filter("rectfill").size(), 1) << "not even in the group's own colours";

    const QByteArray written = archive(*box);
    Ref<BoxGroup> copy = read<BoxGroup>(written);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->graphicType(), 3);
    EXPECT_EQ(copy->graphicStyle(), 1);
    EXPECT_EQ(archive(*copy).toHex(), written.toHex());
}

TEST_F(GroupTest, AMaskGroupClipsByItsFirstComponentAndMayOutlineIt)
{
    Ref<ClipGroup> mask = Graphic::make<ClipGroup>();
    EXPECT_FALSE(mask->isFramed());
    EXPECT_EQ(mask->title(), "Mask Group");
    Ref<Graphic> clip = probe(NSMakeRect(0, 0, 10, 10)), a = probe(NSMakeRect(0, 0, 30, 30));
    // The box is that of the first component, not the union: a is 30 by 30 and reaches well
    // outside the mask.
    mask->initList({clip, a}, NSMakeRect(0, 0, 10, 10));
    auto lines = [&] {
        RecordingDrawContext ctx(false);
        DrawContext::Focus focus(ctx);
        mask->drawCore();
        return ctx.lines();
    };
    QStringList drawn = lines();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_TRUE(drawn.indexOf(QStringLiteral("clip")) >= 0) << drawn.join('\n').toStdString();
    // A clip limits only what is painted after it, so it must come before the component's fill.
    EXPECT_LT(drawn.indexOf(QStringLiteral("clip")), drawn.indexOf(QStringLiteral("rectfill 0 0 30 30")));
    EXPECT_EQ(drawn.filter("rectfill").size(), 1) << "the mask itself is never filled";
    EXPECT_EQ(drawn.indexOf(QStringLiteral("stroke")), -1);
    // The same drawing again with the outline on: now a stroke must follow the last fill, where
    // there was none before.
    mask->changeUseOutline(true);
    drawn = lines();
    EXPECT_GT(drawn.lastIndexOf(QStringLiteral("stroke")), drawn.indexOf(QStringLiteral("rectfill 0 0 30 30")))
        << "the outline goes on top";

    const QByteArray written = archive(*mask);
    EXPECT_EQ(archive(*read<ClipGroup>(written)).toHex(), written.toHex());
}

}
