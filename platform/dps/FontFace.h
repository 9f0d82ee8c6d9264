#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <array>

// One loaded font face, known by the PostScript name a document stores. Metrics are the face's design
// metrics, unhinted, in font units (unitsPerEm to the em) with y up; a byte of text maps to a glyph
// through Windows-1252, or through the face's own built-in encoding for the symbol faces.
class FontFace {
public:
    FontFace(const QString& postScriptName, const QString& fileName, bool symbolic);

    bool isValid() const { return raw_.isValid(); }
    const QString& postScriptName() const { return postScriptName_; }
    const QString& fileName() const { return fileName_; }
    // Symbol and dingbat faces keep their own encoding; the PostScript writer does not re-encode them.
    bool isSymbolic() const { return symbolic_; }

    double unitsPerEm() const { return unitsPerEm_; }
    quint32 glyphForByte(unsigned char byte) const { return glyphs_[byte]; }
    double advanceForByte(unsigned char byte) const { return advances_[byte]; }
    double advance(quint32 glyph) const;
    // The glyphs the face's own character map gives the text, one a character (0 where it has none):
    // the road for text that no byte encoding holds.
    QList<quint32> glyphsForText(const QString& text) const;
    QRectF glyphBounds(quint32 glyph) const;
    // The outline in font units, y up. Computed once per glyph.
    const QPainterPath& outline(quint32 glyph) const;

    // The top of "d" and the bottom of "p" (the classic definition), falling back to the face's own
    // ascent and descent where it lacks them; the descender is negative.
    double ascender() const { return ascender_; }
    double descender() const { return descender_; }
    // What a line set in the face needs above and below its baseline, in font units as the face's own
    // tables give them, both positive.
    double lineAscent() const { return raw_.ascent(); }
    double lineDescent() const { return raw_.descent(); }

    // The advance of the bytes as a fraction of the em: multiply by the size for points.
    double stringWidth(const QByteArray& bytes) const;

private:
    void mapBytes();
    void measureAscenderAndDescender();

    QString postScriptName_;
    QString fileName_;
    bool symbolic_;
    QRawFont raw_;
    double unitsPerEm_ = 1000;
    std::array<quint32, 256> glyphs_{};
    std::array<double, 256> advances_{};
    double ascender_ = 0, descender_ = 0;
    mutable QHash<quint32, QPainterPath> outlines_;
};
