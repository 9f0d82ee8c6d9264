/*
 * Builds a link from the pasteboard's URL and title bytes. fromPasteboard collects the raw data
 * and decode applies the limits, converts the text and then looks for control characters, so a
 * caller with bytes of its own gets the same checks.
 */
#include "canvas/exchange/DroppedLink.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/NextStepEncoding.h"
#include <algorithm>

bool DroppedLink::holdsControlCharacters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

std::optional<DroppedLink> DroppedLink::decode(QByteArrayView url, std::optional<QByteArrayView> title)
{
    // The limits count bytes before conversion: a URL of 4096 is taken, one of 4097 refused.
    if (url.size() > MaxURLLength || (title && title->size() > MaxTitleLength)) return std::nullopt;
    DroppedLink link;
    link.url = NextStepEncoding::decode(url);
    if (title) link.title = NextStepEncoding::decode(*title);
    // Keeps a title that came empty apart from one that never came, which stays null.
    if (title && link.title.isNull()) link.title = QStringLiteral("");
    if (holdsControlCharacters(link.url) || holdsControlCharacters(link.title)) return std::nullopt;
    return link;
}

std::optional<DroppedLink> DroppedLink::fromPasteboard(Pasteboard* pasteboard)
{
    if (!pasteboard) return std::nullopt;
    const QStringList types = pasteboard->types();
    // A missing URL type gives an empty URL, not a refusal.
    const QByteArray url = types.contains(WebURLPboardType) ? pasteboard->dataForType(WebURLPboardType) : QByteArray();
    std::optional<QByteArray> title;
    if (types.contains(WebURLTitlePboardType)) {
        const QByteArray data = pasteboard->dataForType(WebURLTitlePboardType);
        if (!data.isNull()) title = data;
    }
    return decode(url, title ? std::optional<QByteArrayView>(*title) : std::nullopt);
}
