#pragma once
#include <QByteArrayView>
#include <QString>
#include <optional>

class Pasteboard;

// A web link dropped from another program: its URL and, when one came, its descriptive title, read from
// the pasteboard's URL types as text in the platform's own character set. Both come from outside, so a
// URL or a title that is too long or holds control characters makes no link.
struct DroppedLink {
    static constexpr int MaxURLLength = 4096;
    static constexpr int MaxTitleLength = 1024;

    QString url;    // may be empty: a drop of nothing usable, which still gets feedback
    QString title;  // null when no title came

    // The link the pasteboard holds; nothing when its data is refused.
    static std::optional<DroppedLink> fromPasteboard(Pasteboard* pasteboard);
    // The link the bytes hold; a null title view means no title came.
    static std::optional<DroppedLink> decode(QByteArrayView url, std::optional<QByteArrayView> title);
    // Whether the text holds a character below a blank, or DEL.
    static bool holdsControlCharacters(const QString& text);
};
