/*
 * Keeps one program-wide pointer to the installed mode, null until set() stores one; replacing it
 * does not delete the previous mode.
 */
#include "canvas/page/HtmlPageMode.h"
#include "canvas/page/GraphicViewGravix.h"

namespace {
HtmlPageMode*& installedMode()
{
    static HtmlPageMode* mode = nullptr;
    return mode;
}
}

bool HtmlPageMode::keepsPreviewCurrent(const GraphicViewGravix& page) const
{
    return isHTML(page) && showsTables(page);
}

HtmlPageMode* HtmlPageMode::current() { return installedMode(); }

void HtmlPageMode::set(HtmlPageMode* mode) { installedMode() = mode; }
