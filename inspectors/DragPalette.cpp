/*
 * Sets up a palette whose cells are dragged out as pattern names: loading makes the palette the
 * matrix's owner, and in that role it supplies the pasteboard type and puts the dragged cell's
 * title on the pasteboard.
 */
#include "inspectors/DragPalette.h"
#include "canvas/scrolling/ScrollView.h"
#include "effects/patterns/Pattern.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Panel.h"

QUILLO_DEFINE_CLASS(DragPalette, SwappableView)

DragPalette::DragPalette()
{
    addOutlet(QStringLiteral("matrix"), &matrix_);
}

bool DragPalette::loadNib()
{
    // The base load comes first because the outlets are tested after it; on false, instance()
    // keeps nothing and a later call tries again.
    if (!SwappableView::loadNib() || !matrix_ || !window_)
        return false;
    matrix_->setOwner(this);
    scrollView_ = ScrollView::enclosing(matrix_.get());
    window_->setFloatingPanel(!VDGetDefaultBoolValue(QStringLiteral("DontFloatPanels")));
    return true;
}

QString DragPalette::pasteboardType()
{
    return Pattern::PasteboardType;
}

bool DragPalette::fillPasteboard(Pasteboard* pasteboard, Nifty2DMatrix::Cell* cell)
{
    pasteboard->setString(cell->title, Pattern::PasteboardType);
    return true;
}
