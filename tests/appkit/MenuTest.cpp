/*
 * Checks menus from their JSON text to the action performed: parsing, key equivalents, modifier
 * mapping, validation, the window list and the menu bar. An item sends its action up the responder
 * chain of the key window; the view that answers validates the item first and then performs it
 * with the item as sender. CommandTarget plays that receiver and records what reaches it. The
 * application's menus and the modifier mapping are shared state, which the tests set and put back.
 * Most tables pair an input with its expected result or with part of its error text.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/menus/MenuLoader.h"
#include "platform/appkit/events/ModifierMapping.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include <QMenuBar>

namespace {

Ref<Event> keyDown(const QString& ignoring, unsigned flags)
{
    // The typed text serves both as the characters and as the characters without modifiers; the
    // event belongs to no particular window.
    return Event::keyEventWithType(NSKeyDown, {}, flags, 0, 0, ignoring, ignoring);
}

TEST(KeyEquivalent, TextBecomesTheKeyAndTheKeyMatchesWhatIsTyped)
{
    const unsigned cmd = NSCommandKeyMask, shift = NSShiftKeyMask;
    // Ctrl in the text stands for Command, Alt for Alternate and Meta for Control. For letters
    // Shift must agree exactly: Ctrl+S does not match a typed "S" with Shift. The function-key
    // flag that comes with Delete is not held against it, but an extra Command is.
    struct Case {
        const char* text;
        QString typed;
        unsigned flags;
        bool matches;
    } cases[] = {
        {"Ctrl+S", QStringLiteral("s"), cmd, true},
        {"Ctrl+S", QStringLiteral("s"), 0, false},
        {"Ctrl+S", QStringLiteral("S"), cmd | shift, false},
        {"Ctrl+Shift+Z", QStringLiteral("Z"), cmd | shift, true},
        {"Ctrl+Shift+Z", QStringLiteral("z"), cmd, false},
        {"Ctrl+Z", QStringLiteral("Z"), cmd | shift, false},
        // "+" needs Shift on most keyboards: for keys other than letters Shift only counts when asked for.
        {"Ctrl++", QStringLiteral("+"), cmd | shift, true},
        {"Ctrl++", QStringLiteral("+"), cmd, true},
        {"Ctrl+0", QStringLiteral("0"), cmd | NSAlternateKeyMask, false},
        {"Alt+X", QStringLiteral("x"), NSAlternateKeyMask, true},
        {"Meta+X", QStringLiteral("x"), NSControlKeyMask, true},
        {"Delete", QString(QChar(NSDeleteFunctionKey)), NSFunctionKeyMask, true},
        {"Delete", QString(QChar(NSDeleteFunctionKey)), cmd | NSFunctionKeyMask, false},
    };
    for (const Case& c : cases) {
        const KeyEquivalent key = KeyEquivalent::fromText(QString::fromLatin1(c.text));
        ASSERT_FALSE(key.isEmpty()) << c.text;
        EXPECT_EQ(key.matches(keyDown(c.typed, c.flags).get()), c.matches) << c.text << " / " << c.typed.toStdString();
    }
    // Refused are an empty text, a modifier without a key, two keys in one text and an unknown
    // modifier name.
    for (const char* bad : {"", "Ctrl+", "Ctrl+S, Ctrl+T", "Hyper+Q"})
        EXPECT_TRUE(KeyEquivalent::fromText(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST(ModifierMappingSetting, MovesModifiersAndRefusesWhatIsNoMapping)
{
    const ModifierMapping standard;
    // The expected fields are the keys for Command, Alternate and Control. In "Alternate=Meta"
    // Control loses Meta and takes Alt, which Alternate gave up, so the three modifiers still have
    // three different keys. Names may be in lower case and commas may separate the parts.
    struct Case {
        const char* text;
        ModifierMapping expected;
    } cases[] = {
        {"", standard},
        {"Command=Ctrl Alternate=Alt Control=Meta", standard},
        // The modifier that loses its key takes the one set free.
        {"Alternate=Meta", {Qt::ControlModifier, Qt::MetaModifier, Qt::AltModifier}},
        {"command=meta, control=ctrl", {Qt::MetaModifier, Qt::AltModifier, Qt::ControlModifier}},
    };
    for (const Case& c : cases) {
        const std::optional<ModifierMapping> parsed = ModifierMapping::fromString(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
        EXPECT_EQ(ModifierMapping::fromString(parsed->toString()), parsed) << "the written form reads back";
    }
    // These give one key to two modifiers, set one modifier twice, name a modifier that cannot be
    // moved, leave out the key, or name an unknown key.
    for (const char* bad : {"Alternate=Meta Control=Meta", "Alternate=Meta Alternate=Ctrl", "Shift=Ctrl", "Alternate",
                            "Alternate=Super"})
        EXPECT_FALSE(ModifierMapping::fromString(QString::fromLatin1(bad))) << bad;
}

TEST(ModifierMappingSetting, MenuKeysShowThroughTheMapping)
{
    const KeyEquivalent key = KeyEquivalent::fromText(QStringLiteral("Ctrl+Alt+X"));
    EXPECT_EQ(key.keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+X")));
    // The key was parsed before this change and still shows it, so the mapping is applied when the
    // sequence is asked for. Alternate moves from Alt to Meta, while Command stays on Ctrl.
    Event::setModifierMapping(*ModifierMapping::fromString(QStringLiteral("Alternate=Meta")));
    EXPECT_EQ(key.keySequence(), QKeySequence(QStringLiteral("Ctrl+Meta+X")));
    Event::setModifierMapping({});
}

// A responder that answers the actions it is given, counts what it performs and validates as told.
class CommandTarget : public View {
public:
    CommandTarget() : View(NSMakeRect(0, 0, 10, 10)) {}
    bool acceptsFirstResponder() override { return true; }
    void answer(const QString& action)
    {
        // The action name is captured by value because the caller's string may be gone when the
        // action runs.
        addAction(action, [this, action](Object* sender) {
            performed << action;
            lastSender = sender;
        });
    }
    // Validation may change the item as well as judge it: a retitle is applied even when the
    // answer is no.
    bool validateMenuItem(MenuItem* item) override
    {
        if (!retitle.isEmpty()) item->setTitle(retitle);
        return !disabled.contains(item->action());
    }
    QStringList performed;
    QStringList disabled;
    QString retitle;
    Object* lastSender = nullptr;
};

class MenuTest : public ScriptedAppTest {
protected:
    // The application must let go of the menus before the base class tears down the rest, so that
    // no test inherits them.
    void TearDown() override
    {
        NSApp->setWindowsMenu(nullptr);
        NSApp->setMainMenu(nullptr);
        ScriptedAppTest::TearDown();
    }

    // A failed load is reported with EXPECT, since gtest's ASSERT cannot be used in a function
    // that returns a value. The windows menu is kept as a plain pointer into the loaded tree, so
    // it is good only while the returned menu is held.
    Ref<Menu> loadMenu(const char* json)
    {
        MenuLoader::Result loaded = MenuLoader::fromJson(QByteArray(json));
        EXPECT_TRUE(loaded.menu) << loaded.error.toStdString();
        windowsMenu = loaded.windowsMenu;
        return loaded.menu;
    }

    // A key window whose first responder is a command target.
    Ref<CommandTarget> keyTarget(Ref<Window>& window)
    {
        window = makeKeyWindow(200, 100);
        Ref<CommandTarget> target = makeRef<CommandTarget>();
        window->contentView()->addSubview(target);
        window->makeFirstResponder(target.get());
        return target;
    }

    Menu* windowsMenu = nullptr;
};

// Deep sits two submenus down and has two keys, one from "key" and one from "keys". The action
// answeredByNoOne is there to stay without a receiver, and the Window menu starts empty.
const char menuJson[] = R"({ "items": [
    { "title": "File", "items": [
        { "title": "Save", "action": "save", "key": "Ctrl+S" },
        { "separator": true },
        { "title": "Nobody", "action": "answeredByNoOne", "key": "Ctrl+J" },
        { "title": "More", "items": [ { "title": "Deep", "action": "deep", "key": "Ctrl+Shift+D", "keys": ["Ctrl+E"] } ] } ] },
    { "title": "View", "items": [ { "title": "Actual Size", "action": "zoomFromTag", "tag": 100 } ] },
    { "title": "Window", "role": "windows", "items": [] } ] })";

TEST_F(MenuTest, TheFileBecomesMenusOfItems)
{
    Ref<Menu> menu = loadMenu(menuJson);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->numberOfItems(), 3);
    Menu* file = menu->itemArray()[0]->submenu();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title(), "File");
    EXPECT_EQ(file->numberOfItems(), 4);
    EXPECT_TRUE(file->itemArray()[1]->isSeparatorItem());
    // The search goes down into submenus: Deep is in More, and More's parent is File.
    MenuItem* deep = menu->itemWithAction(QStringLiteral("deep"));
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->keyEquivalents().size(), 2);
    EXPECT_EQ(deep->menu()->supermenu(), file);
    EXPECT_EQ(menu->itemWithAction(QStringLiteral("zoomFromTag"))->tag(), 100);
    EXPECT_EQ(windowsMenu, menu->itemArray()[2]->submenu());
}

TEST_F(MenuTest, DamagedFilesAreRefusedWithWhatIsWrong)
{
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"items": [{"title": "Save", "action": "save", "key": "Ctrl+Banana"}]})", "Ctrl+Banana"},
        {R"({"items": [{"title": "Idle"}]})", "Idle"},
        {R"({"items": [{"action": "save"}]})", "no title"},
        {R"({"items": [7]})", "not an object"},
        {R"({"items": [{"title": "A", "items": 3}]})", "no list of items"},

    };
    QByteArray deep = R"({"title": "Deepest", "action": "a"})";
    // Each round wraps the item in one more submenu, so Deepest ends up below ten levels, beyond
    // what the loader accepts.
    for (int level = 0; level < 10; ++level) deep = R"({"title": "Level", "items": [)" + deep + "]}";
    deep = R"({"items": [)" + deep + "]}";
    for (const Case& c : cases) {
        MenuLoader::Result loaded = MenuLoader::fromJson(QByteArray(c.json));
        EXPECT_FALSE(loaded.menu) << c.json;
        EXPECT_FALSE(loaded.windowsMenu);
        EXPECT_TRUE(loaded.error.contains(QLatin1String(c.error))) << loaded.error.toStdString();
    }
    EXPECT_TRUE(MenuLoader::fromJson(deep).error.contains(QLatin1String("too deeply")));
}

TEST_F(MenuTest, ItemsGoUpTheResponderChainAndTheReceiverValidatesThem)
{
    Ref<Window> window;
    Ref<CommandTarget> page = keyTarget(window);
    Ref<Menu> menu = loadMenu(menuJson);
    page->answer(QStringLiteral("save"));
    MenuItem* save = menu->itemWithAction(QStringLiteral("save"));
    MenuItem* nobody = menu->itemWithAction(QStringLiteral("answeredByNoOne"));

    EXPECT_EQ(Menu::targetForItem(save), page.get());
    save->menu()->update();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(nobody->isEnabled()) << "an action nobody answers is disabled";

    page->disabled << QStringLiteral("save");
    page->retitle = QStringLiteral("Save Now");
    save->menu()->update();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->title(), "Save Now");
    // Performing validates too, so a disabled item does nothing even when it is called directly
    // and not through a menu.
    EXPECT_FALSE(Menu::performActionForItem(save));
    EXPECT_TRUE(page->performed.isEmpty());

    page->disabled.clear();
    // No update ran since the item was allowed again, and isEnabled was last false. The call
    // succeeds because it asks the receiver afresh.
    EXPECT_TRUE(Menu::performActionForItem(save));
    EXPECT_EQ(page->performed, QStringList{QStringLiteral("save")});
    EXPECT_EQ(page->lastSender, save) << "the item is the sender";
}

TEST_F(MenuTest, KeyEquivalentsFireFromTheEventStreamOnlyWhenEnabledAndNotInAModalSession)
{
    Ref<Window> window;
    Ref<CommandTarget> page = keyTarget(window);
    page->answer(QStringLiteral("deep"));
    NSApp->setMainMenu(loadMenu(menuJson));
    const int number = window->windowNumber();
    auto type = [&](const QString& key, unsigned flags) {
        NSApp->sendEvent(Event::keyEventWithType(NSKeyDown, {}, flags, 0, number, key, key).get());
    };

    // The two keys of the one item, first from "key" and then from "keys", perform the same action
    // twice.
    type(QStringLiteral("D"), NSCommandKeyMask | NSShiftKeyMask);
    type(QStringLiteral("e"), NSCommandKeyMask);
    EXPECT_EQ(page->performed, (QStringList{QStringLiteral("deep"), QStringLiteral("deep")}));

    page->disabled << QStringLiteral("deep");
    type(QStringLiteral("e"), NSCommandKeyMask);
    EXPECT_EQ(page->performed.size(), 2) << "a disabled item's key does nothing";
    page->disabled.clear();

    // The session runs for the target's own window and the action is enabled again, so the session
    // alone can be what stops the key.
    ModalSession* session = NSApp->beginModalSession(window.get());
    type(QStringLiteral("e"), NSCommandKeyMask);
    NSApp->endModalSession(session);
    EXPECT_EQ(page->performed.size(), 2) << "no menu key fires while a modal session runs";
}

TEST_F(MenuTest, TheWindowListNamesTheVisibleWindowsThatShowTheMenu)
{
    Ref<Menu> menu = loadMenu(R"({ "items": [ { "title": "Window", "role": "windows", "items": [
        { "title": "Arrange", "action": "arrangeInFront" } ] } ] })");
    NSApp->setMainMenu(menu);
    NSApp->setWindowsMenu(windowsMenu);
    // The panel is given no menu below, which keeps it out of the window list although it is
    // visible.
    Ref<Window> first = makeKeyWindow(100, 100), second = makeKeyWindow(100, 100), panel = makeKeyWindow(50, 50);
    first->setTitle(QStringLiteral("One"));
    second->setTitle(QStringLiteral("Two & More"));
    first->setMenu(menu);
    second->setMenu(menu);
    second->makeMainWindow();

    windowsMenu->update();
    QStringList titles;
    for (const Ref<MenuItem>& item : windowsMenu->itemArray()) titles << item->title();
    // The windows follow the menu's own items after a separator, whose title is empty. The
    // ampersand stays as it is in the item's title.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Arrange"), QString(), QStringLiteral("One"), QStringLiteral("Two & More")}));
    EXPECT_TRUE(windowsMenu->itemArray()[3]->state()) << "the main window is checked";

    // Choosing a window's item makes that window key; index 2 is the first window, after Arrange
    // and the separator.
    Menu::performActionForItem(windowsMenu->itemArray()[2].get());
    EXPECT_TRUE(first->isKeyWindow());

    second->orderOut();
    windowsMenu->update();
    // Arrange, the separator and the first window remain: an update rebuilds the list and drops
    // the window that is no longer visible.
    EXPECT_EQ(windowsMenu->numberOfItems(), 3);
    first->setMenu(nullptr);
    second->setMenu(nullptr);
}

// Documents show by name, with only as many of their last folders as tell two of one name apart, and
// items longer than a menu should be are elided in the middle; each item's tooltip is the whole path.
TEST_F(MenuTest, TheWindowListNamesDocumentsShortlyAndKeepsTheirPathsInTheTooltips)
{
    Ref<Menu> menu = loadMenu(R"({ "items": [ { "title": "Window", "role": "windows", "items": [] } ] })");
    NSApp->setMainMenu(menu);
    NSApp->setWindowsMenu(windowsMenu);
    // Twelve folders, the same for both menu.quillo files, so their paths differ only in the
    // thirteenth folder from the end.
    const QString deep = QStringLiteral("/projects/clients").repeated(6);
    const QString a(70, QLatin1Char('a'));
    struct Case {
        QString path, title;
    };
    // Both booklets lie in a folder 2026, so one more folder is needed. For menu.quillo the name
    // and dash take 16 characters, leaving 44 for the folders: 22, the ellipsis and 21. The last
    // name is unique and shows no folder, but its 77 characters are cut to 30, the ellipsis and
    // 29, again 60.
    const Case cases[] = {
        {"/home/ann/Documents/flyer.quillo", "flyer.quillo"},
        {"/home/ann/work/2026/booklet.quillo", "booklet.quillo  \u2014  work/2026"},
        {"/home/ann/home/2026/booklet.quillo", "booklet.quillo  \u2014  home/2026"},
        {"/a" + deep + "/menu.quillo", "menu.quillo  \u2014  a/projects/clients/pro\u2026ents/projects/clients"},
        {"/b" + deep + "/menu.quillo", "menu.quillo  \u2014  b/projects/clients/pro\u2026ents/projects/clients"},
        {"/tmp/" + a + ".quillo", a.left(30) + "\u2026" + a.left(22) + ".quillo"},
    };
    std::vector<Ref<Window>> windows;
    for (const Case& c : cases) {
        windows.push_back(makeKeyWindow(100, 100));
        windows.back()->setTitleWithRepresentedFilename(c.path);
        windows.back()->setMenu(menu);
    }
    windowsMenu->update();
    const QList<Ref<MenuItem>> items = windowsMenu->itemArray();
    // One item for each window and no separator, because this menu has no items of its own to set
    // apart.
    ASSERT_EQ(items.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path.toStdString());
        EXPECT_EQ(items[qsizetype(i)]->title(), cases[i].title);
        EXPECT_LE(items[qsizetype(i)]->title().size(), 60);
        EXPECT_EQ(items[qsizetype(i)]->toolTip(), cases[i].path);
    }
    for (const Ref<Window>& window : windows) window->setMenu(nullptr);
}

TEST_F(MenuTest, AMenuBarSitsAboveTheContentWithoutMovingIt)
{
    Ref<Window> window = makeKeyWindow(300, 200);
    WindowHost* host = window->host();
    ASSERT_TRUE(host);
    const NSRect frame = window->frame();
    const QRect content = host->geometry();
    window->setMenu(loadMenu(menuJson));
    ASSERT_TRUE(host->menuBar());
    // The height that the menu bar takes above the content. The host grows by it, while the
    // window's frame and the content's place on the screen stay the same.
    const int bar = host->contentTop();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(window->frame(), frame) << "the frame stays the content's";
    EXPECT_EQ(host->contentGeometry(), content);
    EXPECT_EQ(host->height(), content.height() + bar);
    EXPECT_EQ(host->menuBar()->actions().size(), 3);

    host->resize(host->width() + 40, host->height() + 30);
    // The bar's height is left out of the new frame, so the frame grows by just the 40 and 30
    // added to the host.
    EXPECT_EQ(window->frame().size, NSMakeSize(frame.size.width + 40, frame.size.height + 30));
    window->setMenu(nullptr);
    EXPECT_EQ(host->contentTop(), 0);
    // Without the bar, host and frame are equally high again, and the height gained by the resize
    // is kept.
    EXPECT_EQ(host->height(), int(window->frame().size.height));
}

} // namespace
