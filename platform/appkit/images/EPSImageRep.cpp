/*
 * Turns PostScript bytes into a representation and draws it by handing the parsed document and the
 * target rectangle to the context's placeEPS. The bounding box found at parsing becomes the
 * natural size, and the bytes are kept beside the document unchanged.
 */
#include "platform/appkit/images/EPSImageRep.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_CLASS(EPSImageRep, ImageRep)

Ref<EPSImageRep> EPSImageRep::imageRepWithData(const QByteArray& data)
{
    std::optional<EPSDocument> document = EPSDocument::parse(data);
    if (!document)
        return nullptr;
    Ref<EPSImageRep> rep = makeRef<EPSImageRep>();
    rep->document_ = std::move(*document);
    rep->data_ = data;
    rep->size_ = NSMakeSize(float(rep->document_.boundingBox.width()), float(rep->document_.boundingBox.height()));
    return rep;
}

bool EPSImageRep::looksLikePostScript(const QByteArray& data)
{
    return data.startsWith("%!") || data.startsWith("\xc5\xd0\xd3\xc6");
}

void EPSImageRep::drawInRect(DrawContext& context, const NSRect& rect) const
{
    context.placeEPS(document_, QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height));
}
