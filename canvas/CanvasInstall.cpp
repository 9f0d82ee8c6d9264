/*
 * Makes the shared PageTextEditing the text editing service, then installs the image sources.
 */
#include "canvas/CanvasInstall.h"
#include "canvas/exchange/ImageSources.h"
#include "canvas/commands/PageTextEditing.h"

void CanvasInstall::install()
{
    TextEditingServices::setShared(&PageTextEditing::shared());
    ImageSources::install();
}
