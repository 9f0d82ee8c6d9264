#pragma once
#include "canvas/ArrangeCommands.h"
#include "canvas/GroupingCommands.h"
#include "canvas/PageDrop.h"
#include "canvas/PageExport.h"
#include "canvas/PageLayers.h"
#include "canvas/PageMouseHandler.h"
#include "canvas/PagePasteboard.h"
#include "canvas/PathCommands.h"
#include "canvas/SelectionCommands.h"
#include "canvas/SelectionDrag.h"

// The helpers that hold the bodies of a page's parts, one of each for the page's life. The page's
// named methods forward to them; our own code that needs more of a part asks the helper directly
// (page.parts().layers.addGraphicsToLayer(...)).
struct PageParts {
    explicit PageParts(GraphicView& page)
        : commands(page), arrange(page), grouping(page), layers(page), pasteboard(page), exporter(page), drop(page),
          mouse(page), selectionDrag(page), paths(page)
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
    PathCommands paths;
};
