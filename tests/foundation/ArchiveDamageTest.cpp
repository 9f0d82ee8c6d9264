/*
 * Damages archives in chosen and in exhaustive ways and checks how the reader answers. Named cases
 * patch a fixture's bytes or encode a graph the reader must refuse, and look for the reason in the
 * exception; two sweeps then cut and flip bits across the fixtures and a graph built here. Other
 * tests cover wrong requests from a caller, colliding keys and the release of a long chain of
 * objects. Intact archives are decoded too, so that a refusal can be put down to the damage.
 */
#include "ArchiveTestSupport.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/List.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/Value.h"
#include <functional>

using namespace archivetest;

namespace {

// Registered, but not marked archivable: no archive may make one.
class ArchiveSecret : public Object {
    QUILLO_CLASS(ArchiveSecret)
};
QUILLO_DEFINE_CLASS(ArchiveSecret, Object)

// Holds one object, as most archived classes do; it keeps no back links. `self` writes a reference to
// the holder itself in place of the object held.
class ArchiveHolder : public Object {
    QUILLO_CLASS(ArchiveHolder)
public:
    Ref<Object> held;
    bool self = false;

    void encodeWithCoder(Archiver& coder) const override { coder.encodeObject(self ? this : held.get()); }
    void initWithCoder(Unarchiver& coder) override { held = coder.decodeObject(); }
};
QUILLO_DEFINE_CLASS(ArchiveHolder, Object)
QUILLO_ARCHIVABLE(ArchiveHolder, 0)

QByteArray holderOfItself()
{
    // The loop exists only in the bytes. In memory held stays null, so the holder does not own
    // itself and is released as usual.
    auto holder = makeRef<ArchiveHolder>();
    holder->self = true;
    return encode(array({holder}));
}

// An array of `links` arrays at nesting depth 2, each holding the one before by reference: a graph
// links + 1 deep that nests only two levels.
QByteArray chainOfReferences(int links)
{
    // For 3 links the chain is a = [], b = [a], c = [b], and the outer array lists a, b, c. Each
    // is written in full when the outer array reaches it, so the inner mention can be a back
    // reference and nesting does not grow.
    QList<Ref<Object>> chain{array({})};
    while (chain.size() < links)
        chain.append(array({chain.back()}));
    return encode(makeRef<Array>(chain));
}

const char* const fixtureNames[] = {
    "NSString", "NSMutableString", "NSData", "NSMutableData", "NumberBool", "NumberInt", "NumberFloat",
    "NumberDouble", "NumberInt64", "NSArray", "NSMutableArray", "NSArrayEmpty", "NSArrayNested",
    "NSDictionary", "NSMutableDictionary", "NSDictionaryNested",
};

QByteArray ownGraph()
{
    // The string appears three times, directly, inside the list and at the end, so the archive
    // contains references that the sweeps can damage.
    Ref<Object> shared = str("shared");
    Ref<Object> point = makeRef<Value>("{_NSPoint=ff}", std::vector<ArchiveValue>{ArchiveValue::from(1.5f), ArchiveValue::from(-2.0f)});
    return encode(array({shared, dict({{"list", Ref<Object>(makeRef<List>(QList<Ref<Object>>{shared, q(300)}))},
                                       {"point", point}}),
                         Ref<Object>(makeRef<Data>(QByteArray::fromHex("00ff80"))), shared}));
}

Ref<Object> nestedArrays(int depth)
{
    // Depth 1 is the empty array and depth 3 is [[[]]]. Nothing is shared, so graph depth and
    // nesting depth are the same here, unlike in chainOfReferences.
    Ref<Object> inner = array({});
    for (int i = 1; i < depth; ++i)
        inner = array({inner});
    return inner;
}

QByteArray replaced(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    // Changes the first match only. A missing pattern is reported with its hex, since a case whose
    // damage was not applied would test nothing.
    qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toHex().constData();
    return bytes.replace(at, from.size(), to);
}

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// bytes is a function so that an archive is built while the test runs and not during static
// initialisation, when other globals may not be ready. reason is a part of the expected message,
// not the whole.
struct DamageCase {
    const char* what;
    std::function<QByteArray()> bytes;
    const char* reason;
};

// Counts wider than a byte are stored low byte first: 00000001 reads as 0x01000000 = 16777216, and
// 0040 as 0x4000 = 16384. Cases that splice bytes depend on the exact layout of the fixture they
// name.
const DamageCase damageCases[] = {
    {"empty", [] { return QByteArray(); }, "too short"},
    {"streamer version 3", [] { return replaced(fixture("NSString"), hex("040b"), hex("030b")); }, "older form"},
    {"bad signature", [] { return replaced(fixture("NSString"), "streamtyped", "streamtypex"); }, "signature"},
    {"unknown class", [] { return replaced(fixture("NSString"), "NSString", "NSStrinX"); }, "unknown class NSStrinX"},
    {"class not archivable", [] { return encode(makeRef<ArchiveSecret>()); }, "may not be read"},
    {"count beyond the bytes", [] { return replaced(fixture("NSArray"), hex("84016903"), hex("8401698200000001")); }, "count 16777216"},
    {"negative count", [] { return replaced(fixture("NSArray"), hex("84016903"), hex("840169ff")); }, "count -1"},
    {"data longer than the stream", [] { return replaced(fixture("NSData"), hex("84016906"), hex("840169810040")); }, "count 16384"},
    {"reference beyond the table", [] { return replaced(fixture("NSArrayNested"), hex("849395"), hex("84f095")); }, "reference to item 94"},
    {"object reference to a class", [] { return replaced(encode(array({str("a"), str("a")})), hex("92849697"), hex("9293")); }, "wrong kind"},
    {"string reference beyond the table", [] { return replaced(fixture("NSString"), hex("84012b"), hex("a0")); }, "reference to string"},
    {"malformed type string", [] { return replaced(fixture("NSString"), hex("84012b"), hex("84027b2b")); }, "bad type string"},
    {"group longer than the stream", [] { return replaced(fixture("NSData"), hex("84045b36635d"), hex("84055b3630635d")); }, "group of 60 values"},
    {"an integer where a real head belongs", [] { return replaced(fixture("NumberInt"), hex("972a"), hex("9783")); }, "integer was expected"},
    {"values left unread", [] { return replaced(fixture("NSString"), hex("6c6486"), hex("6c6484016905" "86")); }, "did not read"},
    {"values missing", [] { return replaced(fixture("NSString"), hex("84012b0c"), hex("86")); }, "ends before"},
    {"number of a type a value cannot hold", [] { return replaced(fixture("NumberInt"), hex("84840169"), hex("84840140")); }, "cannot be read"},
    {"collection holding itself", [] { return replaced(fixture("NSArrayEmpty"), hex("84016900"), hex("840169019292")); }, "still being read"},
    {"object holding itself", holderOfItself, "still being read"},
    {"chain of references too deep", [] { return chainOfReferences(Unarchiver::MaxGraphDepth); }, "deeper than"},
    {"collection holding nil", [] { return replaced(fixture("NSArrayEmpty"), hex("84016900"), hex("840169019285")); }, "holds nil"},
    {"nesting too deep", [] { return encode(nestedArrays(Unarchiver::MaxDepth + 1)); }, "nested deeper"},
};

TEST(ArchiveDamage, EachKindOfDamageRaisesWithItsReason)
{
    for (const DamageCase& c : damageCases) {
        QString reason = damageReason(c.bytes());
        // An archive that decodes gives an empty reason and so fails here as well.
        EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << c.what << ": \"" << qPrintable(reason) << "\"";
    }
    // The limits themselves are allowed; one level more is refused in the table. A chain of
    // MaxGraphDepth - 1 links is MaxGraphDepth deep once the outer array is counted.
    EXPECT_TRUE(decode(encode(nestedArrays(Unarchiver::MaxDepth))));
    EXPECT_TRUE(decode(chainOfReferences(Unarchiver::MaxGraphDepth - 1)));
}

// One link of a chain made in memory; counts the links alive.
class ChainLink : public Object {
public:
    static inline int alive = 0;
    Ref<Object> next;
    ChainLink() { ++alive; }
    ~ChainLink() override { --alive; }
};

// Releasing a long chain of objects, each holding the next, must not recurse once per object.
TEST(ObjectRelease, ALongChainIsFreedWithoutDeepRecursion)
{
    // After each round the new link is held only by head, and the previous one only by the new
    // link's next. Clearing head therefore sets off a million releases, which as nested calls
    // could exhaust the stack.
    Ref<ChainLink> head;
    for (int i = 0; i < 1000000; ++i) {
        Ref<ChainLink> link = makeRef<ChainLink>();
        link->next = head;
        head = link;
    }
    EXPECT_EQ(ChainLink::alive, 1000000);
    head = nullptr;
    EXPECT_EQ(ChainLink::alive, 0);
}

// Distinct keys that all hash alike would cost a comparison per pair; such an archive is refused.
TEST(ArchiveDamage, KeysMadeToCollideAreRefused)
{
    auto d = makeRef<MutableDictionary>();
    // Each key is a dictionary of one entry. Comparing 1500 such keys pair by pair would take 1500
    // * 1499 / 2 = 1124250 comparisons.
    for (int i = 0; i < 1500; ++i)
        d->setObject(q(i), dict({{"k", q(i)}}));
    QString reason = damageReason(encode(d));
    EXPECT_TRUE(reason.contains("hash alike")) << qPrintable(reason);
}

TEST(ArchiveDamage, AnUnexpectedClassIsRefusedBeforeItIsMade)
{
    Unarchiver unarchiver(fixture("NSString"));
    try {
        unarchiver.decodeObjectOfClass<Array>();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.reason().contains("NSString where a NSArray belongs")) << qPrintable(e.reason());
    }
    Unarchiver second(fixture("NSString"));
    EXPECT_THROW(second.decodeValueList("i"), Exception);
}

TEST(ArchiveDamage, BadRequestsAreTheCallersError)
{
    Unarchiver unarchiver(fixture("NumberInt"));
    // A bad type string is the caller's mistake and has its own exception name, apart from the one
    // for damaged archives that the bit sweep expects.
    for (const char* types : {"{", "[x]", "[3]", "v"}) {
        try {
            unarchiver.decodeValueList(types);
            ADD_FAILURE() << types;
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), QString::fromLatin1(Exception::InvalidArgument)) << types;
        }
    }
    Archiver archiver;
    EXPECT_THROW(archiver.encodeValues("ii", 1), Exception);
    EXPECT_THROW(archiver.encodeValues("[4c]", QByteArray("abc")), Exception);
}

std::vector<std::pair<QString, QByteArray>> allInputs()
{
    std::vector<std::pair<QString, QByteArray>> inputs;
    for (const char* name : fixtureNames)
        inputs.emplace_back(name, fixture(name));
    inputs.emplace_back("own graph", ownGraph());
    return inputs;
}

TEST(ArchiveDamage, EveryCutShortArchiveRaises)
{
    for (const auto& [name, bytes] : allInputs()) {
        // The whole archive must decode first; the loop then stops one byte short of it, so each
        // size tried is a real cut.
        ASSERT_TRUE(decode(bytes)) << qPrintable(name);
        for (qsizetype size = 0; size < bytes.size(); ++size)
            EXPECT_FALSE(damageReason(bytes.left(size)).isEmpty()) << qPrintable(name) << " cut to " << size;
    }
}

// A flipped bit either raises or gives another graph; that graph must archive and read back to itself.
TEST(ArchiveDamage, EveryFlippedBitRaisesOrGivesAConsistentGraph)
{
    int decoded = 0, raised = 0;
    for (const auto& [name, bytes] : allInputs()) {
        for (qsizetype at = 0; at < bytes.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray flipped = bytes;
                flipped[at] = char(flipped[at] ^ (1 << bit));
                Ref<Object> graph;
                try {
                    graph = decode(flipped);
                } catch (const Exception& e) {
                    EXPECT_EQ(e.name(), QString::fromLatin1(Exception::ArchiveInconsistency));
                    ++raised;
                    continue;
                }
                ++decoded;
                // The comparison starts from a new encoding, since the flipped bytes may spell the
                // same graph in another way than the writer does. What the writer produces must
                // survive one more round unchanged.
                QByteArray again = encode(graph);
                EXPECT_EQ(encode(decode(again)), again) << qPrintable(name) << " byte " << at << " bit " << bit;
            }
        }
    }
    // Both outcomes must occur, otherwise one half of the check never ran.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(raised, 0);
}

} // namespace
