/*
 * Cuts one sequence out of a text; c must be a valid index into starts.
 */
#include "effects/text/ComposedCharacter.h"

QString ComposedCharacter::at(const QString& text, const QList<int>& starts, qsizetype c)
{
    const int end = c + 1 < starts.size() ? starts[c + 1] : int(text.size());
    return text.mid(starts[c], end - starts[c]);
}
