#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QString>

class FontFace;

// A font: a PostScript face name and a point size. Measures come from the face's design metrics.
class Font : public Object {
    QUILLO_CLASS(Font)
public:
    static constexpr float DefaultUserFontSize = 12;
    // Sizes past this set text far larger than any page.
    static constexpr float MaxPointSize = 10000;
    // A size text can be set in: finite, above 0 and at most the largest.
    static bool isUsablePointSize(float size) { return size > 0 && size <= MaxPointSize; }

    Font() : Font(QStringLiteral("Helvetica"), DefaultUserFontSize) {}
    Font(const QString& postScriptName, float size) : name_(postScriptName), size_(size) {}
    static Ref<Font> fontWithName(const QString& postScriptName, float size);
    // The font text is typed in by default; a size of 0 or less gives the default size.
    static Ref<Font> userFontOfSize(float size);
    // The fixed-pitch font of the user; a size of 0 or less gives the default size.
    static Ref<Font> userFixedPitchFontOfSize(float size);

    const QString& fontName() const { return name_; }
    float pointSize() const { return size_; }
    QString familyName() const;
    // Null only when no font at all can be loaded.
    const FontFace* face() const;

    // The advance of the text in points, set in Windows-1252 as it is drawn.
    float widthOfString(const QString& text) const;
    // The ascender (positive) and descender (negative) in points.
    float ascender() const;
    float descender() const;
    // The outline box of the glyph the Windows-1252 byte maps to, in points from the origin.
    NSRect boundingRectForByte(unsigned char byte) const;

    // Text Windows-1252 cannot hold, set glyph by glyph from the face's own character map: its
    // advance in points, and the outline box of its glyphs set from the origin.
    float widthOfGlyphs(const QString& text) const;
    NSRect boundingRectForGlyphs(const QString& text) const;

    bool isEqual(const Object* other) const override;

private:
    QString name_;
    float size_;
};
