// The web anchors defined on a page and the graphic that defines one.
#include "canvas/page/PageAnchors.h"
#include "canvas/page/GraphicView.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextLinkRecord.h"

QStringList PageAnchors::anchors() const
{
    QStringList names;
    // Records with an empty name are skipped; a name defined twice is listed twice.
    const auto add = [&names](const QString& name) {
        if (!name.isEmpty())
            names.append(name);
    };
    // The list holds the front graphic first, so the reverse walk yields names from back to front.
    for (auto it = page_.state().glist.crbegin(); it != page_.state().glist.crend(); ++it) {
        const Ref<HTMLRecord> record = (*it)->htmlRecord();
        if (!record)
            continue;
        // A text graphic contributes only its chapters' names; the anchor on its own record is not
        // read.
        if (!dynamic_cast<TextGraphic*>(it->get())) {
            add(record->sourceAnchor());
            continue;
        }
        if (const QList<Ref<HTMLRecord>>* chapters = record->chapterList())
            for (auto chapter = chapters->crbegin(); chapter != chapters->crend(); ++chapter)
                add((*chapter)->sourceAnchor());
    }
    return names;
}

Graphic* PageAnchors::graphicWithSourceAnchor(const QString& anchor, TextRange* range) const
{
    // An empty name would otherwise match the first record whose anchor is empty.
    if (anchor.isEmpty())
        return nullptr;
    // Same order as anchors(), so for a duplicated name the backmost graphic wins, and within one
    // text the last chapter in its list.
    for (auto it = page_.state().glist.crbegin(); it != page_.state().glist.crend(); ++it) {
        Graphic* graphic = it->get();
        const Ref<HTMLRecord> record = graphic->htmlRecord();
        if (!record)
            continue;
        if (!dynamic_cast<TextGraphic*>(graphic)) {
            if (record->sourceAnchor() == anchor)
                return graphic;
            continue;
        }
        const QList<Ref<HTMLRecord>>* chapters = record->chapterList();
        if (!chapters)
            continue;
        for (auto chapter = chapters->crbegin(); chapter != chapters->crend(); ++chapter) {
            if ((*chapter)->sourceAnchor() != anchor)
                continue;
            // Only a chapter match writes the range; for other graphics or a null result the
            // caller's value stays.
            if (range) {
                // A chapter that is no TextLinkRecord gives an empty range: start 12 becomes {12,
                // 0}.
                const auto* link = dynamic_cast<const TextLinkRecord*>(chapter->get());
                *range = {(*chapter)->start(), link ? int(link->length()) : 0};
            }
            return graphic;
        }
    }
    return nullptr;
}
