/*
 * Passes a picture request to the one installed writer function, and answers false while none is
 * set.
 */
#include "app/controls/DataWellPictures.h"

namespace {

DataWellPictures::Writer pictureWriter = nullptr;

}

void DataWellPictures::setWriter(Writer writer) { pictureWriter = writer; }

bool DataWellPictures::write(GraphicView& page, const QString& path, Type type)
{
    return pictureWriter && pictureWriter(page, path, type);
}
