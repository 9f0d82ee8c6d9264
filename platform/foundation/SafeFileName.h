#pragma once
#include <QString>

// A file name made from data (a note, a title, a path stored in a document): ASCII letters, digits,
// '_', '-' and '.' kept, every other character '_', no leading '.', at most maxLength characters;
// "_" for a name that is empty or all dots.
QString safeFileName(const QString& name, int maxLength = 255);
