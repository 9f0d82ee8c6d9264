/*
 * Raises a process-wide flag for a print job, prepares the pages and undoes these steps when the
 * scope dies. A nested scope restores the flag value it found, so the end of an inner job doesn't
 * clear the flag for the outer one.
 */
#include "app/printing/PrintJobScope.h"
#include "app/AppGravix.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/Graphic.h"

namespace {
bool inPrintFlag = false;
}

bool PrintJobScope::inPrint()
{
    return inPrintFlag;
}

PrintJobScope::PrintJobScope(const std::vector<GraphicViewVorlanDesign*>& pages, bool atZoomOne) : wasInPrint_(inPrintFlag)
{
    inPrintFlag = true;
    if (auto* app = dynamic_cast<AppGravix*>(NSApp))
        restoreExportFlags_ = app->exportFlagsRestorer();
    for (GraphicViewVorlanDesign* page : pages) {
        page->beforePrinting();
        auto guard = std::make_unique<ExportStateGuard>(*page);
        guard->atEnd([page] { page->afterPrinting(); });
        if (atZoomOne)
            guard->saveZoom();
        pages_.push_back(std::move(guard));
    }
}

PrintJobScope::~PrintJobScope()
{
    for (auto it = atEnd_.rbegin(); it != atEnd_.rend(); ++it)
        (*it)();
    // Popping from the back fixes the order, last page first, and finishes the pages before the
    // export flags come back.
    while (!pages_.empty())
        pages_.pop_back();
    if (restoreExportFlags_)
        restoreExportFlags_();
    inPrintFlag = wasInPrint_;
}

void PrintJobScope::atEnd(std::function<void()> restore)
{
    atEnd_.push_back(std::move(restore));
}
