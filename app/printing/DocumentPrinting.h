#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QString>

class BogonView;
class PrintOperation;
class View;
class Window;

class DocumentGravix;

// Printing a document and its page layout: one page from the page shown, several from a view of
// their own in an off-screen window, to the printer or a PostScript file; Page Layout resizes every
// page to the paper less the margins.
class DocumentPrinting {
public:
    explicit DocumentPrinting(DocumentGravix& document) : document_(document) {}
    void printDocument(Object* sender);
    bool printGuts(const QString& path);
    bool printZoomed();
    Ref<Window> getVirtualWindow();
    Ref<BogonView> getBogusIn(Window* window);
    void changeLayout();
    void doLayoutChanges(NSSize size, int units, float dy);

private:
    Ref<PrintOperation> operationFor(View* view, const QString& path);
    bool runPrintJob(PrintOperation& job);
    bool printOnePage(const QString& path);
    bool printSeveralPages(const QString& path);

    DocumentGravix& document_;
};
