/*
 * Turns a text resource into menu items. The text is read whole, cut into lines and fields, and a
 * line that passes the checks goes to allocateBundle, which finds the menu, adds an item and
 * creates the VDDynamicMenuItem for it. A bad line costs only itself; the lines after it are still
 * read. The builder keeps the objects it makes in items_, which grows with repeated parsing until
 * reset, and reset leaves the menus as they are.
 */
#include "app/tools/VDDynamicMenuBuilder.h"
#include "app/tools/ToolManager.h"
#include "app/tools/VDDynamicMenuItem.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Resources.h"
#include <QFile>
#include <QRegularExpression>
#include <QtDebug>
#include <cstdio>

namespace {
const char* const ResourceName = "DynamicMenuItems";
constexpr int FieldsPerLine = 5;
// The resource is a short list of items; anything larger is not one.
constexpr qint64 MaxResourceBytes = 1 << 20;

QString spaced(const QString& field)
{
    // Works on a copy, because QString::replace changes the string it is called on.
    return QString(field).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// A single character is a Command key, as menus of the platform gave it; a longer field is a key
// sequence such as "Ctrl+Shift+H".
KeyEquivalent keyFor(const QString& field)
{
    if (field.size() == 1)
        return KeyEquivalent{field, NSCommandKeyMask};
    return KeyEquivalent::fromText(field);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
}

VDDynamicMenuBuilder& VDDynamicMenuBuilder::sharedInstance()
{
    static VDDynamicMenuBuilder builder;
    return builder;
}

void VDDynamicMenuBuilder::loadDynamicMenuItems(Menu* mainMenu)
{
    const QString path = Resources::pathFor(QString::fromLatin1(ResourceName));
    if (!path.isEmpty() && QFile::exists(path))
        parse(path, mainMenu, ToolManager::applicationToolsDirectory());
}

void VDDynamicMenuBuilder::parse(const QString& path, Menu* mainMenu, const QString& toolsFolder)
{
    QString error;
    const QByteArray text = RegularFile::read(path, MaxResourceBytes, RegularFile::FollowLinks, &error);
    // Null means the read failed; a text that is merely empty passes and adds nothing.
    if (text.isNull()) {
        qWarning("%s: %s", ResourceName, qPrintable(error));
        return;
    }
    parseText(text, mainMenu, toolsFolder);
}

void VDDynamicMenuBuilder::parseText(const QByteArray& text, Menu* mainMenu, const QString& toolsFolder)
{
    qsizetype at = 0;
    const qsizetype end = text.size();
    while (at < end) {
        // Line breaks count as space, so this passes over blank lines, indentation and the line
        // break where the previous round stopped.
        while (at < end && isSpace(text[at]))
            ++at;
        if (at >= end)
            break;
        // A "#" starts a comment only as the first character of a line's text; further along it
        // belongs to a field, so a key may contain it.
        if (text[at] == '#') {
            while (at < end && text[at] != '\n')
                ++at;
            continue;
        }
        qsizetype lineEnd = text.indexOf('\n', at);
        // The last line may lack its line break.
        if (lineEnd < 0)
            lineEnd = end;
        const QStringList fields = QString::fromUtf8(text.mid(at, lineEnd - at)).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Moves on before the checks, so that a skipped line cannot be read again without end.
        at = lineEnd;
        bool tooLong = false;
        for (const QString& field : fields)
            tooLong = tooLong || field.size() > MaxFieldLength;
        if (tooLong) {
            qWarning("%s: a field is longer than %d characters; the line is skipped", ResourceName, MaxFieldLength);
            continue;
        }
        // Too many fields are refused as well as too few: a title written "User Guide" instead of
        // "User_Guide" makes six.
        if (fields.size() != FieldsPerLine) {
            qWarning("%s: read %d items, expected 5", ResourceName, int(fields.size()));
            continue;
        }
        allocateBundle(fields, mainMenu, toolsFolder);
    }
}

Menu* VDDynamicMenuBuilder::findMenuFor(const QString& path, Menu* mainMenu)
{
    if (!mainMenu)
        return nullptr;
    // Stands for the menu bar only as the whole path; in "Main/File" the first part is looked up
    // as a title like any other.
    if (path == QLatin1String("main") || path == QLatin1String("Main"))
        return mainMenu;
    Menu* current = mainMenu;
    // "Help/User_Guide" looks for "Help" in the main menu, then for "User Guide" in its submenu.
    // The last part must have a submenu too, since the result is a menu to add to.
    for (const QString& component : spaced(path).split(QLatin1Char('/'))) {
        MenuItem* item = current->itemWithTitle(component);
        if (!item || !item->hasSubmenu())
            return nullptr;
        current = item->submenu();
    }
    return current;
}

bool VDDynamicMenuBuilder::allocateBundle(const QStringList& fields, Menu* mainMenu, const QString& toolsFolder)
{
    const QString& bundle = fields[0];
    // Leaves no room for slashes or dots, so the name handed on together with toolsFolder cannot
    // spell a path to another folder.
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    // A name that fails the pattern takes the same way out as a menu that is not found: reported,
    // with nothing added.
    Menu* menu = safeName.match(bundle).hasMatch() ? findMenuFor(fields[2], mainMenu) : nullptr;
    if (!menu) {
        std::printf("Couldn't add: %s %s %s %s %s\n", qPrintable(fields[0]), qPrintable(fields[1]), qPrintable(fields[2]),
                    qPrintable(fields[3]), qPrintable(fields[4]));
        std::fflush(stdout);
        return false;
    }
    auto item = makeRef<MenuItem>(spaced(fields[3]), QStringLiteral("doAction"), keyFor(fields[4]));
    menu->addItem(item);
    // The method field is passed on as it stands, "0" included. The list's reference keeps the new
    // object alive after this method returns.
    items_ << makeRef<VDDynamicMenuItem>(bundle, fields[1], item.get(), toolsFolder);
    return true;
}
