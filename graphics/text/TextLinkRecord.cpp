/*
 * Converts a text link between a record with separate fields and the single string stored on the
 * linked characters. One function builds the string and a set of parsers each takes one part out
 * again, so the separators must stay the same on both sides. The record adds a start and a length
 * to its base class, and these are not part of the string.
 */
#include "graphics/text/TextLinkRecord.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_CLASS(TextLinkRecord, HTMLRecord)
QUILLO_ARCHIVABLE(TextLinkRecord, 0)

namespace {
const QString LocalPrefix = QStringLiteral("LOCAL");
}

TextLinkRecord::TextLinkRecord(const QString& href, const QString& comment, int start, unsigned length,
                               bool linksToDoc, int pageNumber, const QString& sourceAnchor, const QString& destAnchor)
    : HTMLRecord(href, comment, linksToDoc, pageNumber, sourceAnchor, destAnchor), start_(start), length_(length)
{
}

QString TextLinkRecord::HREF(const QString& href, bool linksToDoc, int pageNumber, const QString& sourceAnchor,
                             const QString& destAnchor)
{
    if (!linksToDoc)
        return sourceAnchor.isEmpty() ? href : href + QLatin1Char('\n') + sourceAnchor;
    // Page 3 with destination "intro" and source "top" gives "LOCAL 3", a tab, "intro", a newline
    // and "top".
    QString link = QStringLiteral("LOCAL %1\t").arg(pageNumber) + destAnchor;
    // A destination needs the newline even without a source anchor, because the parser finds its
    // end there.
    if (!destAnchor.isEmpty() || !sourceAnchor.isEmpty())
        link += QLatin1Char('\n') + sourceAnchor;
    return link;
}

bool TextLinkRecord::isLocal(const QString& link) { return link.startsWith(LocalPrefix); }

QString TextLinkRecord::HREFOnly(const QString& link)
{
    const qsizetype newline = link.indexOf(QLatin1Char('\n'));
    if (newline == 0)
        return {};
    return newline < 0 ? link : link.left(newline);
}

QString TextLinkRecord::sourceAnchor(const QString& link)
{
    const qsizetype newline = link.indexOf(QLatin1Char('\n'));
    return newline < 0 ? QString() : QString(link.mid(newline + 1));
}

QString TextLinkRecord::destinationAnchor(const QString& link)
{
    const qsizetype tab = link.indexOf(QLatin1Char('\t'));
    const qsizetype newline = link.indexOf(QLatin1Char('\n'));
    if (!isLocal(link) || tab < 0 || newline < 0 || newline < tab)
        return {};
    // In the value for page 3, "intro" and "top" the tab is at 7 and the newline at 13, so 5
    // characters are taken from 8.
    return link.mid(tab + 1, newline - tab - 1);
}

int TextLinkRecord::pageNumberForLink(const QString& link)
{
    if (!isLocal(link))
        return 1;
    const qsizetype tab = link.indexOf(QLatin1Char('\t'));
    // The number starts at 6, just after "LOCAL "; without a tab the rest of the string is taken.
    const QString number = link.mid(6, tab < 0 ? -1 : tab - 6).trimmed();
    // The leading integer, as the platform reads a number out of text.
    qsizetype end = 0;
    // A sign counts only in first place. "12abc" gives 12, and text without leading digits gives
    // 0.
    while (end < number.size() && (number[end].isDigit() || (end == 0 && (number[0] == '-' || number[0] == '+'))))
        ++end;
    return number.left(end).toInt();
}

Ref<TextLinkRecord> TextLinkRecord::textLinkRecordFromString(const QString& link)
{
    // The string holds no range, so start and length are 0 until the caller sets them. For a local
    // link the href is the entire first line, prefix included.
    return makeRef<TextLinkRecord>(HREFOnly(link), QString(), 0, 0u, isLocal(link), pageNumberForLink(link),
                                   sourceAnchor(link), destinationAnchor(link));
}

Ref<HTMLRecord> TextLinkRecord::copy() const { return cloneTextLink(); }

Ref<TextLinkRecord> TextLinkRecord::cloneTextLink() const
{
    return makeRef<TextLinkRecord>(HTMLRecord::HREF(), comment(), start_, length_, linksToThisDoc(), pageNumber(),
                                   HTMLRecord::sourceAnchor(), HTMLRecord::destinationAnchor());
}

void TextLinkRecord::encodeWithCoder(Archiver& coder) const
{
    HTMLRecord::encodeWithCoder(coder);
    // Follows the base class's values; decoding must read in this same order and with the same
    // types.
    coder.encodeValues("ii", start_, length_);
}

void TextLinkRecord::initWithCoder(Unarchiver& coder)
{
    HTMLRecord::initWithCoder(coder);
    coder.decodeValues("ii", &start_, &length_);
}
