/*
 * Turns a type string into a flat list of scalar fields with their byte offsets, plus the padded
 * size of the whole value. compute() runs a recursive-descent Parser that appends straight to the
 * vector the TypeLayout keeps; structs and arrays parse a part at offset 0, then shift or repeat
 * the fields it added. The first failure is kept and travels up as false, and compute() then
 * empties the result.
 */
#include "platform/foundation/TypeLayout.h"
#include "platform/foundation/TypeSequence.h"
#include <algorithm>

struct TypeLayout::Parser {
    QByteArrayView text;
    qsizetype pos = 0;
    std::vector<Field>& fields;
    QString error;

    // Answers 0 at the end of the text; 0 matches no type character, so the callers need no end
    // check of their own.
    char peek() const { return pos < text.size() ? text[pos] : 0; }
    bool fail(const char* why)
    {
        if (error.isEmpty())
            error = QStringLiteral("type \"%1\" cannot be laid out: %2").arg(QString::fromLatin1(text.first(std::min<qsizetype>(64, text.size()))), QString::fromLatin1(why));
        return false;
    }

    // The size of a scalar also serves as its alignment. 0 marks a character without a layout
    // here, such as '*'.
    static std::size_t scalarSize(char code)
    {
        switch (code) {
        case 'c': case 'C': case 'B': return 1;
        case 's': case 'S': return 2;
        case 'i': case 'I': case 'l': case 'L': case 'f': return 4;
        case 'q': case 'Q': case 'd': case '@': case '#': return 8;
        default: return 0;
        }
    }

    // Lays out one type with its fields at base; *size and *align receive its size and alignment.
    bool parse(std::size_t base, std::size_t* size, std::size_t* align, int depth)
    {
        if (depth > TypeSequence::MaxNesting)
            return fail("nested too deep");
        char c = peek();
        if (c == '{')
            return parseStruct(base, size, align, depth);
        if (c == '[')
            return parseArray(base, size, align, depth);
        std::size_t bytes = scalarSize(c);
        if (bytes == 0)
            return fail("no memory form for this type character");
        ++pos;
        if (fields.size() >= MaxFields)
            return fail("too many fields");
        fields.push_back(Field{c, base});
        *size = *align = bytes;
        return true;
    }

    bool parseStruct(std::size_t base, std::size_t* size, std::size_t* align, int depth)
    {
        ++pos;
        while (peek() && peek() != '=' && peek() != '}')
            ++pos;
        if (peek() != '=')
            return fail("struct without fields");
        ++pos;
        std::size_t offset = 0, maxAlign = 1;
        while (peek() != '}') {
            if (!peek())
                return fail("struct without '}'");
            std::size_t fieldSize = 0, fieldAlign = 1;
            std::size_t mark = fields.size();
            // Lay the field out at 0 first to learn its alignment, then move it into place.
            if (!parse(0, &fieldSize, &fieldAlign, depth + 1))
                return false;
            // Rounds up to the field's alignment: in "{a=ci}" the c ends at 1, so the i goes to (1
            // + 3) / 4 * 4 = 4.
            offset = (offset + fieldAlign - 1) / fieldAlign * fieldAlign;
            for (std::size_t i = mark; i < fields.size(); ++i)
                fields[i].offset += base + offset;
            offset += fieldSize;
            maxAlign = std::max(maxAlign, fieldAlign);
        }
        // The size is padded to the widest alignment so that the next array element starts
        // aligned: "{a=ic}" ends at 5 and takes 8 bytes.
        ++pos;
        *align = maxAlign;
        *size = (offset + maxAlign - 1) / maxAlign * maxAlign;
        return true;
    }

    bool parseArray(std::size_t base, std::size_t* size, std::size_t* align, int depth)
    {
        ++pos;
        std::size_t count = 0;
        qsizetype start = pos;
        while (peek() >= '0' && peek() <= '9') {
            count = count * 10 + std::size_t(peek() - '0');
            // Checked at each digit, so count cannot overflow however long the number is.
            if (count > MaxFields)
                return fail("array too long");
            ++pos;
        }
        if (pos == start)
            return fail("array without a count");
        std::size_t mark = fields.size();
        std::size_t elementSize = 0;
        if (!parse(0, &elementSize, align, depth + 1))
            return false;
        if (peek() != ']')
            return fail("array without ']'");
        ++pos;
        std::size_t perElement = fields.size() - mark;
        if (perElement * count > MaxFields)
            return fail("too many fields");
        // The fields of one element are taken out and put back once per repetition: "[2{a=ci}]"
        // has 8-byte elements and gives offsets 0, 4, 8 and 12. A count of 0 leaves no field, yet
        // the element's alignment still counts in an enclosing struct.
        std::vector<Field> element(fields.begin() + std::ptrdiff_t(mark), fields.end());
        fields.resize(mark);
        for (std::size_t i = 0; i < count; ++i)
            for (const Field& f : element)
                fields.push_back(Field{f.code, base + i * elementSize + f.offset});
        *size = elementSize * count;
        return true;
    }
};

bool TypeLayout::compute(QByteArrayView type, QString* why)
{
    fields_.clear();
    size_ = 0;
    Parser parser{type, 0, fields_, {}};
    std::size_t align = 1;
    bool ok = parser.parse(0, &size_, &align, 0);
    // One value is one type, so "ii" is refused here.
    if (ok && parser.pos != type.size())
        ok = parser.fail("more than one type");
    // Reached by "[0i]" and "{a=}", which parse but hold nothing.
    if (ok && size_ == 0)
        ok = parser.fail("no fields");
    if (!ok) {
        fields_.clear();
        size_ = 0;
        if (why)
            *why = parser.error;
    }
    return ok;
}
