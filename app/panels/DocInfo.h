#pragma once
#include "platform/appkit/menus/MenuItem.h"
#include "platform/foundation/Object.h"
#include <QString>

class Menu;
class Responder;

// One file of a folder menu: the file's path and the menu item that opens it, titled with the file's
// name without its extension and tagged with its index in the menu.
class DocInfo : public Object {
    QUILLO_CLASS(DocInfo)
public:
    DocInfo() = default;
    // Adds an item for the file at the end of the menu, sending openEffect to the target.
    static Ref<DocInfo> newPath(const QString& path, const QString& title, Menu* menu, Responder* target);

    const QString& path() const { return path_; }
    Menu* menu() const { return menu_; }
    MenuItem* menuCell() const { return menuCell_.get(); }
    int tag() const { return menuCell_ ? menuCell_->tag() : -1; }
    QString title() const { return menuCell_ ? menuCell_->title() : QString(); }
    // Takes the entry's item out of its menu.
    void removeSelf();

private:
    QString path_;
    Menu* menu_ = nullptr;  // the menu outlives its entries
    Ref<MenuItem> menuCell_;
};
