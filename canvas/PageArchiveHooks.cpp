/*
 * Gives the program its one PageArchiveHooks object, built on first use.
 */
#include "canvas/PageArchiveHooks.h"

PageArchiveHooks& PageArchiveHooks::shared()
{
    static PageArchiveHooks hooks;
    return hooks;
}
