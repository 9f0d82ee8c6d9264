#pragma once
#include <QString>

class Graphic;
class HTMLRecordDocument;

// A graphic's user-visible names and the title helpers that menus, inspectors, web export and animation
// output use.
class GraphicNames {
public:
    // Up to 17 characters ("+" added when cut) through cleanedUpTitle; empty for an empty text.
    static QString formattedTitle(const QString& text);
    // Whitespace and line ends become spaces; such a character at the very end is dropped.
    static QString cleanedUpTitle(const QString& text);
    // The first n characters; empty for an empty text.
    static QString reduceString(const QString& text, int n);
    // The kind's title: the class name looked up in the vorlanLib table.
    static QString kindTitle(const Graphic& graphic);
    // The note, or the title and identifier ("Rectangle_12").
    static QString graphicName(const Graphic& graphic);
    // The note (or title) cut to 10 characters, then "_" and the identifier.
    static QString formattedGraphicName(const Graphic& graphic);
    // "Brochure_03_Rectangl_12": the document name without extension cut to 8, the page (0-based index)
    // plus 1 in two digits, and formattedGraphicName, kept to the characters safe in a file name.
    static QString graphicNameForDoc(const Graphic& graphic, const HTMLRecordDocument* document, int pageIndex);
};
