#pragma once
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/text/TextView.h"
#include <functional>

class ZadDocument;

// The plain text of a code window. It tells its window's controller of every edit, and takes dropped
// files: the first of them that loads replaces the text.
class PSText : public TextView, public DraggingDestination {
    QUILLO_CLASS(PSText)
public:
    PSText() : PSText(NSRect{}) {}
    explicit PSText(NSRect frame);

    void setCodeWindow(ZadDocument* document) { codeWindow_ = document; }
    ZadDocument* codeWindow() const { return codeWindow_; }

    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo*) override { return NSDragOperationCopy; }
    bool prepareForDragOperation(DraggingInfo*) override { return true; }
    bool performDragOperation(DraggingInfo*) override { return true; }
    void concludeDragOperation(DraggingInfo* info) override;
    // Loads the files in order until one loads; answers whether one did.
    bool loadFirstReadable(const QStringList& paths);

    // Code reads best smoothed: the text is drawn anti-aliased.
    void drawRect(NSRect rect) override;
    void keyDown(Event* event) override;
    void insertText(const QString& text) override;

private:
    // Runs an edit and tells the window when it changed the text.
    void edit(const std::function<void()>& change);

    ZadDocument* codeWindow_ = nullptr;
};
