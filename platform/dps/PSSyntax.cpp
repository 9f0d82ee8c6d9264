/*
 * Writes numbers, strings, names and arrays as PostScript source text, and tests whether a name
 * can be written bare. The append functions add to the caller's buffer; number and string wrap
 * them to return a new one. appendValue picks the form by type and copies name bytes as they are,
 * so names must already be valid when they reach it.
 */
#include "platform/dps/PSSyntax.h"
#include <QList>
#include <charconv>
#include <cmath>

void PSSyntax::appendNumber(QByteArray& out, double value)
{
    float f = float(value);
    // Infinity and NaN have no PostScript literal, so they become 0, as does a value too small for
    // a float, such as 1e-60.
    if (!std::isfinite(f) || f == 0) {
        out.append('0');
        return;
    }
    char buffer[32];
    // Gives the shortest text that reads back as the same float, whatever the locale. It writes no
    // terminator, so the length comes from result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
    out.append(buffer, int(result.ptr - buffer));
}

QByteArray PSSyntax::number(double value)
{
    QByteArray out;
    appendNumber(out, value);
    return out;
}

void PSSyntax::appendString(QByteArray& out, const QByteArray& bytes)
{
    out.append('(');
    for (char ch : bytes) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte == '(' || byte == ')' || byte == '\\') {
            out.append('\\');
            out.append(ch);
        } else if (byte < 0x20 || byte >= 0x7f) {
            // All three octal digits are written, so a digit that follows is not drawn into the
            // escape: byte 10 and then '1' give \0121.
            char octal[4] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)), char('0' + (byte & 7))};
            out.append(octal, 4);
        } else {
            out.append(ch);
        }
    }
    out.append(')');
}

QByteArray PSSyntax::string(const QByteArray& bytes)
{
    QByteArray out;
    appendString(out, bytes);
    return out;
}

static bool readsAsNumber(const QByteArray& name)
{
    bool ok = false;
    name.toDouble(&ok);
    if (ok)
        return true;
    // Radix numbers such as 16#FF.
    int hash = name.indexOf('#');
    if (hash > 0) {
        bool baseOk = false;
        int base = name.left(hash).toInt(&baseOk);
        if (baseOk && base >= 2 && base <= 36) {
            // 16#FF reads as 255 and is a number, while 8#9 fails, 9 being no octal digit, and
            // stays a name.
            name.mid(hash + 1).toLongLong(&ok, base);
            return ok;
        }
    }
    return false;
}

bool PSSyntax::isValidName(const QByteArray& name)
{
    if (name.isEmpty() || name.size() > 127)
        return false;
    for (char ch : name) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte <= 0x20 || byte >= 0x7f)
            return false;
        switch (byte) {
        case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
            return false;
        default:
            break;
        }
    }
    return !readsAsNumber(name);
}

bool PSSyntax::isValidName(const QString& name)
{
    // Checked before the conversion, because toLatin1 replaces characters it cannot hold, often
    // with '?', which would then pass as part of a name.
    for (QChar ch : name)
        if (ch.unicode() >= 0x7f)
            return false;
    return isValidName(name.toLatin1());
}

void PSSyntax::appendValue(QByteArray& out, const PSValue& value)
{
    switch (value.type()) {
    case PSValue::Type::Integer:
        out.append(QByteArray::number(value.integer()));
        break;
    case PSValue::Type::Real:
        appendNumber(out, value.number());
        break;
    case PSValue::Type::Boolean:
        out.append(value.boolean() ? "true" : "false");
        break;
    case PSValue::Type::String:
        appendString(out, value.bytes());
        break;
    case PSValue::Type::LiteralName:
        out.append('/');
        out.append(value.bytes());
        break;
    case PSValue::Type::ExecutableName:
        out.append(value.bytes());
        break;
    case PSValue::Type::NumberArray:
        out.append('[');
        for (size_t i = 0; i < value.array().size(); ++i) {
            if (i)
                out.append(' ');
            appendNumber(out, value.array()[i]);
        }
        out.append(']');
        break;
    }
}

QList<QByteArray> PSSyntax::commentLines(const QString& text)
{
    QList<QByteArray> lines;
    QString line;
    auto finishLine = [&] {
        QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed.toUtf8());
        line.clear();
    };
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        // A PostScript comment ends at a line break, and what follows would run as program, so the
        // text is split here. The empty line between \r and \n is dropped by finishLine.
        if (u == '\n' || u == '\r' || u == '\f' || u == 0x2028 || u == 0x2029 || u == 0x85)
            finishLine();
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            continue;
        else
            line.append(ch);
    }
    // The last line has no break after it to finish it.
    finishLine();
    return lines;
}
