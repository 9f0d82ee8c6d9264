/*
 * Builds the names a graphic is shown and exported under, from its note or title, its identifier
 * and, for exported files, the document and page. The methods keep no state, and lengths count
 * UTF-16 units.
 */
#include "graphics/GraphicNames.h"
#include "graphics/Graphic.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/SafeFileName.h"
#include "graphics/HTMLRecord.h"
#include "platform/foundation/StringTable.h"

namespace {

constexpr int TitleLength = 17;
constexpr int NameLength = 10;
constexpr int DocumentNameLength = 8;

bool isWhitespaceOrLineEnd(QChar c)
{
    return c.isSpace() || c == QChar(0x2028) || c == QChar(0x2029);
}

}

QString GraphicNames::kindTitle(const Graphic& graphic)
{
    return localized(QStringLiteral("vorlanLib"), graphic.className());
}

QString GraphicNames::formattedTitle(const QString& text)
{
    if (text.isEmpty())
        return QString(QLatin1String(""));
    // The mark comes on top of the 17 characters, so a cut title is 18 long. It is added before
    // cleaning, so white space at the cut becomes a space instead of being dropped.
    if (text.size() > TitleLength)
        return cleanedUpTitle(text.left(TitleLength) + QLatin1Char('+'));
    return cleanedUpTitle(text);
}

QString GraphicNames::cleanedUpTitle(const QString& text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        // A plain space is kept even at the end, and only one final character is dropped: a title
        // ending in two line feeds keeps one space.
        if (c == QLatin1Char(' ') || !isWhitespaceOrLineEnd(c))
            continue;
        if (i == result.size() - 1) {
            result.truncate(i);
            break;
        }
        result[i] = QLatin1Char(' ');
    }
    return result;
}

QString GraphicNames::reduceString(const QString& text, int n)
{
    if (text.isEmpty())
        return QString(QLatin1String(""));
    // A negative n means no limit.
    if (n >= 0 && text.size() > n)
        return text.left(n);
    return text;
}

QString GraphicNames::graphicName(const Graphic& graphic)
{
    // A note stands alone without the identifier, so graphics with equal notes share this name;
    // formattedGraphicName tells them apart.
    if (!graphic.note().isEmpty())
        return graphic.note();
    return graphic.title() + QLatin1Char('_') + QString::number(graphic.identifier());
}

QString GraphicNames::formattedGraphicName(const Graphic& graphic)
{
    const QString base = graphic.note().isEmpty() ? graphic.title() : graphic.note();
    return reduceString(base, NameLength) + QLatin1Char('_') + QString::number(graphic.identifier());
}

QString GraphicNames::graphicNameForDoc(const Graphic& graphic, const HTMLRecordDocument* document, int pageIndex)
{
    const QString documentName = document ? withoutExtension(document->docName()) : QString();
    // Index 2 gives "03"; a page number of three digits is not cut.
    const QString page = QString::number(pageIndex + 1).rightJustified(2, QLatin1Char('0'));
    const QString name = reduceString(documentName, DocumentNameLength) + QLatin1Char('_') + page + QLatin1Char('_')
                         + formattedGraphicName(graphic);
    return safeFileName(name);
}
