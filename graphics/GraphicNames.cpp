// A graphic's user-visible names, the title helpers menus and inspectors use, and following its web
// link on a Command-click.
#include "graphics/Graphic.h"
#include "platform/foundation/SafeFileName.h"
#include "graphics/HTMLRecord.h"
#include "graphics/LinkServices.h"
#include "platform/appkit/Event.h"
#include "platform/foundation/StringTable.h"

namespace {

constexpr int TitleLength = 17;
constexpr int NameLength = 10;
constexpr int DocumentNameLength = 8;

bool isWhitespaceOrLineEnd(QChar c)
{
    return c.isSpace() || c == QChar(0x2028) || c == QChar(0x2029);
}

QString withoutExtension(const QString& fileName)
{
    const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    return dot > slash + 1 ? fileName.left(dot) : fileName;
}


}

QString Graphic::title() const
{
    return localizedString(QStringLiteral("vorlanLib"), className());
}

QString Graphic::formattedTitle(const QString& text)
{
    if (text.isEmpty())
        return QString(QLatin1String(""));
    if (text.size() > TitleLength)
        return cleanedUpTitle(text.left(TitleLength) + QLatin1Char('+'));
    return cleanedUpTitle(text);
}

QString Graphic::cleanedUpTitle(const QString& text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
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

QString Graphic::reduceString(const QString& text, int n)
{
    if (text.isEmpty())
        return QString(QLatin1String(""));
    if (n >= 0 && text.size() > n)
        return text.left(n);
    return text;
}

QString Graphic::graphicName() const
{
    if (!note_.isEmpty())
        return note_;
    return title() + QLatin1Char('_') + QString::number(identifier_);
}

QString Graphic::formattedGraphicName() const
{
    const QString base = note_.isEmpty() ? title() : note_;
    return reduceString(base, NameLength) + QLatin1Char('_') + QString::number(identifier_);
}

QString Graphic::graphicNameForDoc(const HTMLRecordDocument* document, int pageIndex) const
{
    const QString documentName = document ? withoutExtension(document->docName()) : QString();
    const QString page = QString::number(pageIndex + 1).rightJustified(2, QLatin1Char('0'));
    const QString name = reduceString(documentName, DocumentNameLength) + QLatin1Char('_') + page + QLatin1Char('_')
                         + formattedGraphicName();
    return safeFileName(name);
}

bool Graphic::handleEvent(Event* event, NSPoint point, LinkServices* view)
{
    if (!event || !view || !htmlRecord_ || !NSPointInRect(point, bounds_))
        return false;
    if (!(event->modifierFlags() & NSCommandKeyMask))
        return false;
    if (htmlRecord_->linksToThisDoc()) {
        view->seekPage(htmlRecord_->pageNumber(), htmlRecord_->destinationAnchor());
        return true;
    }
    return view->openTheURL(htmlRecord_->HREF());
}
