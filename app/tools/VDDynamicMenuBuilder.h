#pragma once
#include "app/tools/VDDynamicMenuItem.h"
#include "platform/foundation/Ref.h"
#include <QList>
#include <QString>
#include <QStringList>

class Menu;

// Adds menu items from the resource "DynamicMenuItems": each line that is not empty and not a comment
// ("#" to the end of the line) names five fields separated by white space: the bundle, its method ("0"
// for none), the menu ("Main" or a path of submenu titles such as Help/User_Guide), the item's title and
// its key. "_" stands for a space in the menu path and the title. A line of fewer fields, or a field over
// 255 characters, is logged and skipped; an item whose menu does not exist is reported and left out.
class VDDynamicMenuBuilder {
public:
    static constexpr int MaxFieldLength = 255;

    static VDDynamicMenuBuilder& sharedInstance();

    // Reads the resource of the program's resources folder into the main menu; a missing one adds nothing.
    void loadDynamicMenuItems(Menu* mainMenu);
    // Reads the file; bundles come from toolsFolder.
    void parse(const QString& path, Menu* mainMenu, const QString& toolsFolder);
    // The same for text already read.
    void parseText(const QByteArray& text, Menu* mainMenu, const QString& toolsFolder);

    // The menu a path names, or null.
    static Menu* findMenuFor(const QString& path, Menu* mainMenu);
    // Adds the item to the menu the path names; false (reported on standard output) when there is none.
    bool allocateBundle(const QStringList& fields, Menu* mainMenu, const QString& toolsFolder);

    const QList<Ref<VDDynamicMenuItem>>& items() const { return items_; }
    // Forgets the items made (between tests).
    void reset() { items_.clear(); }

private:
    QList<Ref<VDDynamicMenuItem>> items_;
};
