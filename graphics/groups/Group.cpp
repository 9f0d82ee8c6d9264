/*
 * Makes a list of graphics behave as one: it moves, scales, turns and draws them together, passes
 * setters on to them and can hand them back as separate graphics. Index 0 of components_ is the
 * front, so drawing runs from the end of the list. Components stay in the group's unscaled
 * coordinates while bounds_ holds its real place and size; draw() turns a change of size since
 * lastRect_ into xscale_ and yscale_. On screen the components are drawn once into cache_ and
 * composited from there, so a change to their look must be followed by freeCache().
 */
#include "graphics/groups/Group.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/AttributeTable.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/Transform.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/text/Font.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(Group, Graphic)
QUILLO_ARCHIVABLE(Group, Group::ClassVersion)
QUILLO_CAPABILITIES(Group, Capability::HoldsGraphics, Capability::ArrowsInside, Capability::DrawsInsideBox)

namespace {

// A cache larger than this many pixels is not made: the group then draws its components directly.
constexpr double MaxCachePixels = 16.0 * 1024 * 1024;

// The class is looked up by name at run time, so its header is not needed here; a name that finds
// no class answers false.
bool isKindNamed(const Graphic& graphic, const char* className)
{
    const Class* cls = Class::named(QLatin1String(className));
    return cls && graphic.isKindOfClass(cls);
}

bool cachingIsOff()
{
    // The limit itself counts as too much: with FastZoomAbove at 4, caching is on at zoom 3.9 and
    // off at 4.
    return VDGetDefaultBoolValue(QStringLiteral("Dont_Cache_Graphics"))
           || ApplicationServices::shared().zoom() >= VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove"));
}

void concatUnlessIdentity(DrawContext& ctx, const float m[6])
{
    if (!Transform::isIdentityMatrix(m))
        ctx.concat(PSMatrix{m[0], m[1], m[2], m[3], m[4], m[5]});
}

// The group's setters that only pass their argument on: the graphics answer them through the attribute
// table, the group sends them to its components.
const bool groupAttributesRegistered = [] {
    AttributeRows<Group> t;
    for (const char* selector : {"setFillColor:", "changeFont:"}) {
        const QString name = QLatin1String(selector);
        // The group's row takes over the argument type of Graphic's row for the same selector, so
        // both accept the same kind of value; if the lookup finds none, the type is Id.
        const AttributeEntry* inherited = AttributeTable::shared().lookup(&Graphic::staticClass(), name);
        AttributeEntry entry;
        entry.selector = name;
        entry.type = inherited ? inherited->type : AttributeType::Id;
        // name is captured by value because the setter is kept in the table long after this loop
        // has ended.
        entry.setter = [name](Object& object, const AttributeValue& value) {
            static_cast<Group&>(object).makeGraphicsPerform(name, value);
        };
        t.add(std::move(entry));
    }
    t.setter("changeXscale:", &Group::changeXscale);
    t.setter("changeYscale:", &Group::changeYscale);
    return true;
}();

}

// ---- Construction

void Group::init()
{
    Graphic::init();
    dontCache_ = cachingIsOff();
}

void Group::initList(const GraphicList& graphics, NSRect rect)
{
    // Whole-unit offsets taken exactly: components keep their places relative to each other at any zoom.
    const Graphic::ExactMoves exact;
    const NSPoint offset = NSMakePoint(std::ceil(-rect.origin.x), std::ceil(-rect.origin.y));
    int arrow = 0;
    float width = 0;
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
        Graphic& g = **it;
        g.moveBy(&offset);
        // Components keep no pictures of their own: they are drawn into the group's cache, or
        // straight to the context.
        g.setCacheable(false);
        g.deselect();
        arrow = std::max(arrow, g.lineArrow());
        // The larger of the component's two scales counts, as a line can be widened by either:
        // width 2 at scales 3 and 1 is taken as 6.
        width = std::max(width, g.lineWidth() * std::max(g.xscale(), g.yscale()));
    }
    gFlags_.setField(ArrowShift, 2, unsigned(arrow));
    linewidth_ = width;
    components_ = graphics;
    hasTextGraphic_ = checkForTextGraphic(components_);
    // The base version is named on purpose: Group's override would push the flag down to each
    // component and oversample those that did not ask for it.
    Graphic::changeOverSample(anyOversampled(components_));
    setHtmlRecord(firstHTMLRecord(components_));
    setAnimationRecord(firstAnimationRecord(components_));
    bounds_ = rect;
    for (const Ref<Graphic>& component : components_)
        component->setGroup(this);
    // Hands the group's own layer number down, which works only now that components_ is filled.
    setLayerNumber(layerNumber_);
    recalcOuterBounds();
    // With lastRect_ equal to bounds_, the first draw() sees no change of size and leaves the
    // scales alone.
    lastRect_ = rect;
}

QString Group::title() const
{
    const QString first = components_.isEmpty() ? QString() : components_.first()->title();
    return QStringLiteral("%1-%2").arg(first, localized(QStringLiteral("vorlanLib"), className()));
}

void Group::setCacheable(bool flag)
{
    dontCache_ = !flag;
    if (!flag)
        freeCache();
}

// ---- Ungrouping

void Group::transferSubGraphicsTo(GraphicList& list, int index)
{
    // An index outside the list is brought to its nearest end: 9 in a list of 3 appends, and -1
    // inserts at the front.
    transferSubGraphicsTo([&list](Graphic* graphic, int at) {
        list.insert(std::clamp(at, 0, int(list.size())), Ref<Graphic>(graphic));
    }, index);
}

void Group::transferSubGraphicsTo(const std::function<void(Graphic*, int)>& insert, int index)
{
    NSPoint center;
    getCenter(&center);
    const bool mayCache = !VDGetDefaultBoolValue(QStringLiteral("Dont_Cache_Graphics"))
                          && ApplicationServices::shared().zoom() < VDGetDefaultFloatValue(QStringLiteral("FastZoomAbove"));
    while (!components_.isEmpty()) {
        // Taking from the back and inserting at one fixed index keeps the order: A, B, C sent to
        // index 2 go in as C, then B, then A, and end up as A, B, C from index 2 on. The local
        // reference keeps the component alive between the two lists.
        Ref<Graphic> component = components_.takeLast();
        component->select();
        // A component's own record wins; the group's is handed only to components that have none.
        // placements() notes which had one, so that takeBackComponents can remove the loan.
        if (!component->animationRecord() && animationRecord_)
            component->setAnimationRecord(animationRecord_);
        if (!component->htmlRecord() && htmlRecord_)
            component->setHtmlRecord(htmlRecord_);
        ungroupComponent(*component, center);
        component->setGroup(nullptr);
        if (mayCache)
            component->setCacheable(true);
        insert(component.get(), index);
        component->getReadyToDisplay();
    }
    freeCache();
}

// Puts the component where the group drew it: its centre through the group's scale, rotation and
// flips; its own scales multiplied by the group's, the group's flips and rotation added to its own.
void Group::ungroupComponent(Graphic& c, NSPoint groupCenter)
{
    const NSRect b = c.bounds();
    if (isKindNamed(c, "Image")) {
        // An image is only moved, by whole units, and takes on none of the group's scale, rotation
        // or flips. With its x at 10, xscale_ 2 and the group at 100, the offset is floor(20 - 10
        // + 100) = 110, which puts it at 120.
        const NSPoint offset = NSMakePoint(std::floor(b.origin.x * xscale_ - b.origin.x + bounds_.origin.x),
                                           std::floor(b.origin.y * yscale_ - b.origin.y + bounds_.origin.y));
        c.moveBy(&offset);
        AttributeTable::shared().set(c, QStringLiteral("setIsGrouped:"), AttributeValue(false));
        return;
    }
    const float w = bounds_.size.width, h = bounds_.size.height;
    if (c.useMultiple()) {
        // The spacing between multiples is a vector, so it is scaled, and a flip turns the sign of
        // its part along that axis.
        const NSPoint delta = NSMakePoint(c.deltaX() * xscale_ * (hFlip() ? -1 : 1),
                                          c.deltaY() * yscale_ * (vFlip() ? -1 : 1));
        c.changeDeltaXandY(&delta);
    }
    NSPoint componentCenter;
    c.getCenter(&componentCenter);
    // The component's centre measured from the group's centre, in unscaled units. For a group 200
    // wide at xscale_ 2 the unscaled half width is 50, so a centre at 80 becomes 30, and the
    // transform below makes it 60.
    float p[2] = {componentCenter.x - w / 2 / xscale_, componentCenter.y - h / 2 / yscale_};
    // The pivot must be given as 0. A null one would mean the middle of the points' bounding box,
    // which for a single point is the point itself, and the rotation and flips would then move
    // nothing.
    const float origin = 0;
    Transform::transformPoints(p, 1, xscale_, yscale_, rotation_, 0, 0, 0, 1, &origin, &origin, false, hFlip(), vFlip());
    if (xscale_ != 1 || yscale_ != 1)
        c.changeXscaleAndYscale(c.xscale() * xscale_, c.yscale() * yscale_);
    NSPoint now;
    // The centre is read again because the change of scale above may have shifted it; the move
    // then covers exactly what is left.
    c.getCenter(&now);
    const NSPoint move = NSMakePoint(groupCenter.x + p[0] - now.x, groupCenter.y + p[1] - now.y);
    c.moveBy(&move);
    if (hFlip())
        c.flipH();
    if (vFlip())
        c.flipV();
    if (rotation_ != 0)
        c.setRotation(c.rotation() + rotation_);
}

QList<Group::Placement> Group::placements() const
{
    // Must be taken before transferSubGraphicsTo, which empties components_ and changes the values
    // recorded here.
    QList<Placement> list;
    for (const Ref<Graphic>& c : components_) {
        Placement p;
        p.graphic = c;
        c->getCenter(&p.center);
        p.xscale = c->xscale();
        p.yscale = c->yscale();
        p.rotation = c->rotation();
        p.flipH = c->hFlip();
        p.flipV = c->vFlip();
        p.delta = NSMakePoint(c->deltaX(), c->deltaY());
        p.hadAnimationRecord = bool(c->animationRecord());
        p.hadHtmlRecord = bool(c->htmlRecord());
        list.append(p);
    }
    return list;
}

void Group::takeBackComponents(const QList<Placement>& placements)
{
    const Graphic::ExactMoves exact;
    components_.clear();
    for (const Placement& p : placements) {
        Graphic& c = *p.graphic;
        // Removes a record that was lent by the group on ungrouping; a component that had its own
        // keeps it.
        if (!p.hadAnimationRecord)
            c.setAnimationRecord(nullptr);
        if (!p.hadHtmlRecord)
            c.setHtmlRecord(nullptr);
        if (c.rotation() != p.rotation)
            c.setRotation(p.rotation);
        // flipH() and flipV() toggle, so they are called only where the present state differs from
        // the recorded one.
        if (c.hFlip() != p.flipH)
            c.flipH();
        if (c.vFlip() != p.flipV)
            c.flipV();
        if (c.xscale() != p.xscale || c.yscale() != p.yscale)
            c.changeXscaleAndYscale(p.xscale, p.yscale);
        if (c.useMultiple())
            c.changeDeltaXandY(&p.delta);
        NSPoint now;
        // The position comes last, since the steps above may shift the centre: recorded at 50 and
        // now at 53, the component moves by -3.
        c.getCenter(&now);
        const NSPoint back = NSMakePoint(p.center.x - now.x, p.center.y - now.y);
        c.moveBy(&back);
        c.setGroup(this);
        c.setCacheable(false);
        c.deselect();
        components_.append(p.graphic);
    }
    freeCache();
}

// ---- Geometry and scale

void Group::changeXscale(const float* scale)
{
    if (!scale || xscale_ == 0)
        return;
    // bounds_ grows about its centre and xscale_ follows at the next full draw(), from the ratio
    // to lastRect_. Width 100 at scale 1 asked for scale 2 grows by 100, and the origin moves back
    // by 50; draw() then multiplies xscale_ by 200 / 100. The division by xscale_ is why a scale
    // of 0 returns above.
    const float grow = bounds_.size.width * *scale / xscale_ - bounds_.size.width;
    bounds_.size.width += grow;
    bounds_.origin.x -= grow / 2;
    recalcOuterBounds();
}

void Group::changeYscale(const float* scale)
{
    if (!scale || yscale_ == 0)
        return;
    const float grow = bounds_.size.height * *scale / yscale_ - bounds_.size.height;
    bounds_.size.height += grow;
    bounds_.origin.y -= grow / 2;
    recalcOuterBounds();
}

void Group::changeXscaleAndYscale(float x, float y)
{
    changeXscale(&x);
    changeYscale(&y);
}

void Group::scaleBy(const float* factor)
{
    // The factor is relative to the present size: 1.5 makes a width of 100 into 150 and moves the
    // origin back by 25. Null, zero, infinite and NaN factors change nothing.
    if (!factor || *factor == 0 || !std::isfinite(*factor))
        return;
    const float w = bounds_.size.width * *factor, h = bounds_.size.height * *factor;
    bounds_.origin.x -= (w - bounds_.size.width) / 2;
    bounds_.origin.y -= (h - bounds_.size.height) / 2;
    bounds_.size = NSMakeSize(w, h);
    recalcOuterBounds();
}

void Group::setRotation(float angle)
{
    // Components hear the old angle before the turn and the new one after it. Both are copied to
    // locals, and the new one is read back from rotation_, so they get the angle that the base
    // class really stored.
    const float before = rotation_;
    forEachComponent([&](Graphic& c) { c.groupWillRotate(&before); });
    Graphic::setRotation(angle);
    const float after = rotation_;
    forEachComponent([&](Graphic& c) { c.groupRotated(&after); });
}

void Group::groupWillRotate(const float* angle)
{
    if (!angle)
        return;
    // A nested group adds its own angle, so its components get the total: 30 outside and 15 here
    // make 45.
    const float sum = *angle + rotation_;
    forEachComponent([&](Graphic& c) { c.groupWillRotate(&sum); });
}

void Group::groupRotated(const float* angle)
{
    if (!angle)
        return;
    const float sum = *angle + rotation_;
    forEachComponent([&](Graphic& c) { c.groupRotated(&sum); });
}

void Group::groupScaled(NSSize scales)
{
    // Scales are handed down as totals, not as steps: an outer 2 and an inner 3 reach the
    // innermost components as 6.
    scaleComponents(xscale_ * scales.width, yscale_ * scales.height);
}

void Group::scaleComponents(float sx, float sy)
{
    forEachComponent([&](Graphic& c) { c.groupScaled(NSMakeSize(sx, sy)); });
}

void Group::revertToDefaultMatrix()
{
    setRotation(0);
    changeXscaleAndYscale(1, 1);
    // The flags are cleared directly, after the last step that drops the cache, so freeCache() has
    // to follow or the flipped picture would stay.
    g2Flags_.set(FlipV, false);
    g2Flags_.set(FlipH, false);
    freeCache();
}

void Group::recalcOuterBounds()
{
    // Changes of geometry end here, so methods that call this need no freeCache() of their own.
    Graphic::recalcOuterBounds();
    freeCache();
}

// ---- Messages passed on

void Group::lockGraphic()
{
    // The group takes the change itself and then passes it on; a nested group does the same, so it
    // reaches the whole tree.
    Graphic::lockGraphic();
    forEachComponent([](Graphic& c) { c.lockGraphic(); });
}

void Group::unlockGraphic()
{
    Graphic::unlockGraphic();
    forEachComponent([](Graphic& c) { c.unlockGraphic(); });
}

void Group::setLayerNumber(int n)
{
    Graphic::setLayerNumber(n);
    forEachComponent([n](Graphic& c) { c.setLayerNumber(n); });
}

void Group::setIsSavingTiff(bool flag)
{
    Graphic::setIsSavingTiff(flag);
    forEachComponent([flag](Graphic& c) { c.setIsSavingTiff(flag); });
}

void Group::resetIdentifier()
{
    Graphic::resetIdentifier();
    forEachComponent([](Graphic& c) { c.resetIdentifier(); });
}

void Group::changeOverSample(bool flag)
{
    Graphic::changeOverSample(flag);
    forEachComponent([flag](Graphic& c) { c.changeOverSample(flag); });
    freeCache();
}

void Group::readInByView(GraphicView* view)
{
    forEachComponent([view](Graphic& c) { c.readInByView(view); });
}

void Group::reviveLink(Object* link)
{
    forEachComponent([link](Graphic& c) { c.reviveLink(link); });
}

void Group::wasAddedTo(GraphicView* view)
{
    forEachComponent([view](Graphic& c) { c.wasAddedTo(view); });
}

void Group::wasRemovedFrom(GraphicView* view)
{
    forEachComponent([view](Graphic& c) { c.wasRemovedFrom(view); });
    freeCache();
}

void Group::makeGraphicsPerform(const QString& selector, const AttributeValue& argument)
{
    const AttributeTable& table = AttributeTable::shared();
    // The selector is set by name through the attribute table, where a nested group has rows of
    // its own for the two selectors registered above and so passes them further down.
    forEachComponent([&](Graphic& c) { table.set(c, selector, argument); });
    freeCache();
}

void Group::setLineWidth(const float* width)
{
    // This setter and the ones after it, down to the miter limit, change the components and leave
    // the group's own field as it was. The cache is dropped because it still shows the old look.
    forEachComponent([width](Graphic& c) { c.setLineWidth(width); });
    freeCache();
}

void Group::setFill(int mode)
{
    forEachComponent([mode](Graphic& c) { c.setFill(mode); });
    freeCache();
}

void Group::setLineCap(int cap)
{
    forEachComponent([cap](Graphic& c) { c.setLineCap(cap); });
    freeCache();
}

void Group::setLineArrow(int arrow)
{
    forEachComponent([arrow](Graphic& c) { c.setLineArrow(arrow); });
    freeCache();
}

void Group::setLineJoin(int join)
{
    forEachComponent([join](Graphic& c) { c.setLineJoin(join); });
    freeCache();
}

void Group::changeFlat(const float* value)
{
    forEachComponent([value](Graphic& c) { c.changeFlat(value); });
    freeCache();
}

void Group::changeMiterLimit(const float* value)
{
    forEachComponent([value](Graphic& c) { c.changeMiterLimit(value); });
    freeCache();
}

void Group::patternWillBeRemoved(const QString& name)
{
    forEachComponent([&name](Graphic& c) { c.patternWillBeRemoved(name); });
    freeCache();
}

// ---- Queries

bool Group::usePattern() const
{
    return std::any_of(components_.cbegin(), components_.cend(), [](const Ref<Graphic>& c) { return c->usePattern(); });
}

Ref<Font> Group::font() const
{
    // Answers a font only when the components that have one agree: A, none, A gives A, while A, B
    // gives null. Null also stands for no font at all.
    Ref<Font> shared;
    for (const Ref<Graphic>& component : components_) {
        const Ref<Font> font = fontOf(*component);
        if (!font)
            continue;
        if (shared && !shared->isEqual(font.get()))
            return nullptr;
        shared = font;
    }
    return shared;
}

Ref<Font> Group::fontOf(Graphic& graphic)
{
    // Groups are asked directly, which lets the search go down through nested groups; other
    // graphics answer through the attribute table.
    if (const auto* group = dynamic_cast<Group*>(&graphic))
        return group->font();
    const std::optional<AttributeValue> value = AttributeTable::shared().get(graphic, QStringLiteral("font"));
    return value ? refCast<Font>(value->toObject()) : nullptr;
}

int Group::graphicCount() const
{
    int count = 0;
    // The sum of what the components answer; the group does not add itself.
    forEachComponent([&count](const Graphic& c) { count += c.graphicCount(); });
    return count;
}

Graphic* Group::graphicIdentifiedBy(int identifier)
{
    if (identifier == identifier_)
        return this;
    for (auto it = components_.crbegin(); it != components_.crend(); ++it)
        if (Graphic* found = (*it)->graphicIdentifiedBy(identifier))
            return found;
    return nullptr;
}

QString Group::identifierString() const
{
    // The group's number comes first and the components follow from back to front: group 7 holding
    // 3 and 4, with 3 in front, gives "7 4 3".
    QString text = QString::number(identifier_);
    for (auto it = components_.crbegin(); it != components_.crend(); ++it)
        text += QLatin1Char(' ') + (*it)->identifierString();
    return text;
}

Graphic* Group::graphicLinkedBy(Object* link)
{
    Graphic* found = nullptr;
    int count = 0;
    for (auto it = components_.crbegin(); it != components_.crend(); ++it) {
        Graphic* linked = (*it)->graphicLinkedBy(link);
        if (!linked)
            continue;
        // A nested group's answer is returned at once. Among plain components a single match is
        // returned itself, while two or more make this group the answer, as no one of them stands
        // for the link alone.
        if (dynamic_cast<Group*>(it->get()))
            return linked;
        found = linked;
        ++count;
    }
    return count > 1 ? this : found;
}

void Group::readLinkFromPasteboard(Pasteboard* pasteboard, Object* manager, bool useNewIdentifier)
{
    forEachComponent([&](Graphic& c) {
        if (c.mightBeLinked())
            c.readLinkFromPasteboard(pasteboard, manager, useNewIdentifier);
    });
}

bool Group::canClipGroup() const
{
    // An empty group answers true, because all_of finds nothing that fails.
    return std::all_of(components_.cbegin(), components_.cend(),
                       [](const Ref<Graphic>& c) { return GraphicCapabilities::can(c.get(), Capability::IsPointPath); });
}

Ref<Graphic> Group::replaceWithImage()
{
    replaceEachWithImage(components_, this);
    return Ref<Graphic>(this);
}

void Group::replaceEachWithImage(GraphicList& graphics, Group* owner)
{
    // Runs backwards so that removeAt does not shift the elements still to be visited. A null
    // replacement removes the graphic, and one that returns itself is left in place.
    for (int i = int(graphics.size()) - 1; i >= 0; --i) {
        Ref<Graphic> replacement = graphics[i]->replaceWithImage();
        if (!replacement) {
            graphics.removeAt(i);
        } else if (replacement.get() != graphics[i].get()) {
            if (owner)
                replacement->setGroup(owner);
            graphics[i] = replacement;
        }
    }
}

bool Group::anyOversampled(const GraphicList& graphics)
{
    return std::any_of(graphics.crbegin(), graphics.crend(), [](const Ref<Graphic>& g) { return g->overSample(); });
}

Ref<HTMLRecord> Group::firstHTMLRecord(const GraphicList& graphics)
{
    for (const Ref<Graphic>& g : graphics)
        if (Ref<HTMLRecord> record = g->htmlRecord())
            return record;
    return {};
}

Ref<AnimationRecord> Group::firstAnimationRecord(const GraphicList& graphics)
{
    for (const Ref<Graphic>& g : graphics)
        if (Ref<AnimationRecord> record = g->animationRecord())
            return record;
    return {};
}

bool Group::checkForTextGraphic(const GraphicList& graphics)
{
    return std::any_of(graphics.crbegin(), graphics.crend(), [](const Ref<Graphic>& g) {
        // Three things count as text: a TextGraphic, a nested group that already holds some, and a
        // graphic that uses a pattern.
        const auto* group = dynamic_cast<const Group*>(g.get());
        return isKindNamed(*g, "TextGraphic") || (group && group->hasTextGraphic()) || g->usePattern();
    });
}

// ---- Drawing

void Group::drawComponent(Graphic& component)
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    // setGraphicsState() and draw() may leave saved states open. The depth noted here lets the
    // loop below close exactly those: entered at 3 and left at 5, it restores twice, and the next
    // component starts clean.
    const int depth = ctx->saveDepth();
    component.setGraphicsState();
    component.draw();
    while (ctx->saveDepth() > depth)
        ctx->grestore();
}

bool Group::draw(const NSRect& rect)
{
    if (!isActive() || !isVisible())
        return false;
    // An empty rectangle means no limit, so the group is drawn in full.
    if (!NSIsEmptyRect(rect) && !NSIntersectsRect(rect, extendedBounds()))
        return false;
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return false;
    // Goes through drawComponent so that the group too gets its graphics state set and its saves
    // closed; that call comes back to the draw() below.
    drawComponent(*this);
    if (!isSelected() || !ctx->isDrawingToScreen())
        return true;
    if (!g2Flag(RotationSet)) {
        drawNormalHandles();
        return true;
    }
    ctx->gsave();
    ctx->translate(NSMidX(outerBounds_), NSMidY(outerBounds_));
    // A single flip mirrors the picture and so turns the angle round, 30 showing as -30; two flips
    // cancel each other and leave it as it is.
    ctx->rotate(hFlip() != vFlip() ? -rotation_ : rotation_);
    drawHandles();
    ctx->grestore();
    return true;
}

bool Group::draw()
{
    const float zoom = ApplicationServices::shared().usableZoom();
    DrawContext* ctx = DrawContext::current();
    // A side shorter than one pixel is not drawn: 0.4 units at zoom 2 make 0.8.
    if (!ctx || zoom * bounds_.size.width < 1 || zoom * bounds_.size.height < 1)
        return false;
    // This return leaves lastRect_ alone, so a resize adds up over the loop and the next full draw
    // takes it as one ratio: from 100 to 250 in many steps still gives 2.5.
    if (DrawStatus == 1) {
        drawResizeOutline();
        return true;
    }
    if (isLocked() && g2Flag(LockDrawsMinimum))
        return drawLocked();
    if (bounds_.size.width != lastRect_.size.width || bounds_.size.height != lastRect_.size.height)
        takeScaleFromLastRect();
    const bool toScreen = ctx->isDrawingToScreen() && !isSavingTiff();
    // The order of the tests matters: buildCache runs only on screen, with no cache yet and
    // caching allowed. If it fails, justMade is false and cache_ stays null, so the components are
    // drawn directly; if a cache was there already, they are not drawn at all.
    const bool justMade = toScreen && cache_.isNull() && isCacheable() && buildCache(zoom);
    if (!toScreen || cache_.isNull() || justMade) {
        if (justMade) {
            RasterDrawContext cacheContext(cache_, RasterDrawContext::imageBaseMatrix(cache_, zoom));
            // While focus lives, DrawContext::current() is the cache, and doCTM and drawCore draw
            // there. The block must close before the composite below, which uses ctx, the context
            // that was current on entry.
            DrawContext::Focus focus(cacheContext);
            if (overSample())
                setAntiAliasOn();
            doCTM(true);
            drawCore();
            invertTransforms(true);
        } else {
            doCTM(false);
            drawCore();
            invertTransforms(false);
        }
    }
    if (toScreen && !cache_.isNull()) {
        // The same choice of box as in buildCache, so that the picture is placed by the corner of
        // the box it was sized for.
        const NSPoint at = g2Flag(RotationSet) ? outerBounds_.origin : bounds_.origin;
        ctx->composite(cache_, QRectF(0, 0, cache_.width(), cache_.height()), at.x, at.y,
                       DrawContext::CompositeOperation::SourceOver);
    }
    lastRect_ = bounds_;
    return true;
}

// A side that had no length keeps its scale: there is no ratio to take.
void Group::takeScaleFromLastRect()
{
    // Multiplies rather than sets: at scale 2, going from 100 wide to 150 gives 3.
    if (lastRect_.size.width != 0)
        xscale_ *= bounds_.size.width / lastRect_.size.width;
    if (lastRect_.size.height != 0)
        yscale_ *= bounds_.size.height / lastRect_.size.height;
    // Components get the new totals, not the ratio. recalcOuterBounds then drops the cache, and
    // draw() goes on to make one of the new size.
    forEachComponent([this](Graphic& c) { c.groupScaled(NSMakeSize(xscale_, yscale_)); });
    recalcOuterBounds();
}

bool Group::buildCache(float zoom)
{
    const NSSize size = g2Flag(RotationSet) ? outerBounds_.size : bounds_.size;
    // One pixel is added before rounding up, so that a fraction at the edge is not cut off: 99.5
    // units at zoom 2 give 200.
    const double width = std::ceil(zoom * size.width + 1), height = std::ceil(zoom * size.height + 1);
    // Written as a negated test so that a NaN size fails it as well. A picture of 4096 by 4096 is
    // exactly at the limit and still passes.
    if (!(width * height <= MaxCachePixels))
        return false;
    cache_ = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    cache_.fill(Qt::transparent);
    // QImage is null when its memory could not be had; draw() then falls back to direct drawing.
    return !cache_.isNull();
}

void Group::drawResizeOutline()
{
    // Needs a current context, which draw() has checked before it calls this.
    DrawContext* ctx = DrawContext::current();
    setDrawingColor(*ctx, Color::darkGray().get());
    ctx->setlinewidth(0);
    if (!g2Flag(RotationSet)) {
        ctx->rectstroke(bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
        return;
    }
    const float w = bounds_.size.width, h = bounds_.size.height;
    ctx->gsave();
    // The origin moves to the centre first, so that the rotation turns the outline about its
    // middle.
    ctx->translate(NSMidX(outerBounds_), NSMidY(outerBounds_));
    ctx->rotate(rotation_);
    ctx->rectstroke(-w / 2, -h / 2, w, h);
    ctx->grestore();
}

void Group::doCTM(bool intoCache)
{
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    // This save is closed by invertTransforms, so the two must be called as a pair; both do
    // nothing without a context.
    ctx->gsave();
    float tx = bounds_.origin.x, ty = bounds_.origin.y;
    // The cache has its origin at the corner of the outer bounds, so the group's position is taken
    // relative to that corner.
    if (intoCache) {
        tx -= outerBounds_.origin.x;
        ty -= outerBounds_.origin.y;
    }
    // The pivot is passed because getConcatMatrix counts a null one as 0, which would turn and
    // flip the group about its corner.
    const float px = bounds_.size.width / 2, py = bounds_.size.height / 2;
    float matrix[6];
    Transform::getConcatMatrix(matrix, 1, 1, rotation_, tx, ty, 0, 1, &px, &py, false, hFlip(), vFlip());
    concatUnlessIdentity(*ctx, matrix);
    // PostScript applies the matrix concatenated last to points first, so components are scaled
    // before they are turned and moved. The pivot above is half the real size for that reason:
    // with xscale_ 2, a point at 30 is already at 60 when the rotation meets it.
    const float scale[6] = {xscale_, 0, 0, yscale_, 0, 0};
    concatUnlessIdentity(*ctx, scale);
}

void Group::invertTransforms(bool)
{
    // Restoring the state undoes either form of doCTM, so the argument is not needed here.
    if (DrawContext* ctx = DrawContext::current())
        ctx->grestore();
}

void Group::drawCore()
{
    for (auto it = components_.crbegin(); it != components_.crend(); ++it)
        drawComponent(**it);
}

bool Group::drawLocked()
{
    doCTM(false);
    drawCore();
    invertTransforms(false);
    return true;
}

void Group::drawPath()
{
    // The transforms are undone after each path, so that the next component starts from the
    // group's coordinates. A grestore would not do in their place, as it would also discard the
    // path built so far.
    for (auto it = components_.crbegin(); it != components_.crend(); ++it) {
        (*it)->doTransforms();
        (*it)->drawPath();
        (*it)->inverseTransforms();
    }
}

// ---- Archive

void Group::encodeWithCoder(Archiver& coder) const
{
    Graphic::encodeWithCoder(coder);
    QList<Ref<Object>> elements;
    for (const Ref<Graphic>& component : components_)
        elements.append(Ref<Object>(component.get()));
    coder.encodeValues("@", makeRef<MutableArray>(std::move(elements)));
    // From here on the order and types must match initWithCoder, which reads these three for
    // versions 4 and up.
    coder.encodeValues("c", dontCache_);
    coder.encodeRect(lastRect_);
    coder.encodeValues("c", hasTextGraphic_);
}

void Group::initWithCoder(Unarchiver& coder)
{
    Graphic::initWithCoder(coder);
    // The version is asked for under the name Group because a subclass such as BoxGroup carries a
    // version of its own, which says nothing about these fields.
    const int version = coder.versionForClassName(QStringLiteral("Group"));
    // A component that does not read is left out, as on a page.
    const Ref<Object> list = coder.decodeCollectionSkippingUnreadable(nullptr);
    components_ = typedElementsOfList<Graphic>(list, "group's component list");
    // Checked before the components are adopted, since drawing, counting and passing on messages
    // all go down the tree and would not end in a loop.
    for (const Ref<Graphic>& component : components_)
        if (component.get() == this || contains(component.get()))
            coder.raiseDamaged(QStringLiteral("a group holds itself"));
    if (version < 4) {
        // Older archives lack these fields: the text flag is worked out from the components, and
        // lastRect_ is set to bounds_ so that the first draw() does not change the scales.
        hasTextGraphic_ = checkForTextGraphic(components_);
        lastRect_ = bounds_;
    } else {
        coder.decodeValues("c", &dontCache_);
        lastRect_ = coder.decodeRect();
        coder.decodeValues("c", &hasTextGraphic_);
    }
    adoptComponents();
}

// Whether the graphic holds this group somewhere inside it: a stream can name an object that is still
// being read, and a group that held itself would draw for ever.
bool Group::contains(const Graphic* graphic) const
{
    // Anything that is not a group holds nothing, which ends the search down that branch.
    const auto* group = dynamic_cast<const Group*>(graphic);
    if (!group)
        return false;
    for (const Ref<Graphic>& component : group->components_)
        if (component.get() == this || contains(component.get()))
            return true;
    return false;
}

void Group::adoptComponents()
{
    for (const Ref<Graphic>& component : components_) {
        component->setCacheable(false);
        component->setGroup(this);
    }
}
