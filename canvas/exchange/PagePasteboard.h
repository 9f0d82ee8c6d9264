#pragma once
#include "canvas/page/GraphicView.h"

class Pasteboard;

// Copy, cut and paste of one page's graphics, the exchange types declared for other programs, and the
// answers to Services requests. Repeated pastes of one copy step away from the copied graphics: the
// counts that tell a repeated paste from a fresh one are kept here.
class PagePasteboard {
public:
    using GraphicList = GraphicView::GraphicList;

    explicit PagePasteboard(GraphicView& page);
    ~PagePasteboard();

    void registerPasteboardCommands();
    void copy(Object* sender);
    // Copies and deletes the selection as one undoable "Cut".
    void cut(Object* sender);
    // Pastes from the general pasteboard; repeated pastes of one copy step away from the copied graphics.
    void paste(Object* sender);
    void copyAll(Object* sender);
    // The pasted graphics for a graphic list (in page order), else an empty list.
    GraphicList pasteFromPasteboard(Pasteboard* pasteboard, NSPoint point = NSPoint());
    // Places an image or text graphic made of foreign data at the point; NO when none could be made.
    bool pasteForeignDataFromPasteboard(Pasteboard* pasteboard, NSPoint point);
    // Inserts a whole page's list from the general pasteboard, unrecorded; YES when it was not empty.
    bool pasteAll(Object* sender);
    // Declares the exchange types (all, or those of the list given) and writes the graphic list;
    // NO for an empty selection.
    bool copyToPasteboard(Pasteboard* pasteboard, const QStringList* types = nullptr);
    // The graphic-list archive of the selection; empty for an empty selection.
    QByteArray copySelection();
    // The next paste counts as a fresh paste.
    void decrementPasteCount() { --lastPastedChangeCount_; }
    // Brings a selection lying wholly off the page back to the page's centre.
    void moveSlistIntoBounds();

    // Services of other programs.
    bool validRequestorForSendType(const QString& sendType, const QString& returnType) const;
    bool writeSelectionToPasteboard(Pasteboard* pasteboard, const QStringList& types);
    // Replaces the selection (when the service was sent it) by the service's answer as one undoable
    // "Service Call"; NO, changing nothing, when the answer cannot be pasted.
    bool readSelectionFromPasteboard(Pasteboard* pasteboard);

    int consecutivePastes() const { return consecutivePastes_; }
    // The step of repeated pastes, shared by all pages.
    static NSPoint pasteStep();

private:
    void applyRepeatedPasteOffset(Pasteboard* pasteboard, const GraphicList& pasted);
    void insertPasted(const GraphicList& graphics, Pasteboard* pasteboard, bool resetIdentifiers);

    GraphicView& page_;
    int consecutivePastes_ = 0;
    int lastPastedChangeCount_ = -1;
    int lastCopiedChangeCount_ = -1;
    int lastCutChangeCount_ = -1;
    Ref<Graphic> originalPaste_;
};
