#pragma once
#include <QImage>
#include <QString>

// An image of the program's resources/images folder, loaded once and kept for the run; a null image
// when it is missing.
QImage namedImage(const QString& name);
