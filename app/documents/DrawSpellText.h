#pragma once
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/text/TextView.h"

class HTMLRecord;

// The text view that documents hand out as the field editors of their windows and that text graphics
// edit in. The spelling commands it receives go on to the current page of its window's document. Its
// copy, cut and paste carry the text links of the text along, and web links, files and colours dropped
// on it link or colour its text.
class DrawSpellText : public TextView, public DraggingDestination {
    QUILLO_CLASS(DrawSpellText)
public:
    DrawSpellText() : DrawSpellText(NSRect()) {}
    explicit DrawSpellText(NSRect frame);

    void checkSpelling(Object* sender);
    void ignoreSpelling(Object* sender);

    // ---- Text links through the pasteboard
    void copyWithLinks();
    void cutWithLinks();
    void pasteWithLinks();
    // The links on the general pasteboard that fit in a pasted text of that length.
    static QList<Ref<HTMLRecord>> getLinksFromPB(int pastedLength);

    // ---- Drops
    unsigned draggingEntered(DraggingInfo* info) override;
    bool performDragOperation(DraggingInfo* info) override;
    void concludeDragOperation(DraggingInfo* info) override;
    // How a dropped file's path becomes a link relative to a document's export folder; the web subsystem
    // sets it. Without it files are not linked.
    static void setFileLinkPath(QString (*relativePath)(const QString& path, const QString& exportFolder));

private:
    void passToPage(const QString& action, Object* sender);
    bool linkFiles(const QStringList& paths);
    void comeForward();
};
