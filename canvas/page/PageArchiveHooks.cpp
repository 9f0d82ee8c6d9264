/*
 * Keeps the shared hooks, made empty on the first call.
 */
#include "canvas/page/PageArchiveHooks.h"

PageArchiveHooks& PageArchiveHooks::shared()
{
    static PageArchiveHooks hooks;
    return hooks;
}
