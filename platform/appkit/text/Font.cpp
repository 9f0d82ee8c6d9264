/*
 * Measures text and glyphs in points for a face name and a size. A Font holds only those two
 * values: the measuring methods look the face up in the shared FontService on each call and answer
 * zero or an empty rectangle when there is none. Some go through Windows-1252 bytes, the others
 * through the face's own character map.
 */
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/StandardFaces.h"
#include "platform/dps/FontFace.h"
#include "platform/dps/FontService.h"
#include "platform/foundation/Windows1252Encoding.h"

QUILLO_DEFINE_NAMED_CLASS(Font, Object, "NSFont")

Ref<Font> Font::fontWithName(const QString& postScriptName, float size)
{
    return makeRef<Font>(postScriptName, size);
}

Ref<Font> Font::userFontOfSize(float size)
{
    return fontWithName(QStringLiteral("Helvetica"), size > 0 ? size : DefaultUserFontSize);
}

Ref<Font> Font::userFixedPitchFontOfSize(float size)
{
    return fontWithName(QStringLiteral("Courier"), size > 0 ? size : DefaultUserFontSize);
}

QString Font::familyName() const
{
    return StandardFaces::familyOf(name_);
}

const FontFace* Font::face() const
{
    return FontService::shared().face(name_);
}

float Font::widthOfString(const QString& text) const
{
    const FontFace* f = face();
    // The width is multiplied by the size alone, so stringWidth has to answer for a size of 1, not
    // in design units as advance does.
    return f ? float(f->stringWidth(Windows1252Encoding::encode(text)) * size_) : 0;
}

float Font::ascender() const
{
    const FontFace* f = face();
    return f ? float(f->ascender() / f->unitsPerEm() * size_) : 0;
}

float Font::descender() const
{
    const FontFace* f = face();
    return f ? float(f->descender() / f->unitsPerEm() * size_) : 0;
}

NSRect Font::boundingRectForByte(unsigned char byte) const
{
    const FontFace* f = face();
    if (!f)
        return {};
    const QRectF box = f->glyphBounds(f->glyphForByte(byte));
    // Design units to points: at 1000 units per em and size 12, 500 units make 6 points.
    const double scale = size_ / f->unitsPerEm();
    return NSMakeRect(float(box.x() * scale), float(box.y() * scale), float(box.width() * scale),
                      float(box.height() * scale));
}

float Font::widthOfGlyphs(const QString& text) const
{
    const FontFace* f = face();
    if (!f)
        return 0;
    double advance = 0;
    for (quint32 glyph : f->glyphsForText(text))
        advance += f->advance(glyph);
    return float(advance / f->unitsPerEm() * size_);
}

NSRect Font::boundingRectForGlyphs(const QString& text) const
{
    const FontFace* f = face();
    if (!f)
        return {};
    QRectF box;
    double pen = 0;
    for (quint32 glyph : f->glyphsForText(text)) {
        const QRectF bounds = f->glyphBounds(glyph);
        // A glyph with an empty box, such as a space, leaves the box alone but still moves the
        // pen, so the next outline lands in the right place.
        if (!bounds.isEmpty())
            box = box.isNull() ? bounds.translated(pen, 0) : box.united(bounds.translated(pen, 0));
        pen += f->advance(glyph);
    }
    const double scale = size_ / f->unitsPerEm();
    return NSMakeRect(float(box.x() * scale), float(box.y() * scale), float(box.width() * scale),
                      float(box.height() * scale));
}

bool Font::isEqual(const Object* other) const
{
    const Font* font = dynamic_cast<const Font*>(other);
    // A null or an object of another class fails the cast and is unequal.
    return font && font->name_ == name_ && font->size_ == size_;
}
