/*
 * Keeps one drag's facts as given; the pasteboard, window and source remain plain pointers that
 * this object does not own.
 */
#include "platform/appkit/pasteboard/DraggingInfo.h"

DraggingInfo::DraggingInfo(Pasteboard* pasteboard, Window* window, NSPoint location, unsigned sourceOperationMask,
                           unsigned modifierFlags, const void* source, QImage image)
    : pasteboard_(pasteboard), window_(window), location_(location), sourceOperationMask_(sourceOperationMask),
      modifierFlags_(modifierFlags), source_(source), image_(std::move(image))
{
}
