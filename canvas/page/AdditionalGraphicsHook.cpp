/*
 * Holds one drawer shared by all pages in a function-local static, so it exists whenever start-up
 * code first sets it.
 */
#include "canvas/page/AdditionalGraphicsHook.h"

namespace {
AdditionalGraphicsHook::Drawer& installedDrawer()
{
    static AdditionalGraphicsHook::Drawer drawer;
    return drawer;
}
}

void AdditionalGraphicsHook::set(Drawer drawer)
{
    installedDrawer() = std::move(drawer);
}

void AdditionalGraphicsHook::draw(GraphicView& page, const NSRect& rect)
{
    if (const Drawer& drawer = installedDrawer())
        drawer(page, rect);
}
