/*
 * Builds the EPS comment header for a code window's text and tests whether a text already starts
 * like one. The title, date and user pass through withoutControlCharacters, so that each stays on
 * its own line.
 */
#include "console/EPSHeader.h"
#include <QLocale>

bool EPSHeader::looksConforming(const QString& code)
{
    return code.size() >= 10 && QStringView(code).mid(1, 9) == QLatin1String("!PS-Adobe");
}

QString EPSHeader::withoutControlCharacters(const QString& text)
{
    QString kept;
    // The Unicode line and paragraph separators are not in the control category, so they are
    // tested by name.
    for (QChar c : text)
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator) kept += c;
    return kept;
}

QString EPSHeader::dateText(const QDateTime& time)
{
    const QLocale c = QLocale::c();
    // The day is padded apart from the locale's format: 3 becomes " 3" and 12 stays "12".
    return c.toString(time, QStringLiteral("ddd MMM ")) + QStringLiteral("%1").arg(time.date().day(), 2, 10, QLatin1Char(' '))
        + c.toString(time, QStringLiteral(" HH:mm:ss yyyy")) + QLatin1Char('\n');
}

QString EPSHeader::text(const QString& title, const QString& dateText, const QString& user, NSRect box)
{
    // The result of dateText ends with a line feed, which is dropped here because the header line
    // adds its own.
    const QString date = withoutControlCharacters(dateText);
    // Cut toward zero, as a conversion to an integer does.
    auto cut = [](double value) { return QString::number(qint64(value)); };
    // The far corner is added up before it is cut: an origin of 10.6 and a width of 20.6 give 10
    // and 31, not 10 and 30.
    return QStringLiteral("%!PS-Adobe-2.0 EPSF-2.0\n")
        + QStringLiteral("%%Title: ") + withoutControlCharacters(title) + QLatin1Char('\n')
        + QStringLiteral("%%Creator: Quillo\n")
        + QStringLiteral("%%CreationDate: ") + date + QLatin1Char('\n')
        + QStringLiteral("%%For: ") + withoutControlCharacters(user) + QLatin1Char('\n')
        + QStringLiteral("%%DocumentFonts: (atend)\n")
        + QStringLiteral("%%Pages: 0 1\n")
        + QStringLiteral("%%BoundingBox: ") + cut(box.origin.x) + QLatin1Char(' ') + cut(box.origin.y) + QLatin1Char(' ')
        + cut(double(box.origin.x) + box.size.width) + QLatin1Char(' ') + cut(double(box.origin.y) + box.size.height)
        + QLatin1Char('\n')
        + QStringLiteral("%%EndComments\n")
        + QStringLiteral("%%EndProlog\n\n");
}
