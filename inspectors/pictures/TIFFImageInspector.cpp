/*
 * Shows how a bitmap's samples are stored, on top of the size, scales and link that the base class
 * shows. The data flows one way, from the picture's best representation into disabled controls, so
 * nothing is written back to the graphic. The compression is worked out from the bitmap's own data
 * and turned into a readable name.
 */
#include "inspectors/pictures/TIFFImageInspector.h"
#include "graphics/pictures/Image.h"
#include "graphics/pictures/RotImage.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/images/BitmapCompression.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/foundation/StringTable.h"

QUILLO_DEFINE_CLASS(TIFFImageInspector, ImageInspector)

TIFFImageInspector::TIFFImageInspector()
{
    addOutlet(QStringLiteral("bitsPerPixelField"), &bitsPerPixelField_);
    addOutlet(QStringLiteral("bytesPerRowField"), &bytesPerRowField_);
    addOutlet(QStringLiteral("planesField"), &planesField_);
    addOutlet(QStringLiteral("bytesPerPlaneField"), &bytesPerPlaneField_);
    addOutlet(QStringLiteral("samplesPerPixelField"), &samplesPerPixelField_);
    addOutlet(QStringLiteral("colorSpacePop"), &colorSpacePop_);
    addOutlet(QStringLiteral("compressionPop"), &compressionPop_);
    addOutlet(QStringLiteral("hasAlphaSwitch"), &hasAlphaSwitch_);
}

void TIFFImageInspector::finalInit()
{
    // The base disables its own number fields; this class then does the same for the controls it
    // adds.
    ImageInspector::finalInit();
    for (TextField* field : {bitsPerPixelField_.get(), bytesPerRowField_.get(), planesField_.get(),
                             bytesPerPlaneField_.get(), samplesPerPixelField_.get(), colorSpacePop_.get(),
                             compressionPop_.get()})
        if (field) field->setEnabled(false);
    if (hasAlphaSwitch_) hasAlphaSwitch_->setEnabled(false);
}

QString TIFFImageInspector::localizedNameForTIFFCompressionType(int compression)
{
    // The cases are TIFF compression tag values. Both CCITT fax codes share one name, and a code
    // that is not listed, the one for uncompressed data included, is shown as the localized
    // "None".
    switch (compression) {
    case 3:
    case 4: return QStringLiteral("CCITT Fax");
    case 5: return QStringLiteral("LZW");
    case 6: return QStringLiteral("JPEG");
    case 32766: return QStringLiteral("NeXT");
    case 32773: return QStringLiteral("Pack Bits");
    case 32865: return QStringLiteral("Old JPEG");
    default: return localized(QStringLiteral("Quillo"), QStringLiteral("None"));
    }
}

// A picture whose best representation is not a bitmap leaves the bitmap fields as they were.
void TIFFImageInspector::takeValuesFromGXG(Graphic* graphic)
{
    // The base call comes before the bitmap test, so size, scales and link are brought up to date
    // even for a picture that is not a bitmap.
    ImageInspector::takeValuesFromGXG(graphic);
    Image* image = loadedImage(graphic);
    const RotImage* picture = image ? image->image() : nullptr;
    // A null best representation also ends here, since a dynamic cast of null gives null.
    auto* bitmap = picture ? dynamic_cast<const BitmapImageRep*>(picture->bestRepresentation()) : nullptr;
    if (!bitmap) return;
    if (hasAlphaSwitch_) hasAlphaSwitch_->setState(bitmap->hasAlpha() ? 1 : 0);
    // Pairing each field with its number lets one loop do the null check and the conversion to
    // text.
    const std::pair<TextField*, qsizetype> numbers[] = {
        {bitsPerPixelField_.get(), bitmap->bitsPerPixel()}, {bytesPerRowField_.get(), bitmap->bytesPerRow()},
        {planesField_.get(), bitmap->numberOfPlanes()}, {bytesPerPlaneField_.get(), bitmap->bytesPerPlane()},
        {samplesPerPixelField_.get(), bitmap->samplesPerPixel()}};
    for (const auto& [field, value] : numbers)
        if (field) field->setStringValue(QString::number(value));
    if (colorSpacePop_) colorSpacePop_->setStringValue(bitmap->colorSpaceName());
    // The name is followed by the factor with six decimals: LZW data with a factor of 2 reads "LZW
    // 2.000000".
    if (compressionPop_)
        compressionPop_->setStringValue(
            QStringLiteral("%1 %2").arg(localizedNameForTIFFCompressionType(BitmapCompression::codeOfData(bitmap->data())),
                                        QString::number(BitmapCompression::factorOfData(bitmap->data()), 'f', 6)));
}
