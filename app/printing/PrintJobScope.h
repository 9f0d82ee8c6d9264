#pragma once
#include "canvas/exchange/ExportStateGuard.h"
#include <functional>
#include <memory>
#include <vector>

class GraphicViewVorlanDesign;

// Brackets a print job of a document: the process-wide inPrint flag is set, each page prepares for
// printing and prints at zoom 1, and everything is put back when the scope ends, also when the job
// throws or its panel is cancelled: the steps added with atEnd (last first), each page's zoom and its
// print rendering, the application's export flags, and inPrint.
class PrintJobScope {
public:
    // With atZoomOne NO the pages keep their zoom (the visible part of a zoomed page prints as shown).
    explicit PrintJobScope(const std::vector<GraphicViewVorlanDesign*>& pages, bool atZoomOne = true);
    ~PrintJobScope();
    PrintJobScope(const PrintJobScope&) = delete;
    PrintJobScope& operator=(const PrintJobScope&) = delete;

    void atEnd(std::function<void()> restore);

    static bool inPrint();

private:
    std::vector<std::unique_ptr<ExportStateGuard>> pages_;
    std::vector<std::function<void()>> atEnd_;
    std::function<void()> restoreExportFlags_;
    bool wasInPrint_;
};
