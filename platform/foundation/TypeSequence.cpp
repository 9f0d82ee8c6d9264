/*
 * Compiles type strings to a compact list of nodes and walks the scalar leaves they stand for. The
 * Parser descends through structs and arrays, joins neighbouring equal scalars into runs and
 * writes a repeat node in front of an array body that is not a single run. A Cursor then steps
 * through that list with a small stack of frames, one per open repeat, without ever expanding it.
 * The Cursor points into the sequence, which must outlive it and stay unchanged while it is
 * walked.
 */
#include "platform/foundation/TypeSequence.h"
#include <algorithm>

namespace {

QString tr(const char* text) { return QString::fromLatin1(text); }

} // namespace

struct TypeSequence::Parser {
    QByteArrayView text;
    qsizetype pos = 0;
    QString error;

    // Keeps the first cause only and always answers false, so callers can return its result
    // directly.
    bool fail(const char* why)
    {
        if (error.isEmpty())
            error = QStringLiteral("bad type string \"%1\": %2").arg(QString::fromLatin1(text.first(std::min<qsizetype>(64, text.size()))), tr(why));
        return false;
    }
    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return atEnd() ? 0 : text[pos]; }

    // Appends the nodes of one type to out; *leaves receives how many leaves it stands for.
    // *mergeable is the index of a trailing leaf node that a following scalar of the same code may
    // join, or -1.
    bool parseType(std::vector<Node>& out, int depth, std::uint64_t* leaves, int* mergeable)
    {
        if (depth > MaxNesting)
            return fail("nested too deep");
        char c = peek();
        if (c == '[')
            return parseArray(out, depth, leaves, mergeable);
        if (c == '{')
            return parseStruct(out, depth, leaves, mergeable);
        if (!isScalarCode(c))
            return fail(atEnd() ? "ends early" : "unknown type character");
        ++pos;
        *leaves = 1;
        // Joins a run instead of adding a node: "ffff" becomes one node with count 4. Struct
        // borders do not matter, since parseStruct hands the same mergeable on to its fields.
        if (*mergeable >= 0 && out[std::size_t(*mergeable)].code == c) {
            ++out[std::size_t(*mergeable)].count;
            return true;
        }
        out.push_back(Node{c, false, 1, 0});
        *mergeable = int(out.size()) - 1;
        return true;
    }

    bool parseStruct(std::vector<Node>& out, int depth, std::uint64_t* leaves, int* mergeable)
    {
        ++pos; // '{'
        while (!atEnd() && peek() != '=' && peek() != '}' && peek() != '{' && peek() != '[')
            ++pos;
        if (peek() == '}') { // a struct named without its fields holds nothing
            ++pos;
            *leaves = 0;
            return true;
        }
        if (peek() != '=')
            return fail("struct without '='");
        ++pos;
        // The sum cannot overflow: each field holds at most MaxLeaves (2^40) and the text at most
        // MaxLength characters.
        std::uint64_t total = 0;
        while (peek() != '}') {
            std::uint64_t fieldLeaves = 0;
            if (!parseType(out, depth + 1, &fieldLeaves, mergeable))
                return false;
            total += fieldLeaves;
        }
        ++pos; // '}'
        *leaves = total;
        return total <= MaxLeaves || fail("too many values");
    }

    bool parseCount(std::uint64_t* count)
    {
        std::uint64_t n = 0;
        qsizetype start = pos;
        while (peek() >= '0' && peek() <= '9') {
            n = n * 10 + std::uint64_t(peek() - '0');
            // Checked at each digit, before n could overflow.
            if (n > MaxLeaves)
                return fail("array too long");
            ++pos;
        }
        *count = n;
        return pos > start || fail("array without a count");
    }

    bool parseArray(std::vector<Node>& out, int depth, std::uint64_t* leaves, int* mergeable)
    {
        ++pos; // '['
        std::uint64_t count = 0;
        if (!parseCount(&count))
            return false;
        // The body gets its own list and its own mergeable, so its leaves cannot join a run that
        // stands before the array and is not repeated.
        std::vector<Node> body;
        std::uint64_t bodyLeaves = 0;
        int bodyMergeable = -1;
        if (!parseType(body, depth + 1, &bodyLeaves, &bodyMergeable))
            return false;
        if (peek() != ']')
            return fail("array without ']'");
        ++pos;
        *leaves = count * bodyLeaves;
        // The product above may have wrapped; dividing finds that out before the product is used.
        if (bodyLeaves != 0 && count > MaxLeaves / bodyLeaves)
            return fail("too many values");
        // An array without leaves adds no node, so each node has a count of at least 1, which
        // Cursor::settle relies on.
        if (*leaves == 0)
            return true;
        // A body of one run needs no repeat node, only a larger count: "[3[4i]]" becomes a single
        // run of 12.
        if (body.size() == 1 && !body[0].isByteArray) {
            Node run = body[0];
            run.count *= count;
            // Only an array directly of single bytes is a block: "[6c]" is one, while "[3{a=cc}]"
            // has a body run of 2 and becomes a plain run of 6. A block is closed to merging, as a
            // following c is a value of its own.
            run.isByteArray = (run.code == 'c' || run.code == 'C') && body[0].count == 1;
            out.push_back(run);
            *mergeable = run.isByteArray ? -1 : int(out.size()) - 1;
            return true;
        }
        if (body.size() > std::size_t(MaxLength))
            return fail("array body too large");
        // The repeat node comes first and its body right after it, bodyLength nodes long, nested
        // repeats included.
        out.push_back(Node{0, false, count, std::uint32_t(body.size())});
        out.insert(out.end(), body.begin(), body.end());
        *mergeable = -1;
        return true;
    }
};

bool TypeSequence::parse(QByteArrayView types, QString* why)
{
    nodes_.clear();
    leafCount_ = 0;
    Parser parser{types, 0, {}};
    if (types.size() > MaxLength) {
        parser.fail("too long");
    } else {
        int mergeable = -1;
        while (!parser.atEnd()) {
            std::uint64_t leaves = 0;
            if (!parser.parseType(nodes_, 0, &leaves, &mergeable))
                break;
            leafCount_ += leaves;
            if (leafCount_ > MaxLeaves) {
                parser.fail("too many values");
                break;
            }
        }
    }
    // Each failure goes through fail(), so an empty error means success. An empty type string
    // succeeds with no leaves.
    if (parser.error.isEmpty())
        return true;
    nodes_.clear();
    leafCount_ = 0;
    if (why)
        *why = parser.error;
    return false;
}

// "[1c]" also has one leaf but answers 0, because it is a byte array.
char TypeSequence::singleCode() const
{
    if (leafCount_ == 1 && nodes_.size() == 1 && !nodes_[0].isByteArray)
        return nodes_[0].code;
    return 0;
}

// Meaningful for integer codes only; any other character falls to the default of 64.
int TypeSequence::integerBits(char code)
{
    switch (code) {
    case 'c': case 'C': case 'B': return 8;
    case 's': case 'S': return 16;
    case 'i': case 'I': case 'l': case 'L': return 32;
    default: return 64;
    }
}

bool TypeSequence::isCompatible(char written, char wanted)
{
    if (written == wanted)
        return true;
    // Raw bytes (c C B) and tagged integers are read alike only among themselves.
    bool writtenByte = isByteCode(written), wantedByte = isByteCode(wanted);
    if (isIntegerCode(written) && isIntegerCode(wanted))
        return writtenByte == wantedByte;
    if (isRealCode(written) && isRealCode(wanted))
        return true;
    return isStringCode(written) && isStringCode(wanted);
}

void TypeSequence::Cursor::reset(const TypeSequence* sequence)
{
    sequence_ = sequence;
    depth_ = 0;
    const std::vector<Node>& nodes = sequence->nodes_;
    if (nodes.size() == 1 && nodes[0].code != 0) { // the common group of one run
        // take() ends in settle(), which reads this frame even on the short path.
        frames_[0] = Frame{0, 1, 1};
        node_ = 0;
        left_ = nodes[0].count;
        return;
    }
    frames_[0] = Frame{0, int(nodes.size()), 1};
    settle(0);
}

// n must not exceed leftInNode(), or the unsigned left_ would wrap.
void TypeSequence::Cursor::take(std::uint64_t n)
{
    left_ -= n;
    if (left_ == 0)
        settle(node_ + 1);
}

// Finds the next leaf node from index on, entering and leaving repeats. "[2{a=if}]" compiles to a
// repeat of 2 with body length 2, then i, then f: the frame covers nodes 1 to 2, the first pass
// over its end goes back to node 1, and the second closes it, so the walk gives i f i f.
void TypeSequence::Cursor::settle(int index)
{
    const std::vector<Node>& nodes = sequence_->nodes_;
    for (;;) {
        Frame& frame = frames_[depth_];
        if (index >= frame.end) {
            if (frame.remaining > 1) {
                --frame.remaining;
                index = frame.begin;
                continue;
            }
            if (depth_ == 0) {
                node_ = -1;
                left_ = 0;
                return;
            }
            // Read before depth_ drops: the end of the body is where the enclosing frame
            // continues.
            index = frame.end;
            --depth_;
            continue;
        }
        const Node& node = nodes[std::size_t(index)];
        if (node.code == 0) {
            // Cannot run past frames_: the parser allows MaxNesting levels, and the outermost
            // frame takes one more.
            ++depth_;
            frames_[depth_] = Frame{index + 1, index + 1 + int(node.bodyLength), node.count};
            index = index + 1;
            continue;
        }
        node_ = index;
        left_ = node.count;
        return;
    }
}
