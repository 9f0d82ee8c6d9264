/*
 * Lets a button accept drops by translating Qt's drag events into dragging-destination calls. An
 * event filter on the button's widget copies the mime data to the drag pasteboard, asks the button
 * whether it wants it, and on a drop runs prepare, perform and conclude. The conclusion hands the
 * data to the drag action. The filter is installed once, when the acceptable types are set.
 */
#include "app/controls/VDDragButton.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/pasteboard/DragDestination.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include <QDropEvent>
#include <QPointer>
#include <QWidget>

QUILLO_DEFINE_CLASS(VDDragButton, Button)

namespace {

// Qt's drag events over the button's own widget, turned into the button's drag messages over the drag
// pasteboard; a drop is always taken as a copy, so that a file viewer never deletes what was dropped.
class DragButtonFilter : public QObject {
public:
    DragButtonFilter(QObject* parent, VDDragButton* button) : QObject(parent), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        // Qt derives its drag enter and drag move events from QDropEvent, so the cast holds for
        // all three types let through.
        auto* drag = static_cast<QDropEvent*>(event);
        // The pasteboard is filled first because draggingEntered decides by the types it finds
        // there.
        Pasteboard::drag()->readFromMimeData(drag->mimeData());
        DraggingInfo info(Pasteboard::drag(), button_->window(), NSPoint(),
                          DragDestination::operationMaskFor(drag->possibleActions()), 0, nullptr);
        // Asked anew on moves and drops as well, so the answer rests on the types registered at
        // that moment.
        if (button_->draggingEntered(&info) == NSDragOperationNone) {
            drag->ignore();
            // True ends the handling here, so the widget does not see a refused drag either.
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (type == QEvent::Drop && button_->prepareForDragOperation(&info) && button_->performDragOperation(&info))
            button_->concludeDragOperation(&info);
        return true;
    }

private:
    VDDragButton* button_;  // owns the widget this filter lives on
};

}

void VDDragButton::setAcceptableTypes(const QStringList& types)
{
    registerForDraggedTypes(types);
    takeDropsOnWidget();
}

void VDDragButton::takeDropsOnWidget()
{
    QWidget* button = ensureWidget();
    // Types may be set more than once, but one filter is enough. Without a widget the flag stays
    // false and a later call tries again.
    if (!button || watchingWidget_) return;
    button->setAcceptDrops(true);
    // The widget is the filter's parent and deletes it when it goes.
    button->installEventFilter(new DragButtonFilter(button, this));
    watchingWidget_ = true;
}

QString VDDragButton::hasMyType(const QStringList& types) const
{
    // The button's own order decides, not the drag's: registered A, B against offered B, A gives
    // A.
    for (const QString& type : registeredDraggedTypes())
        if (types.contains(type)) return type;
    return {};
}

unsigned VDDragButton::draggingEntered(DraggingInfo* info)
{
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    return pasteboard && !hasMyType(pasteboard->types()).isEmpty() ? NSDragOperationCopy : NSDragOperationNone;
}

void VDDragButton::concludeDragOperation(DraggingInfo* info)
{
    Pasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
    if (!pasteboard || !dragAction_) return;
    const QStringList offered = pasteboard->types();
    // File names win over the other types, wherever they stand in the registered order.
    if (offered.contains(NSFilenamesPboardType) && registeredDraggedTypes().contains(NSFilenamesPboardType)) {
        for (const QString& file : pasteboard->propertyListForType(NSFilenamesPboardType))
            dragAction_({NSFilenamesPboardType, file, {}});
    } else if (const QString type = hasMyType(offered); !type.isEmpty()) {
        if (type == NSStringPboardType)
            dragAction_({type, pasteboard->stringForType(type), {}});
        else
            dragAction_({type, {}, pasteboard->dataForType(type)});
    }
    if (NSApp) NSApp->updateWindows();
}
