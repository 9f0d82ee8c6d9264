#pragma once
#include "app/panels/ApplicationPanels.h"
#include "app/panels/Effects.h"
#include <map>

class AppGravix;
class Menu;

// The application's five folder menus: the program's art, its tutorials and manual, the user's art and
// the art a site shares. Each is an Effects object on a submenu of the main menu, made when the main
// menu loads and filled at launch.
class FolderMenus {
public:
    explicit FolderMenus(AppGravix& app) : app_(app) {}

    // Makes the folder menus of the main menu's submenus.
    void connect(Menu* mainMenu);
    // Fills the menu from the folder's files of the kind; a menu the main menu lacks is logged.
    void fill(FolderMenu which, const QString& folder, const QString& extension);
    // The filled menu, or null.
    Effects* menu(FolderMenu which) const;
    // The titles of the main menu's submenu that holds it: "File" > "Art", "Help" > "Manual", ...
    static QStringList titlesOf(FolderMenu which);

private:
    AppGravix& app_;
    std::map<FolderMenu, Ref<Effects>> menus_;
};
