/*
 * Adds an alignment and an inter-line height of its own to a text graphic. The stored alignment
 * reaches the text in prepareDrawText and the field editor when editing starts, and it is archived
 * in a row after the inherited state.
 */
#include "graphics/shapes/AddressGraphic.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "platform/appkit/text/RichText.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_CLASS(AddressGraphic, TextGraphic)
QUILLO_ARCHIVABLE(AddressGraphic, AddressGraphic::ClassVersion)

void AddressGraphic::init()
{
    TextGraphic::init();
    interHeight_ = 0;
}

bool AddressGraphic::create(Event* event, PageViewServices* view)
{
    const bool inside = createAtClick(event, view, StartWidth);
    // Cleared after the creation, so the block starts unframed whatever createAtClick does to the
    // flag.
    gFlags_.set(IsFramed, false);
    return inside;
}

void AddressGraphic::newText(const QString& string, View* view, const Ref<Font>& font, NSRect frame,
                             float interHeight, int alignment)
{
    // This must come first: it sets the inter-line height to 0 and would wipe out the argument.
    init();
    interHeight_ = interHeight;
    align_ = alignment;
    if (view && view->window())
        view->window()->endEditingFor(this);
    bounds_ = frame;
    recalcOuterBounds();
    setText(string, font, alignment, nullptr);
    // Set a second time so that the block ends with the requested frame even if setting the text
    // changed the bounds.
    bounds_ = frame;
    recalcOuterBounds();
}

void AddressGraphic::prepareDrawText(RichText& text) const
{
    text.setAlignment(align_);
}

Object* AddressGraphic::defaultInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->addressInspector() : nullptr;
}

void AddressGraphic::encodeWithCoder(Archiver& coder) const
{
    TextGraphic::encodeWithCoder(coder);
    coder.encodeValues("i", align_);
}

void AddressGraphic::initWithCoder(Unarchiver& coder)
{
    TextGraphic::initWithCoder(coder);
    align_ = 0;
    // Archives up to class version 3 have no alignment row. Decoding one there would consume data
    // that belongs to something else, so the alignment stays 0.
    if (coder.versionForClassName(QStringLiteral("AddressGraphic")) > 3)
        coder.decodeValues("i", &align_);
}
