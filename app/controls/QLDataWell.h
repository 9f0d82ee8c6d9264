#pragma once
#include "app/controls/VDDataWell.h"
#include "platform/foundation/Ref.h"

class DocumentGravix;
class PopUpButton;

// The data well of a document window's tool strip: drags the current page's selection (all of its
// graphics when none is selected), the document printed, or its text, out as a file of one of nine
// types, chosen in the pop-up beside it and kept in the ExportType setting. Each press writes a new
// numbered file into the program's private temporary folder.
class QLDataWell : public VDDataWell {
    QUILLO_CLASS(QLDataWell)
public:
    enum Type { EPS, TIFF, Quillo, PS, Ascii, RTF, JPEG, GIF, PNG, TypeCount };
    static const char* title(int type);
    static const char* tempFile(int type);

    QLDataWell();
    explicit QLDataWell(NSRect frame);
    ~QLDataWell() override;

    // Fills the type pop-up once the strip is loaded and shows the stored type (EPS when it is missing
    // or out of range).
    void attachList();
    PopUpButton* popupList() const { return popupList_.get(); }
    // The pop-up chose a type: it is shown and stored at once.
    void changeType(Object* sender = nullptr);

    QString nextUniqueNameUsing(const QString& path) override;
    bool copyDataTo(Pasteboard* pasteboard) override;
    bool writeNameToPboard(Pasteboard* pasteboard);
    unsigned draggingSourceOperationMaskForLocal(bool local) const override;
    // The desktop's icon for the file the press wrote, else the type's icon.
    QImage dragImage() const override;
    // A press in a window that is not key drags without bringing the window forward.
    bool shouldDelayWindowOrderingForEvent(Event*) override { return true; }

protected:
    void pressEnded() override;

private:
    void getIcons();
    DocumentGravix* document() const;
    bool writeCurrentType(DocumentGravix& document, const QString& path);
    void firstResponderToPage();

    Ref<PopUpButton> popupList_;
};
