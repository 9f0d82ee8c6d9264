/*
 * Draws a box behind a group's components and keeps the two fields that choose its look.
 * Group::draw() calls doCTM, drawCore and invertTransforms in turn; here doCTM also paints the
 * box, so it lies under the components and goes into the same cached picture. Setters that change
 * the look therefore drop that cache.
 */
#include "graphics/groups/BoxGroup.h"
#include "graphics/ApplicationServices.h"
#include "graphics/shapes/BoxGraphic.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_CLASS(BoxGroup, Group)
QUILLO_ARCHIVABLE(BoxGroup, BoxGroup::ClassVersion)

void BoxGroup::init()
{
    Group::init();
    type_ = 0;
}

void BoxGroup::setGraphicType(int type)
{
    type_ = type;
    freeCache();
}

void BoxGroup::setGraphicStyle(int style)
{
    // Any nonzero style is stored as 1; narrowing 256 straight into the one-byte field would give
    // 0.
    userDefined_ = style != 0;
    freeCache();
}

void BoxGroup::setRotation(float) { g2Flags_.set(RotationSet, false); }

void BoxGroup::changeColor(Ref<Color> color)
{
    Graphic::changeColor(std::move(color));
    if (userDefined_)
        freeCache();
}

void BoxGroup::changeBorderColor(Ref<Color> color)
{
    Graphic::changeBorderColor(std::move(color));
    if (userDefined_)
        freeCache();
}

// The controller's box inspector, asked for once and kept.
Object* BoxGroup::firstInspector()
{
    // A null answer is not kept, so the next call asks the controller again.
    static Object* boxInspector = nullptr;
    if (!boxInspector)
        if (InspectorServices* controller = ApplicationServices::shared().inspector())
            boxInspector = controller->boxGraphicInspector();
    return boxInspector;
}

Object* BoxGroup::secondInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->graphicInspector() : nullptr;
}

bool BoxGroup::draw()
{
    if (DrawStatus != 1)
        return Group::draw();
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return false;
    // doCTM saves no state of its own here, unlike Group's, so the save and restore go around it.
    ctx->gsave();
    doCTM(false);
    ctx->grestore();
    return true;
}

void BoxGroup::doCTM(bool intoCache)
{
    if (!intoCache)
        VDtranslate(bounds_.origin.x, bounds_.origin.y);
    if (hFlip())
        PSfliph(bounds_.size.width);
    if (vFlip())
        PSflipv(bounds_.size.height);
    drawBackground();
}

void BoxGroup::invertTransforms(bool intoCache)
{
    // Undoes doCTM's steps in reverse order. A flip is its own inverse: at width 100, x = 30 goes
    // to 70 and back to 30.
    if (vFlip())
        PSflipv(bounds_.size.height);
    if (hFlip())
        PSfliph(bounds_.size.width);
    if (!intoCache)
        VDtranslate(-bounds_.origin.x, -bounds_.origin.y);
}

void BoxGroup::drawBackground()
{
    const NSRect box = NSMakeRect(0, 0, bounds_.size.width, bounds_.size.height);
    DrawContext* ctx = DrawContext::current();
    if (!ctx)
        return;
    if (isLocked() && g2Flag(LockDrawsMinimum)) {
        setDrawingColor(*ctx, Color::darkGray().get());
        ctx->setlinewidth(0);
        ctx->rectstroke(box.origin.x, box.origin.y, box.size.width, box.size.height);
        return;
    }
    // The box draws in its own state, so that the components start from the group's.
    ctx->gsave();
    if (userDefined_)
        drawFancyBox(box);
    else
        BoxGraphic::drawBox(box, type_, false, *this);
    ctx->grestore();
}

void BoxGroup::drawFancyBox(const NSRect& rect) { BoxGraphic::drawBox(rect, type_, true, *this); }

void BoxGroup::encodeWithCoder(Archiver& coder) const
{
    Group::encodeWithCoder(coder);
    // userDefined_ is written before type_, and initWithCoder must read them in the same order.
    coder.encodeValues("ci", userDefined_, type_);
}

void BoxGroup::initWithCoder(Unarchiver& coder)
{
    Group::initWithCoder(coder);
    coder.decodeValues("ci", &userDefined_, &type_);
    // The angle that the base class may have read is dropped first, so that recalcOuterBounds
    // works with none.
    rotation_ = 0;
    g2Flags_.set(RotationSet, false);
    recalcOuterBounds();
}
