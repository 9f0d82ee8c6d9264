/*
 * Pins the archive format from both ends: stored fixtures must decode to known values and encode
 * back to the same bytes, and graphs built here must survive a round trip. Archiver and Unarchiver
 * are driven directly where the stream itself matters, and through encode() and decode() where the
 * object graph does. ArchiveSample and ArchiveNode supply mixed fields and links back to a parent.
 * Reads have to follow the order of the writes, since values lie in sequence without field names.
 * Checks at fixed offsets count on a 16 byte header, followed by the first type string.
 */
#include "ArchiveTestSupport.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/List.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/MutableData.h"
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/MutableString.h"
#include "platform/foundation/Value.h"
#include <QTemporaryDir>
#include <functional>

using namespace archivetest;

namespace {

// A class of the kind the program archives: a float group, C strings (the second use of a string is a
// reference), an atom, bytes of flags, a nil and a child object.
class ArchiveSample : public Object {
    QUILLO_CLASS(ArchiveSample)
public:
    NSRect frame;
    QByteArray name, atom;
    signed char flag = 0;
    unsigned width = 0;
    Ref<Object> child;

    void encodeWithCoder(Archiver& coder) const override
    {
        coder.encodeValues("ffff", frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        coder.encodeValues("**", name, name);
        coder.encodeValues("%", atom);
        coder.encodeValues("cI", flag, width);
        // The cast gives the bare null the type of an object pointer. A nil still takes a place in
        // the stream, so the reader has to consume it.
        coder.encodeObject(static_cast<const Object*>(nullptr));
        coder.encodeObject(child);
    }
    void initWithCoder(Unarchiver& coder) override
    {
        QByteArray again;
        coder.decodeValues("ffff", &frame.origin.x, &frame.origin.y, &frame.size.width, &frame.size.height);
        coder.decodeValues("**", &name, &again);
        EXPECT_EQ(again, name);
        coder.decodeValues("%", &atom);
        coder.decodeValues("cI", &flag, &width);
        // Takes the nil written ahead of child. Without this read, child would receive the nil and
        // the real child would be left over in the stream.
        EXPECT_FALSE(coder.decodeObject());
        child = coder.decodeObject();
    }
    bool isEqual(const Object* other) const override
    {
        auto o = dynamic_cast<const ArchiveSample*>(other);
        // Comparing the pointers first lets two null children match; isEqual is then called just
        // when this side has a child to call it on.
        return o && o->frame == frame && o->name == name && o->atom == atom && o->flag == flag && o->width == width
            && (o->child == child || (child && child->isEqual(o->child.get())));
    }
};

// A tree node whose children name it as their parent: a back link to an object still being decoded.
class ArchiveNode : public Object {
    QUILLO_CLASS(ArchiveNode)
public:
    Ref<MutableArray> children = makeRef<MutableArray>();
    // Not owned. The parent already holds its children through the array, so an owning link
    // upwards would close a cycle that reference counting cannot free.
    ArchiveNode* parent = nullptr;

    void encodeWithCoder(Archiver& coder) const override
    {
        coder.encodeObject(children);
        coder.encodeObject(parent);
    }
    void initWithCoder(Unarchiver& coder) override
    {
        children = coder.decodeObjectOfClass<MutableArray>();
        // The returned reference ends with this statement and a plain pointer stays behind, so
        // something else must keep the parent alive. In the cycle test that is the decoded root
        // held by the caller.
        parent = static_cast<ArchiveNode*>(coder.decodeObjectOfClass<ArchiveNode>().get());
    }
};

// The numbers are the class versions that go into an archive; RecordsClassVersions reads the 3
// back. The back link setting is made by the initializer of a constant, so it is in force before
// the tests run, and the comma expression merely supplies the constant's value.
QUILLO_DEFINE_CLASS(ArchiveSample, Object)
QUILLO_ARCHIVABLE(ArchiveSample, 3)
QUILLO_DEFINE_CLASS(ArchiveNode, Object)
QUILLO_ARCHIVABLE(ArchiveNode, 0)
const bool nodeHoldsBackLinks = (ArchiveNode::staticClass().setHoldsBackLinks(true), true);

// The value is a function rather than an object, so it is built when the test calls it and not
// while static data is being initialized.
struct FixtureCase {
    const char* file;
    std::function<Ref<Object>()> value;
};

const FixtureCase fixtureCases[] = {
    {"NSString", [] { return str("Hello, world"); }},
    {"NSMutableString", [] { return Ref<Object>(makeRef<MutableString>("Hello, world")); }},
    {"NSData", [] { return Ref<Object>(makeRef<Data>(QByteArray::fromHex("deadbeef007f"))); }},
    {"NSMutableData", [] { return Ref<Object>(makeRef<MutableData>(QByteArray::fromHex("deadbeef"))); }},
    {"NumberBool", [] { return Ref<Object>(Number::numberWithBool(true)); }},
    {"NumberInt", [] { return Ref<Object>(Number::numberWithInt(42)); }},
    {"NumberFloat", [] { return Ref<Object>(Number::numberWithFloat(3.5f)); }},
    {"NumberDouble", [] { return Ref<Object>(Number::numberWithDouble(100.5)); }},
    {"NumberInt64", [] { return Ref<Object>(Number::numberWithLongLong(-9000000000LL)); }},
    {"NSArray", [] { return array({str("a"), q(1), str("b")}); }},
    {"NSMutableArray", [] { return array<MutableArray>({str("x"), q(2)}); }},
    {"NSArrayEmpty", [] { return array({}); }},
    {"NSArrayNested", [] { return array({str("top"), array({q(1), q(2)})}); }},
    // Entries in the order the platform's writer put them.
    {"NSDictionary", [] { return dict({{"k2", str("v")}, {"k1", q(1)}}); }},
    {"NSMutableDictionary", [] { return dict<MutableDictionary>({{"key", q(9)}}); }},
    {"NSDictionaryNested", [] {
         return dict({{"arr", array({q(1), q(2)})},
                      {"data", Ref<Object>(makeRef<Data>(QByteArray::fromHex("0102")))},
                      {"num", q(7)}});
     }},
};

TEST(ArchiveFixtures, DecodeToTheirValuesAndEncodeToTheSameBytes)
{
    for (const FixtureCase& c : fixtureCases) {
        SCOPED_TRACE(c.file);
        QByteArray bytes = fixture(c.file);
        Ref<Object> expected = c.value();
        Ref<Object> decoded = decode(bytes);
        ASSERT_TRUE(decoded);
        // Compared apart from isEqual, so that a mutable class coming back as its immutable
        // counterpart is noticed whatever isEqual makes of the two.
        EXPECT_EQ(decoded->className(), expected->className());
        EXPECT_TRUE(decoded->isEqual(expected.get())) << qPrintable(decoded->description());
        // Encoding expected shows that a value built by the program yields the stored bytes;
        // encoding decoded shows that reading lost nothing the writer needs. Hex keeps a mismatch
        // readable.
        EXPECT_EQ(encode(expected).toHex(), bytes.toHex());
        EXPECT_EQ(encode(decoded).toHex(), bytes.toHex());
    }
}

TEST(ArchiveFixtures, NumbersKeepTheirTypes)
{
    // Numbers compare equal by value across types, so isEqual would accept 42 read back as a
    // double. The type code has to be looked at by itself. A boolean is stored here as 'c', a
    // one-byte integer.
    struct {
        const char* file;
        char type;
    } cases[] = {{"NumberBool", 'c'}, {"NumberInt", 'i'}, {"NumberFloat", 'f'}, {"NumberDouble", 'd'}, {"NumberInt64", 'q'}};
    for (const auto& c : cases) {
        Ref<Number> number = refCast<Number>(decode(fixture(c.file)));
        ASSERT_TRUE(number) << c.file;
        EXPECT_EQ(number->type(), c.type) << c.file;
    }
    EXPECT_EQ(refCast<Number>(decode(fixture("NumberInt64")))->longLongValue(), -9000000000LL);
    EXPECT_EQ(refCast<Number>(decode(fixture("NumberFloat")))->floatValue(), 3.5f);
}

// The program's own kind of graph: a string used twice, a number used twice, a nil, nested arrays,
// a dictionary, a list, a value, and a class with a float group.
Ref<Object> sampleGraph()
{
    // The same object becomes elements 0 and 1, the child of the sample and a member of the list,
    // so one graph tests references from arrays, from a class of its own and from a list.
    Ref<Object> shared = str("shared");
    Ref<Object> twice = Number::numberWithDouble(2.5);
    auto sample = makeRef<ArchiveSample>();
    // Mixes fractions with whole numbers, because the two are stored differently: 1.5 and -0.25 as
    // floats, 2 and 0 as integers.
    sample->frame = NSMakeRect(1.5f, 2, 0, -0.25f);
    sample->name = "sample name";
    sample->atom = "atom";
    sample->flag = -3;
    // Above the signed maximum of 2147483647. Read back as a signed int it would become 4000000000
    // - 4294967296 = -294967296, so the test notices a lost sign rule.
    sample->width = 4000000000u;
    sample->child = shared;
    Ref<Object> point = makeRef<Value>("{_NSPoint=ff}", std::vector<ArchiveValue>{ArchiveValue::from(3.0f), ArchiveValue::from(0.5f)});
    // The 300 data bytes are more than a single length byte could count, and 1000 is likewise too
    // large for the one-byte form of an integer.
    return array({shared, shared, twice, Ref<Object>(sample),
                  dict({{"nested", array({array({twice, Ref<Object>(makeRef<Data>(QByteArray(300, 'x')))})})},
                        {"list", Ref<Object>(makeRef<List>(QList<Ref<Object>>{shared, q(1000)}))},
                        {"point", point}})});
}

TEST(ArchiveGraph, ReadsBackToTheSameGraphAndWritesTheSameBytes)
{
    Ref<Object> graph = sampleGraph();
    QByteArray bytes = encode(graph);
    Ref<Array> decoded = refCast<Array>(decode(bytes));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->isEqual(graph.get()));
    EXPECT_EQ(encode(decoded), bytes);

    // An object written twice is stored once and read back as one object.
    EXPECT_EQ(decoded->objectAtIndex(0).get(), decoded->objectAtIndex(1).get());
    // The text itself is counted, so a second copy written anywhere in the stream would show, even
    // if it decoded to an equal string. "sample name" is passed twice by the sample's
    // encodeWithCoder and must also appear once.
    EXPECT_EQ(bytes.count("shared"), 1);
    EXPECT_EQ(bytes.count("sample name"), 1);
    auto sample = refCast<ArchiveSample>(decoded->objectAtIndex(3));
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->child.get(), decoded->objectAtIndex(0).get());
    EXPECT_EQ(sample->width, 4000000000u);
    EXPECT_EQ(sample->flag, -3);
}

// Enough objects that the reader's and writer's tables grow many times over; every third element is
// an object written before (near and far back), which must come back as that same object.
TEST(ArchiveGraph, ALargeGraphKeepsItsSharedObjects)
{
    constexpr int Count = 30000;
    QList<Ref<Object>> elements;
    // Odd indexes take the element just before, even ones the element at a quarter of the index: 5
    // repeats element 4, and 8 repeats element 2, which is itself element 0 (2 / 4). The source
    // index is below i in both cases, so it is already filled.
    for (int i = 0; i < Count; ++i) {
        if (i % 3 == 2)
            elements.append(elements[i % 2 ? i - 1 : i / 4]);
        else
            elements.append(i % 3 ? q(i) : str(QString::number(i)));
    }
    Ref<Object> graph = makeRef<Array>(elements);
    QByteArray bytes = encode(graph);
    Ref<Array> decoded = refCast<Array>(decode(bytes));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->count(), Count);
    EXPECT_TRUE(decoded->isEqual(graph.get()));
    // Applies the same index rule as the building loop, so the two must change together. Pointers
    // are compared because isEqual would accept equal copies, and the assert stops at the first
    // mismatch instead of reporting thousands.
    for (int i = 2; i < Count; i += 3)
        ASSERT_EQ(decoded->objectAtIndex(i).get(), decoded->objectAtIndex(i % 2 ? i - 1 : i / 4).get()) << i;
    EXPECT_EQ(encode(decoded), bytes);
}

TEST(ArchiveGraph, RecordsClassVersions)
{
    Unarchiver unarchiver(encode(sampleGraph()));
    // The versions asked for below come from the stream, so the graph has to be read first.
    // NSObject is listed as a superclass with version 0, while NSColor does not occur in the graph
    // and gives -1.
    unarchiver.decodeObject();
    EXPECT_EQ(unarchiver.versionForClassName("ArchiveSample"), 3);
    EXPECT_EQ(unarchiver.versionForClassName("NSString"), 1);
    EXPECT_EQ(unarchiver.versionForClassName("List"), 1);
    EXPECT_EQ(unarchiver.versionForClassName("NSObject"), 0);
    EXPECT_EQ(unarchiver.versionForClassName("NSColor"), -1);
}

TEST(ArchiveGraph, BothByteOrdersReadAlike)
{
    Ref<Object> graph = sampleGraph();
    Archiver big(Archiver::ByteOrder::BigEndian);
    big.encodeRootObject(graph);
    QByteArray bytes = big.archiverData();
    // Bytes 2 to 12 hold the signature, which differs between the byte orders but has 11
    // characters in both. The integer after it is 1000: the mark 81, then 03e8 with the high byte
    // first, where a little-endian stream has e803.
    EXPECT_EQ(bytes.mid(2, 11), "typedstream");
    EXPECT_EQ(bytes.mid(13, 3).toHex(), "8103e8");
    EXPECT_TRUE(decode(bytes)->isEqual(graph.get()));

    // The double fixture as a big-endian writer would have made it, by hand.
    QByteArray le = fixture("NumberDouble");
    QByteArray be = le;
    be.replace(2, 11, "typedstream");
    be.replace(13, 3, QByteArray::fromHex("8103e8"));
    // The eight bytes ahead of the final byte are the double. 100.5 is 4059200000000000 with the
    // high byte first. The replacements keep all lengths and the last byte unchanged.
    be.replace(be.size() - 9, 8, QByteArray::fromHex("4059200000000000"));
    Ref<Number> number = refCast<Number>(decode(be));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->doubleValue(), 100.5);
}

// A bare NSObject (its class writes nothing of its own) reads as one.
TEST(ArchiveGraph, ABareObjectDecodes)
{
    // The string after the bare object shows that the reader stopped at the right place; had it
    // read too much or too little, "after" would not come back.
    Ref<Array> decoded = refCast<Array>(decode(encode(array({makeRef<Object>(), str("after")}))));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->objects().size(), 2);
    EXPECT_TRUE(decoded->objects()[0]->isMemberOfClass(&Object::staticClass()));
    EXPECT_TRUE(decoded->objects()[1]->isEqual(str("after").get()));
}

// Newer writers store booleans as numbers of the one-byte type B.
TEST(ArchiveGraph, ABooleanNumberOfTypeBRoundTrips)
{
    QByteArray bytes = encode(makeRef<Number>('B', ArchiveValue::from(true)));
    Ref<Number> decoded = refCast<Number>(decode(bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->type(), 'B');
    EXPECT_TRUE(decoded->boolValue());
    EXPECT_EQ(encode(decoded), bytes);
}

TEST(ArchiveGraph, CyclesThroughBackLinksDecode)
{
    // The children are reached while the root is still being written, and again while it is still
    // being read. Each one's parent must then resolve to the unfinished root, not to a second copy
    // or a nil. The root's own parent is null and has to stay so.
    auto root = makeRef<ArchiveNode>();
    for (int i = 0; i < 2; ++i) {
        auto child = makeRef<ArchiveNode>();
        child->parent = root.get();
        root->children->addObject(child);
    }
    Ref<ArchiveNode> decoded = refCast<ArchiveNode>(decode(encode(root)));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->parent, nullptr);
    ASSERT_EQ(decoded->children->count(), 2);
    for (const Ref<Object>& child : decoded->children->objects())
        EXPECT_EQ(static_cast<ArchiveNode*>(child.get())->parent, decoded.get());
}

// Documents write several top-level groups and roots into one archiver; they share one numbering.
TEST(ArchiveStream, SeveralRootsShareOneNumbering)
{
    Ref<Object> info = dict({{"paper", str("A4")}});
    Ref<Object> pages = array({info, str("page")});
    Archiver archiver;
    archiver.encodeValues("i", 7);
    archiver.encodeRootObject(info);
    archiver.encodeRect(NSMakeRect(0, 0, 612, 792.5f));
    archiver.encodeRootObject(pages);
    QByteArray bytes = archiver.archiverData();
    EXPECT_EQ(bytes.count("A4"), 1);

    Unarchiver unarchiver(bytes);
    int version = 0;
    unarchiver.decodeValues("i", &version);
    EXPECT_EQ(version, 7);
    Ref<Object> first = unarchiver.decodeObjectOfClass<Dictionary>();
    EXPECT_EQ(unarchiver.decodeRect(), NSMakeRect(0, 0, 612, 792.5f));
    Ref<Array> second = unarchiver.decodeObjectOfClass<Array>();
    EXPECT_TRUE(unarchiver.isAtEnd());
    ASSERT_TRUE(first && second);
    // Identity across two separate roots: info was written as the first root, and the second root
    // has to refer back to it. For the same reason "A4" is in the bytes once.
    EXPECT_EQ(second->objectAtIndex(0).get(), first.get());
}

TEST(ArchiveStream, GroupsAreWrittenAsGivenAndReadFlattened)
{
    Archiver archiver;
    archiver.encodeValues("ffff", 1.5f, 2.0f, 0.0f, -0.0f);
    archiver.encodeValues("f", 1.0f);
    archiver.encodeValues("f", 2.0f);
    archiver.encodeRect(NSMakeRect(1, 2, 3, 4.5f));
    archiver.encodeValues("i[3c]", 5, QByteArray("abc"));
    // In the bytes checked next, 84 opens a new string: length 04, then "ffff". 83 opens a float
    // of four bytes, 0000c03f for 1.5. 2.0 and 0.0 shrink to 02 and 00, but -0.0 stays a float,
    // since an integer zero has no sign. 840166 is the new string "f", and 93 refers back to it
    // for the next group.
    QByteArray bytes = archiver.archiverData();
    // One shared "ffff" type string; whole numbers as integers; negative zero keeps its sign.
    EXPECT_EQ(bytes.mid(16, 24).toHex(), "840466666666" "830000c03f" "02" "00" "8300000080" "840166" "01" "93" "02");

    Unarchiver unarchiver(bytes);
    float a, b, c, d, e, f;
    // The reads cut the stream differently from the writes: the group of four is taken as one and
    // three, and the two groups of one as a pair. The order and the types of the values have to
    // match, not the grouping.
    unarchiver.decodeValues("f", &a);
    unarchiver.decodeValues("fff", &b, &c, &d);
    unarchiver.decodeValues("ff", &e, &f);
    EXPECT_EQ(a, 1.5f);
    // An ordinary comparison would miss a lost sign, because -0.0 == 0.0.
    EXPECT_TRUE(std::signbit(d));
    EXPECT_EQ(f, 2.0f);
    float x, y, w, h;
    // Shows that encodeRect writes nothing beyond four floats, so a rectangle can be read as plain
    // values.
    unarchiver.decodeValues("ffff", &x, &y, &w, &h);
    EXPECT_EQ(h, 4.5f);
    int five = 0;
    QByteArray abc;
    unarchiver.decodeValues("i", &five);
    unarchiver.decodeValues("[3c]", &abc);
    EXPECT_EQ(abc, "abc");
    EXPECT_TRUE(unarchiver.isAtEnd());
}

TEST(ArchiveStream, ReadingAnotherTypeThanWrittenRaises)
{
    struct {
        const char* written;
        const char* read;
    } cases[] = {{"i", "f"}, {"f", "@"}, {"@", "i"}, {"*", "#"}, {"[2c]", "i"}};
    // The types are known at run time here, so the value list calls are used. The 1 written as "f"
    // is stored as an integer, yet reading it as an object must raise: the check goes by the
    // recorded type.
    for (const auto& c : cases) {
        Archiver archiver;
        std::vector<ArchiveValue> values;
        if (c.written[0] == '[')
            values.push_back(ArchiveValue::from(QByteArray("ab")));
        else if (c.written[0] == '@')
            values.push_back(ArchiveValue::from(str("s")));
        else if (c.written[0] == '*')
            values.push_back(ArchiveValue::from("s"));
        else
            values.push_back(ArchiveValue::from(1));
        archiver.encodeValueList(c.written, values);
        Unarchiver unarchiver(archiver.archiverData());
        EXPECT_THROW(unarchiver.decodeValueList(c.read), Exception) << c.written << " read as " << c.read;
    }
}

TEST(ArchiveStream, IntegersTakeTheShortestForm)
{
    // One byte holds -110 to 127; the patterns 80 to 91 are kept for marks, so -111 needs the long
    // form 8191ff. 81 announces two bytes, 82 four and 87 eight. 32768 exceeds the signed two-byte
    // maximum of 32767 and so takes four. Unsigned values are stored by their signed bits:
    // 4294967295 has the bits of -1 and shrinks to ff.
    struct {
        char type;
        qint64 value;
        const char* hex;
    } cases[] = {
        {'i', 0, "00"},           {'i', -110, "92"},          {'i', -111, "8191ff"},
        {'i', 127, "7f"},         {'i', 128, "818000"},       {'s', -32768, "810080"},
        {'i', 32768, "8200800000"}, {'q', -9000000000LL, "8700e68ee7fdffffff"},
        {'I', 4294967295LL, "ff"}, {'S', 65535, "ff"},        {'C', 200, "c8"},
        {'c', -1, "ff"},          {'B', 200, "c8"},
    };
    for (const auto& c : cases) {
        char types[2] = {c.type, 0};
        Archiver archiver;
        archiver.encodeValues(types, c.value);
        QByteArray bytes = archiver.archiverData();
        // The value starts at 19: 16 bytes of header, then three for the type string, which are
        // the mark, the length 1 and the character.
        EXPECT_EQ(bytes.mid(19).toHex(), QByteArray(c.hex)) << c.type << " " << c.value;
        Unarchiver unarchiver(bytes);
        // The target is wider than the stored types, so the reader must extend by the type's sign:
        // ff comes back as 4294967295 for 'I' but as -1 for 'c'.
        qint64 back = 0;
        unarchiver.decodeValues(types, &back);
        EXPECT_EQ(back, c.value) << c.type;
    }
}

// A single value of a one-character type takes a short way through the archiver; it must write the
// bytes the general way writes, raise where that raises, and number shared strings alike.
template <class T>
QByteArray writtenTwice(const char* type, const T& value, bool general)
{
    Archiver archiver;
    try {
        // The second round matters because strings already written become references; a way that
        // failed to enter a string in the shared table would differ there.
        for (int i = 0; i < 2; ++i) {
            if (general)
                archiver.encodeValueList(type, {ArchiveValue::from(value)});
            else
                archiver.encodeValues(type, value);
        }
    } catch (const Exception& e) {
        // A raised exception becomes ordinary text, so both ways can be compared even when they
        // refuse the value. It cannot be mistaken for output, since "raised" is not hex.
        return "raised " + e.name().toUtf8();
    }
    return archiver.archiverData().toHex();
}

template <class T>
void expectSingleValueLikeAGroup(const char* type, const T& value)
{
    // The general way sets the expectation, including for pairs that do not fit together, such as
    // a number under "@". What matters is that both ways do the same.
    QByteArray general = writtenTwice(type, value, true);
    EXPECT_EQ(writtenTwice(type, value, false), general) << type << " " << general.constData();
}

TEST(ArchiveStream, ASingleValueIsWrittenAsTheGeneralWayWritesIt)
{
    // An unscoped enum is passed as an argument type of its own, and 300 is too large for one
    // byte.
    enum Kind { First, Second = 300 };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const char* type : {"c", "C", "B", "s", "S", "i", "I", "l", "q", "Q", "f", "d", "*", "@", "#"}) {
        SCOPED_TRACE(type);
        expectSingleValueLikeAGroup(type, 300);
        expectSingleValueLikeAGroup(type, -70000);
        expectSingleValueLikeAGroup(type, 4294967295u);
        expectSingleValueLikeAGroup(type, std::numeric_limits<qint64>::min());
        expectSingleValueLikeAGroup(type, std::numeric_limits<quint64>::max());
        expectSingleValueLikeAGroup(type, true);
        expectSingleValueLikeAGroup(type, Second);
        expectSingleValueLikeAGroup(type, short(-5));
    }
    for (const char* type : {"f", "d", "i", "c", "q", "*"}) {
        SCOPED_TRACE(type);
        // 2147483647 is the last whole number that fits 32 signed bits and 2147483648 the first
        // that does not, while -2147483648 still fits. NaN can be in the list because the written
        // bytes are compared, not the values.
        for (double value : {1.5, 2.0, -0.0, 0.0, nan, 2147483647.0, 2147483648.0, -2147483648.0, 1e30, 1e300,
                             -std::numeric_limits<double>::infinity()})
            expectSingleValueLikeAGroup(type, value);
        expectSingleValueLikeAGroup(type, 0.1f);
    }
    for (const char* type : {"*", "+", "%", ":", "i", "@"})
        for (const QByteArray& bytes : {QByteArray("f"), QByteArray("font"), QByteArray(""), QByteArray()})
            expectSingleValueLikeAGroup(type, bytes);
    // Reals in their shortest form: whole numbers within 32 bits as integers, the rest in IEEE form.
    EXPECT_EQ(writtenTwice("d", 2147483647.0, false).mid(32, 16), "840164" "82ffffff7f");
    // Offsets count hex digits, two per byte, so 32 skips the 16 byte header. 2147483648 no longer
    // fits the integer form and is written as 83 and eight bytes, which makes 12 bytes or 24
    // digits with the type string.
    EXPECT_EQ(writtenTwice("d", 2147483648.0, false).mid(32, 24), "840164" "83" "000000000000e041");
}

// An archiver made and finished while another is writing (a value archived into bytes of its own)
// leaves the outer one's stream as it would be alone.
TEST(ArchiveStream, AnArchiverInsideAnotherLeavesItsStreamAlone)
{
    auto graph = [](int n, const char* prefix) {
        QList<Ref<Object>> items;
        for (int i = 0; i < n; ++i)
            items.append(array({str(QStringLiteral("%1 %2").arg(prefix).arg(i)), q(i)}));
        return Ref<Object>(makeRef<Array>(items));
    };
    Ref<Object> first = graph(3000, "first"), second = graph(3000, "second"), inner = graph(8000, "inner");
    auto outer = [&](bool nested) {
        Archiver archiver;
        archiver.encodeRootObject(first);
        // The inner archiver runs between two roots of the outer one, when the outer tables are
        // already filled, and its graph of 8000 items is larger than either of the outer ones.
        // Tables mixed up between the two would change the numbering of the second root.
        if (nested) {
            QByteArray innerBytes = Archiver::archivedDataWithRootObject(inner.get());
            EXPECT_TRUE(Unarchiver::unarchiveObjectWithData(innerBytes)->isEqual(inner.get()));
        }
        archiver.encodeRootObject(second);
        return archiver.archiverData();
    };
    QByteArray alone = outer(false);
    EXPECT_EQ(outer(true), alone);
    // Runs the nested case again, in case the first inner archiver left something behind that
    // affects a later one.
    EXPECT_EQ(outer(true), alone);
}

TEST(ArchiveStream, ArraysOfCTypesRoundTrip)
{
    // The members have to match the type string "{?=ifd}" in order and size, because the archiver
    // walks the raw memory of the array by that string.
    struct Pair {
        qint32 i;
        float f;
        double d;
    };
    Pair pairs[3] = {{1, 1.5f, -2}, {-70000, 0, 0.1}, {3, 2.25f, 1e300}};
    float floats[4] = {0.5f, 1, 2, 3.75f};
    QList<Ref<Object>> objects = {str("a"), str("b")};
    QByteArray bytes(5000, '\xab');

    Archiver archiver;
    archiver.encodeArrayOfObjCType("{?=ifd}", 3, pairs);
    archiver.encodeArrayOfObjCType("f", 4, floats);
    // For "@" the memory is an array of Ref<Object>, which the contiguous storage of the list
    // provides. The reader fills such an array in the same way.
    archiver.encodeArrayOfObjCType("@", 2, objects.constData());
    archiver.encodeArrayOfObjCType("c", int(bytes.size()), bytes.constData());
    archiver.encodeBytes(QByteArray());

    Unarchiver unarchiver(archiver.archiverData());
    Pair pairsBack[3];
    float floatsBack[4];
    Ref<Object> objectsBack[2];
    // Sized beforehand, because decoding writes straight into the caller's memory and is told the
    // count rather than finding it.
    QByteArray bytesBack(5000, 0);
    unarchiver.decodeArrayOfObjCType("{?=ifd}", 3, pairsBack);
    unarchiver.decodeArrayOfObjCType("f", 4, floatsBack);
    unarchiver.decodeArrayOfObjCType("@", 2, objectsBack);
    unarchiver.decodeArrayOfObjCType("c", int(bytesBack.size()), bytesBack.data());
    // Even an empty run of bytes must be read with its own call; the check for the end of the
    // stream relies on that.
    EXPECT_EQ(unarchiver.decodeBytes(0), QByteArray(""));
    EXPECT_TRUE(unarchiver.isAtEnd());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pairsBack[i].i, pairs[i].i);
        EXPECT_EQ(pairsBack[i].f, pairs[i].f);
        EXPECT_EQ(pairsBack[i].d, pairs[i].d);
    }
    EXPECT_EQ(floatsBack[3], 3.75f);
    EXPECT_TRUE(objectsBack[1]->isEqual(objects[1].get()));
    EXPECT_EQ(bytesBack, bytes);
}

// The old List: version 0 wrote capacity and count; version 1 the count and the array only when
// there are elements.
TEST(ArchiveList, ReadsBothVersions)
{
    Ref<Object> a = str("a"), b = str("b");
    auto listArchive = [&](int version, bool withCapacity) {
        // The version belongs to the class object and so is shared by the whole process. It is put
        // back to 1 before the archive is read, so the reader must go by the version in the
        // stream, and other tests see the usual value.
        List::staticClass().setVersion(version);
        Archiver archiver;
        archiver.encodeObject(makeRef<List>(QList<Ref<Object>>{a, b}));
        List::staticClass().setVersion(1);
        QByteArray bytes = archiver.archiverData();
        // The capacity 8 differs from the count 2, so a reader that took the first number for the
        // count would fail.
        if (withCapacity) // "i" 2 becomes "ii" 8 2
            bytes.replace(QByteArray::fromHex("840169" "02"), QByteArray::fromHex("84026969" "08" "02"));
        return bytes;
    };
    for (bool old : {false, true}) {
        Ref<List> list = refCast<List>(decode(listArchive(old ? 0 : 1, old)));
        ASSERT_TRUE(list) << old;
        ASSERT_EQ(list->count(), 2);
        EXPECT_TRUE(list->objectAt(1)->isEqual(b.get()));
    }
    QByteArray empty = encode(makeRef<List>());
    EXPECT_EQ(refCast<List>(decode(empty))->count(), 0);
    // An empty list must leave out the array altogether, not write one of zero length.
    EXPECT_EQ(empty.count("[0@]"), 0);
}

TEST(ArchiveCollections, DictionaryKeepsInsertionOrderAndFindsKeysByValue)
{
    auto d = makeRef<MutableDictionary>();
    // Keys run backwards against the values: q(0) is under k19, q(16) under k3 and q(19) under k0.
    // Insertion order therefore differs from key order, and a lookup that goes by position gives a
    // wrong value.
    for (int i = 0; i < 20; ++i)
        d->setObject(q(i), QStringLiteral("k%1").arg(19 - i));
    // Setting an existing key replaces the value without adding an entry, so the count stays 20.
    d->setObject(str("again"), QStringLiteral("k10"));
    ASSERT_EQ(d->count(), 20);
    EXPECT_TRUE(refCast<String>(d->entries()[0].first)->string() == "k19");
    EXPECT_TRUE(d->objectForKey(QStringLiteral("k10"))->isEqual(str("again").get()));
    EXPECT_TRUE(d->objectForKey(QStringLiteral("k3"))->isEqual(q(16).get()));
    EXPECT_FALSE(d->objectForKey(QStringLiteral("none")));
    // Removes the first entry through a new but equal string. The entries after it move up by one,
    // and the lookup of k0, the last, shows that they can still be found.
    d->removeObjectForKey(str("k19").get());
    EXPECT_EQ(d->count(), 19);
    EXPECT_TRUE(d->objectForKey(QStringLiteral("k0"))->isEqual(q(19).get()));

    Ref<Object> back = decode(encode(d));
    EXPECT_TRUE(back->isEqual(d.get()));
    EXPECT_EQ(encode(back), encode(d));

}

// An archive naming a key more than once reads as one entry in the place of the first, with the
// value of the last, as inserting the entries one by one would give.
TEST(ArchiveCollections, RepeatedKeysInAnArchiveCollapse)
{
    // The fixture holds k2 with "v" and then k1 with 1. Renaming k1 leaves k2 twice, and the later
    // value 1 wins.
    Ref<Dictionary> twice = refCast<Dictionary>(decode(fixture("NSDictionary").replace("k1", "k2")));
    ASSERT_TRUE(twice);
    ASSERT_EQ(twice->count(), 1);
    EXPECT_TRUE(twice->objectForKey(QStringLiteral("k2"))->isEqual(q(1).get()));

    for (int size : {6, 40}) {
        auto d = makeRef<MutableDictionary>();
        // Two-digit keys let the replacements below hit one key each; without the zero, "k3" would
        // also match k30 to k39. With k03 and k05 renamed, the order is k00, k01, k02, k04 and so
        // on: two entries fewer, and k01 holds 5, the last value given to it.
        for (int i = 0; i < size; ++i)
            d->setObject(q(i), QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')));
        QByteArray bytes = encode(d).replace("k03", "k01").replace("k05", "k01");
        Ref<Dictionary> back = refCast<Dictionary>(decode(bytes));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->count(), size - 2) << size;
        EXPECT_TRUE(refCast<String>(back->entries()[1].first)->string() == "k01");
        EXPECT_TRUE(back->entries()[1].second->isEqual(q(5).get())) << size;
        EXPECT_TRUE(refCast<String>(back->entries()[3].first)->string() == "k04");
    }
}

// Strings are written as their UTF-8 bytes, whatever their characters and length, and read back
// alike; a mutable string used as a key hashes by the text it holds now.
TEST(ArchiveCollections, StringsRoundTripAsUtf8)
{
    // The last text has 300 characters but 302 bytes, since U+20AC takes three in UTF-8. A length
    // counted in characters would cut it short.
    const QString texts[] = {QString(), QStringLiteral("plain"), QString::fromUtf8("caf\xc3\xa9"),
                             QString::fromUtf8("\xf0\x9f\x8e\xa8 brush"), QString(300, QLatin1Char('a')),
                             QString(299, QLatin1Char('a')) + QChar(0x20AC)};
    for (const QString& text : texts) {
        QByteArray bytes = encode(str(text));
        EXPECT_TRUE(bytes.contains(text.toUtf8())) << text.toStdString();
        Ref<String> back = refCast<String>(decode(bytes));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->string(), text);
    }

    auto key = makeRef<MutableString>(QStringLiteral("before"));
    // Asking for the hash before the text changes means that a hash remembered from "before" would
    // show up as a wrong value below.
    const std::size_t before = key->hash();
    key->setString(QStringLiteral("after"));
    EXPECT_EQ(key->hash(), makeRef<String>(QStringLiteral("after"))->hash());
    EXPECT_NE(key->hash(), before);
    key->appendString(QStringLiteral("wards"));
    EXPECT_EQ(key->hash(), makeRef<String>(QStringLiteral("afterwards"))->hash());
}

TEST(ArchiveCollections, NumbersCompareByValueAcrossTypes)
{
    EXPECT_TRUE(Number::numberWithInt(1)->isEqual(Number::numberWithDouble(1.0).get()));
    EXPECT_TRUE(Number::numberWithBool(true)->isEqual(Number::numberWithLongLong(1).get()));
    // ~0ull and -1 have the same 64 bits, so comparing them as raw integers would wrongly call
    // them equal. Likewise 0.1f widened to double is about 0.1000000015, which is not 0.1.
    EXPECT_FALSE(Number::numberWithUnsignedLongLong(~0ull)->isEqual(Number::numberWithLongLong(-1).get()));
    EXPECT_FALSE(Number::numberWithFloat(0.1f)->isEqual(Number::numberWithDouble(0.1).get()));
    EXPECT_FALSE(str("1")->isEqual(Number::numberWithInt(1).get()));
}

TEST(ArchiveFiles, WriteAndReadAFile)
{
    QTemporaryDir dir;
    QString path = dir.filePath("graph.archive");
    ASSERT_TRUE(Archiver::archiveRootObjectToFile(sampleGraph().get(), path));
    Ref<Object> back = Unarchiver::unarchiveObjectWithFile(path);
    ASSERT_TRUE(back);
    // sampleGraph() builds new objects on each call, so the file's content is compared by value
    // with a graph that shares nothing with the one written.
    EXPECT_TRUE(back->isEqual(sampleGraph().get()));
    EXPECT_FALSE(Unarchiver::unarchiveObjectWithFile(dir.filePath("missing")));
    EXPECT_FALSE(Archiver::archiveRootObjectToFile(back.get(), dir.filePath("no/such/folder/file")));
}

} // namespace
