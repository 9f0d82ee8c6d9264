/*
 * Ties five submenus of the main menu to folders on disk. connect finds each submenu by its titles
 * and gives it an Effects object; fill then hands that object its folder, its kind and the way to
 * open a file, so connect has to run first.
 */
#include "app/panels/FolderMenus.h"
#include "app/AppGravix.h"
#include "platform/appkit/menus/Menu.h"
#include <QtDebug>

QStringList FolderMenus::titlesOf(FolderMenu which)
{
    switch (which) {
    case FolderMenu::CannedArt: return {QStringLiteral("File"), QStringLiteral("Art")};
    case FolderMenu::UserArt: return {QStringLiteral("File"), QStringLiteral("My Art")};
    case FolderMenu::GroupArt: return {QStringLiteral("File"), QStringLiteral("Shared Art")};
    case FolderMenu::Tutorials: return {QStringLiteral("Help"), QStringLiteral("Tutorials")};
    case FolderMenu::Manual: return {QStringLiteral("Help"), QStringLiteral("Manual")};
    }
    return {};
}

namespace {
// Walks down one title at a time. A missing item or submenu turns the menu null, and the null
// carries through the remaining titles.
Menu* submenuAt(Menu* menu, const QStringList& titles)
{
    for (const QString& title : titles) {
        MenuItem* item = menu ? menu->itemWithTitle(title) : nullptr;
        menu = item ? item->submenu() : nullptr;
    }
    return menu;
}
}

void FolderMenus::connect(Menu* mainMenu)
{
    // Connecting again starts afresh, and a submenu that is not found gets no entry, which fill
    // later logs.
    menus_.clear();
    for (FolderMenu which : {FolderMenu::CannedArt, FolderMenu::Tutorials, FolderMenu::Manual, FolderMenu::UserArt,
                             FolderMenu::GroupArt})
        if (Menu* menu = submenuAt(mainMenu, titlesOf(which))) {
            Ref<Effects> effects = makeRef<Effects>();
            effects->setMenu(menu);
            menus_[which] = effects;
        }
}

void FolderMenus::fill(FolderMenu which, const QString& folder, const QString& extension)
{
    Effects* effects = menu(which);
    if (!effects) {
        qWarning("Couldn't find menu for:%s filetype:%s", qPrintable(folder), qPrintable(extension));
        return;
    }
    const bool documents = which == FolderMenu::Tutorials || which == FolderMenu::Manual;
    AppGravix& app = app_;
    // Each menu opens its files as its own kind, whatever the case of their extension.
    effects->buildEffectsList(folder, extension, [&app, documents](const QString& path) {
        if (documents)
            app.openDocFromFile(path);
        else
            app.readImageFromFile(path);
    });
}

Effects* FolderMenus::menu(FolderMenu which) const
{
    auto it = menus_.find(which);
    return it == menus_.end() ? nullptr : it->second.get();
}
