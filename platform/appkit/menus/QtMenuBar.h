#pragma once
#include "platform/foundation/Ref.h"
#include <QMenuBar>

class Menu;
class QMenu;

// A window's Qt menu bar showing a Menu: one Qt menu per submenu, filled afresh each time it opens from
// the validated items, so that titles, enabling and the window list are always current. Choosing an item
// sends its action through Menu. Key equivalents are shown but not bound here: the application fires them
// from the event stream, so that they validate as menu items do and never run inside a tracking loop.
class QtMenuBar : public QMenuBar {
    Q_OBJECT
public:
    QtMenuBar(Menu* menu, QWidget* parent);
    ~QtMenuBar() override;

    Menu* menu() const { return menu_.get(); }
    // Fills a Qt menu from the items of a menu, after validating them.
    static void fill(QMenu* qtMenu, Menu* menu);

private:
    static QMenu* menuFor(Menu* menu, QWidget* parent);
    Ref<Menu> menu_;
};
