#pragma once
#include "platform/appkit/Color.h"
#include <QList>
#include <QString>
#include <QTypeInfo>

// The attributes of a run of characters in rich text. Alignment, indents and tab stops belong to a
// paragraph: every run of a paragraph carries the paragraph's. Indents are points: the first line's and
// the other lines' from the text's left edge, and the lines' end from its right edge; tab stops are
// points from the left edge, in increasing order (none: the layout's regular stops).
struct TextAttributes {
    enum Alignment { Left = 0, Right = 1, Center = 2, Justified = 3 };

    QString fontName = QStringLiteral("Helvetica");
    float fontSize = 12;
    Ref<Color> color;  // null draws black
    int alignment = Left;
    bool underline = false;
    int superscript = 0;  // levels above (positive) or below (negative) the baseline
    QString link;         // the "VDTextLink" value, empty for none
    float firstLineIndent = 0;
    float leftIndent = 0;
    float rightIndent = 0;
    QList<float> tabStops;

    // Indents and tab stops as far as a ruler or a file may set them, in points.
    static constexpr float LargestIndent = 20000;
    static constexpr int MostTabStops = 64;

    bool sameParagraphStyle(const TextAttributes& other) const
    {
        return alignment == other.alignment && firstLineIndent == other.firstLineIndent && leftIndent == other.leftIndent
            && rightIndent == other.rightIndent && tabStops == other.tabStops;
    }
    void takeParagraphStyle(const TextAttributes& other)
    {
        alignment = other.alignment;
        firstLineIndent = other.firstLineIndent;
        leftIndent = other.leftIndent;
        rightIndent = other.rightIndent;
        tabStops = other.tabStops;
    }

    bool operator==(const TextAttributes& other) const
    {
        const bool sameColor = color && other.color ? color->isEqual(other.color.get()) : !color && !other.color;
        return fontName == other.fontName && fontSize == other.fontSize && sameColor && sameParagraphStyle(other)
            && underline == other.underline && superscript == other.superscript && link == other.link;
    }
};

// Its members hold their data by pointer, so lists of runs grow by moving bytes, not element by element.
Q_DECLARE_TYPEINFO(TextAttributes, Q_RELOCATABLE_TYPE);
