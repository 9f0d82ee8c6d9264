#pragma once
#include <QList>
#include <QString>

// A composed character sequence (a letter with its marks, a surrogate pair) of a text already split at
// its starts, as GXGraphic::composedCharacterStarts finds them in one pass: taken without a boundary
// search of its own, so that a walk over every character of a text is linear in its length.
class ComposedCharacter {
public:
    // The sequence numbered c, from its start to the next start or the end of the text.
    static QString at(const QString& text, const QList<int>& starts, qsizetype c);
};
