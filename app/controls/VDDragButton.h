#pragma once
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include <QByteArray>
#include <functional>

class Pasteboard;

// A button that takes dragged data of the pasteboard types it was given and hands it to its drag
// action: dropped file names one at a time, else the first of its types the drag offers, as a string
// for the string type and as data for any other. A click still sends its own action.
class VDDragButton : public Button, public DraggingDestination {
    QUILLO_CLASS(VDDragButton)
public:
    struct Dropped {
        QString type;
        QString string;  // a file name, or the string type's text
        QByteArray data; // the data of any other type
    };
    using DragAction = std::function<void(const Dropped&)>;

    VDDragButton() = default;
    VDDragButton(NSRect frame, const QString& title) : Button(frame, title) {}

    // Registers the button for drags of the types; its widget then takes drops.
    void setAcceptableTypes(const QStringList& types);
    void setDragAction(DragAction action) { dragAction_ = std::move(action); }
    // The first of the registered types that the list holds, empty when none.
    QString hasMyType(const QStringList& types) const;

    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo*) override { return NSDragOperationCopy; }
    bool prepareForDragOperation(DraggingInfo*) override { return true; }
    bool performDragOperation(DraggingInfo*) override { return true; }
    void concludeDragOperation(DraggingInfo* info) override;

private:
    void takeDropsOnWidget();

    DragAction dragAction_;
    bool watchingWidget_ = false;
};
