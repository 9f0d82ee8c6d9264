#pragma once
#include "effects/text/GXGraphic.h"

// The text-effects graphic's archive: the effect graphic's part, then the text, the font name and size,
// and the kern values when kerning is on. Archives before version 400 hold the text and the font family
// as counted byte strings.
class GXGraphicArchive {
public:
    static void encodeWithCoder(const GXGraphic& textEffect, Archiver& coder);
    static void initWithCoder(GXGraphic& textEffect, Unarchiver& coder);
    static float usableArchivedSize(float size);
    static void mendKernValues(std::vector<float>& values);

private:
    static void readCurrentText(GXGraphic& textEffect, Unarchiver& coder);
    static void readOldText(GXGraphic& textEffect, Unarchiver& coder, int version);
    static void readKernValues(GXGraphic& textEffect, Unarchiver& coder, int count);
    static void lookUpArchivedFont(GXGraphic& textEffect, const QString& name, float size);
};
