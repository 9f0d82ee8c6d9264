/*
 * Writes a typed stream out as text, one report() line for each group, value, object and class
 * record, at a depth that follows the nesting. dump() reads the header and then groups to the end;
 * a group's type sequence says which values follow, and an object value leads back to dumpGroup()
 * for its contents. The reader holds the numbered strings, classes and objects that later
 * references name, so values must be read in stream order.
 */
#include "platform/foundation/ArchiveDumper.h"
#include "platform/foundation/TypedStreamReader.h"
#include "platform/foundation/Unarchiver.h"

namespace {

QString hexBytes(QByteArrayView bytes)
{
    qsizetype shown = std::min<qsizetype>(bytes.size(), ArchiveDumper::MaxBytesShown);
    QString text = QString::fromLatin1(bytes.first(shown).toByteArray().toHex(' '));
    if (shown < bytes.size())
        text += QStringLiteral(" ... (%1 bytes)").arg(bytes.size());
    return text;
}

// Takes off the quotes but keeps the escapes, so a name with unprintable bytes still fits on one
// line.
QString nameText(QByteArrayView name)
{
    QString quoted = ArchiveDumper::quoted(name);
    return quoted.mid(1, quoted.size() - 2);
}

} // namespace

QString ArchiveDumper::quoted(QByteArrayView bytes)
{
    QString text = QStringLiteral("\"");
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\')
            text += QString(QLatin1Char('\\')) + QLatin1Char(char(c));
        else if (c >= 0x20 && c < 0x7f)
            text += QLatin1Char(char(c));
        else
            text += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    return text + QLatin1Char('"');
}

void ArchiveDumper::dump(const QByteArray& data)
{
    // Reset for each dump, because the count comes down again only when an object is read to its
    // end.
    objectDepth_ = 0;
    TypedStreamReader in(data);
    report(0, QStringLiteral("header version %1 \"%2\" %3 system %4")
                .arg(in.streamerVersion())
                .arg(QString::fromLatin1(in.signature()))
                .arg(in.isBigEndian() ? QStringLiteral("big-endian") : QStringLiteral("little-endian"))
                .arg(in.systemVersion()));
    while (!in.atEnd())
        dumpGroup(in, 0);
}

void ArchiveDumper::skipObject(TypedStreamReader& in)
{
    // A dumper without an output makes the same walk as a dump, so the reader registers the same
    // entries and later references still resolve. The object's head must not have been read yet.
    ArchiveDumper walker(nullptr);
    walker.dumpObject(in, 0);
}

void ArchiveDumper::dumpGroup(TypedStreamReader& in, int depth)
{
    QByteArrayView text;
    const TypeSequence& sequence = in.readGroupType(&text);
    report(depth, QStringLiteral("group ") + quoted(text));
    for (TypeSequence::Cursor c(&sequence); !c.atEnd();) {
        if (c.isByteArray()) {
            // A byte array is read as one run and shown on one line. All n bytes are read even
            // when hexBytes() shows fewer, and the cursor moves by the same n to stay in step with
            // the stream.
            std::uint64_t n = c.leftInNode();
            report(depth + 1, QStringLiteral("[%1%2] ").arg(n).arg(QLatin1Char(c.code())) + hexBytes(in.readRawBytes(n)));
            c.take(n);
        } else {
            char code = c.code();
            c.take(1);
            dumpValue(in, code, depth + 1);
        }
    }
}

void ArchiveDumper::dumpValue(TypedStreamReader& in, char code, int depth)
{
    QString prefix = QString(QLatin1Char(code)) + QLatin1Char(' ');
    if (TypeSequence::isIntegerCode(code)) {
        std::int64_t v = in.readIntegerValue(code);
        int bits = TypeSequence::integerBits(code);
        // Removes the sign bits from a narrower unsigned value: -56 in 8 bits becomes 200. A
        // 64-bit value is left to the cast below, since shifting by 64 is undefined.
        if (TypeSequence::isUnsignedCode(code) && bits < 64)
            v &= (std::int64_t(1) << bits) - 1;
        QString number = TypeSequence::isUnsignedCode(code) ? QString::number(std::uint64_t(v)) : QString::number(v);
        report(depth, prefix + number);
        return;
    }
    switch (code) {
    case 'f': case 'd':
        // 9 and 17 significant digits are enough to tell any two float or double values apart.
        report(depth, prefix + QString::number(in.readRealValue(code), 'g', code == 'f' ? 9 : 17));
        return;
    case '*': {
        TypedStreamReader::CString s = in.readCString();
        if (s.entry < 0)
            report(depth, prefix + QStringLiteral("nil"));
        else
            report(depth, prefix + (s.isNew ? QStringLiteral("#%1 ") : QStringLiteral("ref #%1 ")).arg(s.entry) + quoted(s.bytes));
        return;
    }
    case '+':
        report(depth, prefix + quoted(in.readByteString()));
        return;
    case '%': case ':': {
        int index = in.readSharedString(true);
        report(depth, prefix + (index < 0 ? QStringLiteral("nil") : quoted(in.sharedString(index))));
        return;
    }
    case '#':
        dumpClass(in, prefix, depth);
        return;
    // Every code not handled above is read as an object.
    default:
        dumpObject(in, depth);
    }
}

// A class value: nil, a reference, or its new records one a line and the known class they end at.
void ArchiveDumper::dumpClass(TypedStreamReader& in, const QString& label, int depth)
{
    std::vector<int> records;
    int entry = in.readClass(&records);
    if (entry < 0)
        report(depth, label + QStringLiteral("nil"));
    else
        emitClassRecords(in, entry, records, label, depth);
}

void ArchiveDumper::emitClassRecords(TypedStreamReader& in, int entry, const std::vector<int>& records,
                                     const QString& label, int depth)
{
    auto reference = [&](int e) {
        report(depth, label + QStringLiteral("class ref #%1 %2").arg(e).arg(nameText(in.className(e))));
    };
    // No new records means that the class was already known and the stream only refers to it.
    if (records.empty()) {
        reference(entry);
        return;
    }
    for (int record : records) {
        const TypedStreamReader::ClassRecord& r = in.classRecord(record);
        report(depth, label + QStringLiteral("class #%1 %2 v%3").arg(record).arg(nameText(in.sharedString(r.name))).arg(r.version));
    }
    // The last new record ends the chain: its superclass is either an already known class, shown
    // as a reference, or negative when there is none.
    int super = in.classRecord(records.back()).superclass;
    if (super >= 0)
        reference(super);
}

void ArchiveDumper::dumpObject(TypedStreamReader& in, int depth)
{
    std::int8_t head = in.readHead();
    if (head == TypedStreamReader::Nil) {
        report(depth, QStringLiteral("@ nil"));
        return;
    }
    if (head != TypedStreamReader::New) {
        int number = in.referenceAfterHead(head, TypedStreamReader::EntryKind::Object);
        int classEntry = in.objectClass(number);
        // The "?" stands for an object whose class has not been set.
        report(depth, QStringLiteral("@ ref #%1 %2").arg(number).arg(classEntry < 0 ? QStringLiteral("?") : nameText(in.className(classEntry))));
        return;
    }
    // Each nested object adds dumpObject(), dumpGroup() and dumpValue() calls to the stack, so the
    // depth is bounded before going further in.
    if (objectDepth_ >= Unarchiver::MaxDepth)
        in.raiseDamaged(QStringLiteral("objects nested deeper than %1").arg(Unarchiver::MaxDepth));
    // The object gets its number and class before its contents are read, so that a reference back
    // to it from inside finds both.
    int number = in.addObject();
    std::vector<int> records;
    // The class is read before the object's line so that the line can name it.
    int classEntry = in.readClass(&records);
    if (classEntry < 0)
        in.raiseDamaged(QStringLiteral("object without a class"));
    in.setObjectClass(number, classEntry);
    report(depth, QStringLiteral("@ object #%1 %2").arg(number).arg(nameText(in.className(classEntry))));
    emitClassRecords(in, classEntry, records, QString(), depth + 1);
    ++objectDepth_;
    // peekHead() leaves the head in place for dumpGroup(). The end mark is therefore still unread
    // after the loop and must be consumed below, or the caller would meet it as its next value.
    while (in.peekHead() != TypedStreamReader::EndOfObject)
        dumpGroup(in, depth + 1);
    --objectDepth_;
    in.readHead();
}
