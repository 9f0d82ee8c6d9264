#pragma once
#include "graphics/HTMLRecord.h"
#include <QByteArray>
#include <QList>

// The text links copied with a piece of text, on the pasteboard beside the text: an archived array of
// text-link records whose starts count from the copied text's start. Pasted data comes from outside.
class TextLinkPasteboard {
public:
    static inline const QString PboardType = QStringLiteral("VorlanLinkPBoard");

    static QByteArray archive(const QList<Ref<HTMLRecord>>& links);
    // The links of the data that lie wholly inside a pasted text of `length` characters; none when the
    // data is not an archived array of text-link records.
    static QList<Ref<HTMLRecord>> decode(const QByteArray& data, int length);
};
