/*
 * Picks the reader for a picture's bytes: the one-argument form chooses the kind from the leading
 * bytes and calls the other, which passes on the reader's null.
 */
#include "platform/appkit/images/ImageRep.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/EPSImageRep.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ImageRep, Object)

Ref<ImageRep> ImageRep::imageRepWithData(const QByteArray& data, Kind kind)
{
    if (kind == Kind::EPS)
        return EPSImageRep::imageRepWithData(data);
    return BitmapImageRep::imageRepWithData(data);
}

Ref<ImageRep> ImageRep::imageRepWithData(const QByteArray& data)
{
    return imageRepWithData(data, EPSImageRep::looksLikePostScript(data) ? Kind::EPS : Kind::Bitmap);
}
