/*
 * Hands out the installed tracer, or a static one that does nothing meanwhile.
 */
#include "app/TracerServices.h"

namespace {
TracerServices* installedTracer = nullptr;
}

TracerServices& TracerServices::shared()
{
    static TracerServices standIn;
    return installedTracer ? *installedTracer : standIn;
}

void TracerServices::setShared(TracerServices* tracer)
{
    installedTracer = tracer;
}
