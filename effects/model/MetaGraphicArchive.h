#pragma once
#include "effects/model/MetaGraphic.h"

// The effect graphic's archive: Graphic's part, then the effect flags, the crucial block that is always
// written, and a block for each effect that is on. Readers accept every older class version.
class MetaGraphicArchive {
public:
    static void encodeWithCoder(const MetaGraphic& graphic, Archiver& coder);
    static void writeinfo(const MetaGraphic& graphic, Archiver& coder);
    static void writeMetaFlags(const MetaGraphic& graphic, Archiver& coder);
    static void initWithCoder(MetaGraphic& graphic, Unarchiver& coder);
    static int versionForStream(const MetaGraphic& graphic, const Unarchiver& coder);
    static void readinfo(MetaGraphic& graphic, Unarchiver& coder);
    static void readMetaFlags(MetaGraphic& graphic, Unarchiver& coder);
    static void boundCounts(MetaGraphic& graphic);

private:
    static void writeCrucial(const MetaGraphic& graphic, Archiver& coder);
    static void readCrucial(MetaGraphic& graphic, Unarchiver& coder, int version);
    // Row 6 floats that would put infinities into the geometry, or factors and offsets past their
    // largest, read as their neutral values.
    static void mendTransformRow(MetaGraphic& graphic);
};
