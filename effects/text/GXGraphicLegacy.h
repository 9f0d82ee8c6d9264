#pragma once
#include "effects/text/GXGraphic.h"

// The earlier product's text effects: "GXimage" files and the effect records of old documents, read
// into a text-effects graphic. Nothing is written in these forms.
class GXGraphicLegacy {
public:
    static void readGXGinfo(GXGraphic& textEffect, Unarchiver& coder);
    static Ref<GXGraphic> newFromGravixGraphic(const QByteArray& record);
    static Ref<GXGraphic> newGXGfromGXImageData(const QByteArray& data, NSPoint point);
    static Ref<GXGraphic> newGXGfromGXImageFile(const QString& path, NSPoint point);

private:
    static void readLegacyText(GXGraphic& textEffect, Unarchiver& inner);
    static void readLegacyKerning(GXGraphic& textEffect, Unarchiver& inner);
    static void readLegacyFillAndOutline(GXGraphic& textEffect, Unarchiver& inner);
    static void readLegacyCopiesAndShadow(GXGraphic& textEffect, Unarchiver& inner);
    static void readLegacyShapes(GXGraphic& textEffect, Unarchiver& inner);
};
