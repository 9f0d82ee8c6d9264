#pragma once
#include "platform/foundation/Object.h"
#include <QString>

class QWidget;

// The base of the accessory views that live in an interface file of their own, named after their class:
// the file is loaded once, when the instance is made, and only its view is kept. Accessories are made
// once and live for the rest of the run.
class VDPanelAccessory : public Object {
    QUILLO_CLASS(VDPanelAccessory)
public:
    // Loads resources/interface/<name>.ui; NO (logged) when it does not load.
    bool loadInterface(const QString& name);
    // The view, null when the file did not load; it stays the accessory's.
    virtual QWidget* accessoryView();

protected:
    // The widget of the view named so, or null.
    template <class W>
    W* child(const char* name) const;

    QWidget* placeHolderView_ = nullptr;
};

#include <QWidget>

template <class W>
W* VDPanelAccessory::child(const char* name) const
{
    return placeHolderView_ ? placeHolderView_->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}
