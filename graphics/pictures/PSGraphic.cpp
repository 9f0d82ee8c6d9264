/*
 * Turns PostScript stored in an archive into an image graphic. The bytes come in through
 * initWithCoder after the inherited state; replaceWithImage then builds the image from them and
 * passes on the bounds, selection and lock.
 */
#include "graphics/pictures/PSGraphic.h"
#include "graphics/pictures/Image.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <QDebug>

QUILLO_DEFINE_CLASS(PSGraphic, Graphic)
QUILLO_ARCHIVABLE(PSGraphic, 0)

Ref<Graphic> PSGraphic::replaceWithImage()
{
    Ref<Image> image = Graphic::make<Image>();
    // A failed read is only logged: the image is still placed and returned, so the caller gets a
    // graphic either way.
    if (!image->initWithData(newData_))
        qWarning("stored PostScript of %lld bytes gives no picture", static_cast<long long>(newData_.size()));
    takePlaceInto(*image);
    return image;
}

void PSGraphic::takePlaceInto(Graphic& replacement) const
{
    replacement.setBounds(bounds_);
    if (!isSelected())
        replacement.deselect();
    if (isLocked())
        replacement.lockGraphic();
}

void PSGraphic::encodeWithCoder(Archiver& coder) const
{
    Graphic::encodeWithCoder(coder);
    // The bounds fill the four floats so that the row keeps the shape initWithCoder decodes. The
    // count goes before the bytes because the reader needs it to know how many to take.
    coder.encodeValues("ffffi", bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height,
                       int(newData_.size()));
    coder.encodeBytes(newData_);
}

// The four floats before the byte count are an old box that the bounds already hold.
void PSGraphic::initWithCoder(Unarchiver& coder)
{
    Graphic::initWithCoder(coder);
    float unused[4] = {};
    int count = 0;
    coder.decodeValues("ffffi", &unused[0], &unused[1], &unused[2], &unused[3], &count);
    // The count comes from the archive, so it is checked before it sets the length of the read.
    coder.checkCount(count);
    newData_ = coder.decodeBytes(count);
}
