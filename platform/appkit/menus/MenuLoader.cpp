/*
 * Builds a tree of menus from JSON, translating titles and parsing keys on the way. Reader's
 * menu() and item() call each other down the nested "items" lists, handing along the string table
 * and the depth. Any failure returns null through every level, so a caller gets either the whole
 * tree or no menu and an error.
 */
#include "platform/appkit/menus/MenuLoader.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Menus nest a few levels; deeper is a damaged file.
constexpr int MaximumDepth = 8;

// Writes into the caller's Result, so that one error and one window list are shared by all levels
// of the recursion.
struct Reader {
    MenuLoader::Result& result;

    bool fail(const QString& message)
    {
        // Keeps the first message, the one nearest the cause. The false result suits key();
        // callers that return a Ref discard it with the comma operator and return null.
        if (result.error.isEmpty()) result.error = message;
        return false;
    }

    bool key(const QJsonValue& value, QList<KeyEquivalent>& keys, const QString& title)
    {
        const KeyEquivalent key = KeyEquivalent::fromText(value.toString());
        if (key.isEmpty()) return fail(QStringLiteral("The key \"%1\" of \"%2\" is not a key").arg(value.toString(), title));
        keys.append(key);
        return true;
    }

    Ref<MenuItem> item(const QJsonObject& object, const QString& table, int depth)
    {
        if (object.value(QLatin1String("separator")).toBool()) return MenuItem::separatorItem();
        const QString english = object.value(QLatin1String("title")).toString();
        if (english.isEmpty()) return fail(QStringLiteral("A menu item has no title")), nullptr;
        // Without a table of its own an item uses its parent's. The choice is also passed to its
        // submenu, so it holds for the items below until one names another.
        const QString itemTable = object.value(QLatin1String("table")).toString(table);
        Ref<MenuItem> item = makeRef<MenuItem>(localized(itemTable, english), object.value(QLatin1String("action")).toString());
        QList<KeyEquivalent> keys;
        // "key" is read before "keys" because the first of the list is the one shown: Redo with
        // "Ctrl+Shift+Z" and "keys" of "Ctrl+Y" shows the former and answers to both.
        if (object.contains(QLatin1String("key")) && !key(object.value(QLatin1String("key")), keys, english)) return nullptr;
        for (const QJsonValue& more : object.value(QLatin1String("keys")).toArray())
            if (!key(more, keys, english)) return nullptr;
        item->setKeyEquivalents(keys);
        // A missing tag reads as 0.
        item->setTag(object.value(QLatin1String("tag")).toInt());
        if (object.contains(QLatin1String("items"))) {
            Ref<Menu> sub = menu(object, itemTable, depth + 1);
            if (!sub) return nullptr;
            // menu() took the title from this same object untranslated; the localized one replaces
            // it.
            sub->setTitle(item->title());
            // A plain pointer into the tree, valid as long as the submenu lives. If several
            // submenus have the role, the last one read wins.
            if (object.value(QLatin1String("role")).toString() == QLatin1String("windows")) result.windowsMenu = sub.get();
            item->setSubmenu(sub);
        } else if (item->action().isEmpty()) {
            return fail(QStringLiteral("The menu item \"%1\" has neither an action nor items").arg(english)), nullptr;
        }
        return item;
    }

    Ref<Menu> menu(const QJsonObject& object, const QString& table, int depth)
    {
        // The top menu is depth 0 and its submenus depth 1, so depth 8 is still accepted and 9
        // fails. This bounds the recursion on a damaged file.
        if (depth > MaximumDepth) return fail(QStringLiteral("Menus nest too deeply")), nullptr;
        const QJsonValue items = object.value(QLatin1String("items"));
        if (!items.isArray()) return fail(QStringLiteral("A menu has no list of items")), nullptr;
        Ref<Menu> menu = makeRef<Menu>(object.value(QLatin1String("title")).toString());
        for (const QJsonValue& value : items.toArray()) {
            if (!value.isObject()) return fail(QStringLiteral("A menu item is not an object")), nullptr;
            Ref<MenuItem> made = item(value.toObject(), table, depth);
            // The reason is already recorded by item(), so only the null is passed up.
            if (!made) return nullptr;
            menu->addItem(made);
        }
        return menu;
    }
};

} // namespace

MenuLoader::Result MenuLoader::fromJson(const QByteArray& json)
{
    Result result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Covers both text that does not parse and valid JSON whose top level is an array.
    if (!document.isObject()) {
        result.error = QStringLiteral("The menu file is not a JSON object: %1").arg(parseError.errorString());
        return result;
    }
    const QJsonObject top = document.object();
    Reader reader{result};
    result.menu = reader.menu(top, top.value(QLatin1String("strings")).toString(QStringLiteral("Quillo")), 0);
    // The window list may have been read before a later item failed; its submenu went with the
    // discarded tree, so the pointer must not outlive it.
    if (!result.menu) result.windowsMenu = nullptr;
    return result;
}

MenuLoader::Result MenuLoader::fromResource(const QString& relativePath)
{
    QFile file(Resources::pathFor(relativePath));
    // An empty name means no path was found for the resource, and is reported like a file that
    // does not open.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        Result result;
        result.error = QStringLiteral("The menu file %1 cannot be read").arg(relativePath);
        return result;
    }
    return fromJson(file.readAll());
}
