#pragma once
#include "platform/appkit/menus/Menu.h"
#include <QByteArray>
#include <QString>

// Makes a menu from an interface file in JSON. The file is one menu object:
//
//   { "strings": "Quillo",                       the string table the titles are looked up in
//     "items": [                                 the menu bar's menus, in order
//       { "title": "File", "items": [            an item with "items" holds a submenu
//           { "title": "Save As...", "action": "saveAs", "key": "Ctrl+Shift+S" },
//           { "separator": true },
//           { "title": "Redo", "action": "redoChange", "key": "Ctrl+Shift+Z", "keys": ["Ctrl+Y"] },
//           { "title": "Actual Size", "action": "zoomFromTag", "tag": 100, "key": "Ctrl+0" } ] },
//       { "title": "Window", "role": "windows", "items": [ ... ] } ] }
//
// "action" is the responder action the item sends; "key" is the key equivalent shown and "keys" more keys
// that fire it, written as Qt's portable key text where Ctrl stands for Command, Alt for Alternate and Meta
// for Control; "tag" is an integer the receiver reads; "table" names another string table for one item.
// The submenu with "role": "windows" is the window list: the application adds the windows to it.
class MenuLoader {
public:
    struct Result {
        Ref<Menu> menu;
        Menu* windowsMenu = nullptr;
        QString error;  // set, with menu null, when the file is not a valid menu
    };

    static Result fromJson(const QByteArray& json);
    // The interface file of the resources folder ("interface/MainMenu.json").
    static Result fromResource(const QString& relativePath);
};
