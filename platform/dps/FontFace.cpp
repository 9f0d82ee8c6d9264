#include "platform/dps/FontFace.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QTransform>

FontFace::FontFace(const QString& postScriptName, const QString& fileName, bool symbolic)
    : postScriptName_(postScriptName), fileName_(fileName), symbolic_(symbolic)
{
    // Loading at one pixel per font unit keeps FreeType's 1/64-pixel rounding far below anything
    // visible, and no hinting keeps the design outlines and advances.
    QRawFont probe(fileName, 1000, QFont::PreferNoHinting);
    if (!probe.isValid())
        return;
    unitsPerEm_ = probe.unitsPerEm() > 0 ? probe.unitsPerEm() : 1000;
    raw_ = unitsPerEm_ == 1000 ? probe : QRawFont(fileName, unitsPerEm_, QFont::PreferNoHinting);
    mapBytes();
    measureAscenderAndDescender();
}

void FontFace::mapBytes()
{
    QChar chars[256];
    for (int byte = 0; byte < 256; ++byte) {
        char16_t u = symbolic_ ? char16_t(byte) : Windows1252Encoding::unicode(byte);
        chars[byte] = QChar(u);
    }
    int count = 256;
    raw_.glyphIndexesForChars(chars, 256, glyphs_.data(), &count);
    for (int byte = 0; byte < 256; ++byte) {
        if (!symbolic_ && chars[byte].unicode() == 0)
            glyphs_[byte] = 0;
        advances_[byte] = advance(glyphs_[byte]);
    }
}

void FontFace::measureAscenderAndDescender()
{
    // The outlines are y up, so a box's top() is its lowest y and bottom() its highest.
    quint32 d = glyphs_['d'], p = glyphs_['p'];
    ascender_ = !symbolic_ && d ? glyphBounds(d).bottom() : raw_.ascent();
    descender_ = !symbolic_ && p ? glyphBounds(p).top() : -raw_.descent();
}

double FontFace::advance(quint32 glyph) const
{
    if (!raw_.isValid())
        return 0;
    quint32 glyphs[1] = {glyph};
    QPointF advances[1];
    raw_.advancesForGlyphIndexes(glyphs, advances, 1, QRawFont::UseDesignMetrics);
    return advances[0].x();
}

QList<quint32> FontFace::glyphsForText(const QString& text) const
{
    return raw_.isValid() ? raw_.glyphIndexesForString(text) : QList<quint32>();
}

QRectF FontFace::glyphBounds(quint32 glyph) const
{
    return outline(glyph).boundingRect();
}

const QPainterPath& FontFace::outline(quint32 glyph) const
{
    auto found = outlines_.constFind(glyph);
    if (found != outlines_.constEnd())
        return *found;
    // Qt gives outlines with y down; flip them to PostScript's y up.
    QPainterPath path = raw_.isValid() ? raw_.pathForGlyph(glyph) : QPainterPath();
    return *outlines_.insert(glyph, QTransform(1, 0, 0, -1, 0, 0).map(path));
}

double FontFace::stringWidth(const QByteArray& bytes) const
{
    double width = 0;
    for (char ch : bytes)
        width += advances_[static_cast<unsigned char>(ch)];
    return width / unitsPerEm_;
}
