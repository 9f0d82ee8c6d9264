/*
 * Builds Qt menus from a Menu and refills each one as it is about to show. The constructor and
 * fill both get submenus from menuFor, which connects the Qt menu's opening to fill and also fills
 * it at once; as fill calls menuFor for nested submenus, the whole tree is built at the start.
 */
#include "platform/appkit/menus/QtMenuBar.h"
#include "platform/appkit/menus/Menu.h"
#include <QMenu>

QtMenuBar::QtMenuBar(Menu* menu, QWidget* parent) : QMenuBar(parent), menu_(menu)
{
    setNativeMenuBar(false);
    if (!menu) return;
    for (const Ref<MenuItem>& item : menu->itemArray())
        if (Menu* sub = item->submenu()) addMenu(menuFor(sub, this))->setText(item->title());
}

QtMenuBar::~QtMenuBar() = default;

QMenu* QtMenuBar::menuFor(Menu* menu, QWidget* parent)
{
    auto* qtMenu = new QMenu(menu->title(), parent);
    // The connection below holds this reference, so the Menu is still there whenever the Qt menu
    // opens.
    Ref<Menu> keep(menu);
    QObject::connect(qtMenu, &QMenu::aboutToShow, qtMenu, [qtMenu, keep] { fill(qtMenu, keep.get()); });
    fill(qtMenu, menu);
    return qtMenu;
}

void QtMenuBar::fill(QMenu* qtMenu, Menu* menu)
{
    // Submenus made by an earlier fill go with their actions.
    for (QMenu* old : qtMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
    qtMenu->clear();
    // Updating must come before the items are read, or stale enabling and states would be copied.
    menu->update();
    for (const Ref<MenuItem>& item : menu->itemArray()) {
        if (item->isSeparatorItem()) {
            qtMenu->addSeparator();
            continue;
        }
        if (Menu* sub = item->submenu()) {
            qtMenu->addMenu(menuFor(sub, qtMenu))->setText(item->title());
            continue;
        }
        // Text after a tab shows as the item's key.
        QString text = item->title();
        const QString key = item->keyEquivalent().keySequence().toString(QKeySequence::NativeText);
        if (!key.isEmpty()) text += QLatin1Char('\t') + key;
        // Qt reads a single ampersand as a mnemonic mark, so "Cut & Paste" is passed as "Cut &&
        // Paste".
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = qtMenu->addAction(text);
        action->setEnabled(item->isEnabled());
        if (!item->toolTip().isEmpty()) {
            action->setToolTip(item->toolTip());
            qtMenu->setToolTipsVisible(true);
        }
        if (item->state()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        Ref<MenuItem> chosen = item;
        QObject::connect(action, &QAction::triggered, qtMenu, [chosen] { Menu::performActionForItem(chosen.get()); });
    }
}
