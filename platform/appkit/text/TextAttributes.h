#pragma once
#include "platform/appkit/Color.h"
#include <QString>
#include <QTypeInfo>

// The attributes of a run of characters in rich text. Alignment belongs to a paragraph: every run of
// a paragraph carries the paragraph's alignment.
struct TextAttributes {
    enum Alignment { Left = 0, Right = 1, Center = 2, Justified = 3 };

    QString fontName = QStringLiteral("Helvetica");
    float fontSize = 12;
    Ref<Color> color;  // null draws black
    int alignment = Left;
    bool underline = false;
    int superscript = 0;  // levels above (positive) or below (negative) the baseline
    QString link;         // the "VDTextLink" value, empty for none

    bool operator==(const TextAttributes& other) const
    {
        const bool sameColor = color && other.color ? color->isEqual(other.color.get()) : !color && !other.color;
        return fontName == other.fontName && fontSize == other.fontSize && sameColor && alignment == other.alignment
            && underline == other.underline && superscript == other.superscript && link == other.link;
    }
};

// Its members hold their data by pointer, so lists of runs grow by moving bytes, not element by element.
Q_DECLARE_TYPEINFO(TextAttributes, Q_RELOCATABLE_TYPE);
