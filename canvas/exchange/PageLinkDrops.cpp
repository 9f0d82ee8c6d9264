/*
 * Keeps one process-wide drag handler, null until set and replaced by each setShared.
 */
#include "canvas/exchange/PageLinkDrops.h"

namespace {
PageLinkDrops*& current()
{
    static PageLinkDrops* drops = nullptr;
    return drops;
}
}

PageLinkDrops* PageLinkDrops::shared() { return current(); }

void PageLinkDrops::setShared(PageLinkDrops* drops) { current() = drops; }
