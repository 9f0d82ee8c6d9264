#pragma once
#include "canvas/commands/ArrangeCommands.h"
#include "canvas/commands/GroupingCommands.h"
#include "canvas/exchange/PageDrop.h"
#include "canvas/exchange/PageExport.h"
#include "canvas/page/PageLayers.h"
#include "canvas/mouse/PageMouseHandler.h"
#include "canvas/exchange/PagePasteboard.h"
#include "canvas/commands/SelectionCommands.h"
#include "canvas/mouse/SelectionDrag.h"
#include "canvas/page/PageCommandSet.h"
#include <memory>
#include <vector>

// The helpers that hold the bodies of a page's parts, one of each for the page's life. The page's
// named methods forward to them; our own code that needs more of a part asks the helper directly
// (page.parts().layers.addGraphicsToLayer(...)).
struct PageParts {
    explicit PageParts(GraphicView& page)
        : commands(page), arrange(page), grouping(page), layers(page), pasteboard(page), exporter(page), drop(page),
          mouse(page), selectionDrag(page), commandSets(PageCommandSet::makeFor(page))
    {
    }

    SelectionCommands commands;
    ArrangeCommands arrange;
    GroupingCommands grouping;
    PageLayers layers;
    PagePasteboard pasteboard;
    PageExport exporter;
    PageDrop drop;
    PageMouseHandler mouse;
    SelectionDrag selectionDrag;
    // The command sets of the layers above, such as the Path menu, one of each registered set.
    std::vector<std::unique_ptr<PageCommandSet>> commandSets;
};
