/*
 * Carries a Color over a pasteboard as an archive under the colour type, which writeColor puts
 * there and colorFromPasteboard looks for and decodes. Qt colours take a separate conversion into
 * calibrated RGB.
 */
#include "platform/appkit/pasteboard/ColorPasteboard.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <QColor>

Ref<Color> ColorPasteboard::colorFromPasteboard(Pasteboard* pasteboard)
{
    if (!pasteboard || pasteboard->availableTypeFromArray({NSColorPboardType}).isEmpty())
        return {};
    try {
        // An Exception thrown while decoding ends here as a warning and a null colour.
        Unarchiver unarchiver(pasteboard->dataForType(NSColorPboardType));
        return unarchiver.decodeObjectOfClass<Color>();
    } catch (const Exception& e) {
        qWarning("The colour on the pasteboard does not decode: %s", qPrintable(e.reason()));
        return {};
    }
}

void ColorPasteboard::writeColor(const Color& color, Pasteboard* pasteboard)
{
    if (pasteboard)
        pasteboard->setData(Archiver::archivedDataWithRootObject(&color), NSColorPboardType);
}

Ref<Color> ColorPasteboard::colorFromQColor(const QColor& color)
{
    if (!color.isValid())
        return {};
    // A QColor may be held as HSV or CMYK, so it is brought to RGB before its components are read.
    const QColor rgb = color.toRgb();
    const float alpha = Color::ignoresAlpha() ? 1.0f : float(rgb.alphaF());
    return Color::calibratedRGB(float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), alpha);
}
