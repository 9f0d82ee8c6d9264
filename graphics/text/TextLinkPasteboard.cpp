/*
 * Turns a list of text links into archived pasteboard data and back, dropping on the way in what
 * does not fit the pasted text.
 */
#include "graphics/text/TextLinkPasteboard.h"
#include "graphics/text/TextLinkRecord.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"

QByteArray TextLinkPasteboard::archive(const QList<Ref<HTMLRecord>>& links)
{
    QList<Ref<Object>> objects;
    for (const Ref<HTMLRecord>& link : links) objects.append(link);
    return Archiver::archivedDataWithRootObject(makeRef<Array>(objects).get());
}

QList<Ref<HTMLRecord>> TextLinkPasteboard::decode(const QByteArray& data, int length)
{
    Ref<Object> root;
    try {
        Unarchiver coder(data);
        root = coder.decodeObjectExpecting(&Array::staticClass());
    } catch (const Exception&) {
        return {};
    }
    auto* array = dynamic_cast<Array*>(root.get());
    if (!array) return {};
    QList<Ref<HTMLRecord>> links;
    for (const Ref<Object>& object : array->objects()) {
        auto* link = dynamic_cast<TextLinkRecord*>(object.get());
        // One object of another class rejects the whole list, including links already accepted.
        if (!link) return {};
        // For a text of 10 characters, start 8 with length 2 is kept and length 3 is dropped. The
        // sum is made in 64 bits so that a huge start or length cannot wrap around and pass.
        if (link->start() >= 0 && link->length() > 0 && qint64(link->start()) + link->length() <= length)
            links.append(Ref<HTMLRecord>(link));
    }
    return links;
}
