/*
 * Maps graphic classes to functions that make their cursor, and looks a class up through its
 * superclasses.
 */
#include "graphics/ToolCursors.h"
#include "graphics/Graphic.h"
#include "platform/foundation/Class.h"
#include <QHash>

namespace {

QHash<const Class*, ToolCursors::Maker>& registered()
{
    static QHash<const Class*, ToolCursors::Maker> cursors;
    return cursors;
}

}

void ToolCursors::setCursor(const Class& graphicClass, Maker cursor) { registered().insert(&graphicClass, std::move(cursor)); }

Ref<Object> ToolCursors::cursorFor(const Class* graphicClass)
{
    // An empty maker counts as none, so the search goes on with the superclass.
    for (const Class* c = graphicClass; c; c = c->superclass())
        if (auto found = registered().constFind(c); found != registered().constEnd() && *found)
            return (*found)();
    return Graphic::cursor();
}
