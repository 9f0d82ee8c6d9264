#pragma once
#include "platform/appkit/images/ImageRep.h"
#include "platform/dps/EPSDocument.h"

// An EPS program with its bounding box. It is never interpreted in the program's process: a raster
// paints Ghostscript's sandboxed rendering of it, and PostScript output copies it in between guards.
class EPSImageRep : public ImageRep {
    QUILLO_CLASS(EPSImageRep)
public:
    // Null when the bytes are not PostScript with a usable bounding box.
    static Ref<EPSImageRep> imageRepWithData(const QByteArray& data);
    // PostScript text or an EPS file with a binary preview header.
    static bool looksLikePostScript(const QByteArray& data);

    Kind kind() const override { return Kind::EPS; }
    bool isOpaque() const override { return false; }
    void drawInRect(DrawContext& context, const NSRect& rect) const override;
    QByteArray data() const override { return data_; }
    QByteArray EPSRepresentation() const { return data_; }
    const EPSDocument& document() const { return document_; }

private:
    EPSDocument document_;
    QByteArray data_;
};
