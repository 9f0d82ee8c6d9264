/*
 * Stores entries in a list in insertion order and finds keys through indexOfKey, which scans a
 * small list and uses a hash index for a larger one. The index holds positions in the list, so
 * whatever shifts entries must clear indexed_, and the next large lookup rebuilds it. Reading an
 * archive bypasses setEntry: the pairs are appended as they come and equal keys are merged
 * afterwards, with a limit on the comparisons spent.
 */
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/List.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/Value.h"
#include <QHash>
#include <algorithm>
#include <vector>
#include <limits>

QUILLO_DEFINE_NAMED_CLASS(Dictionary, Object, "NSDictionary")
QUILLO_ARCHIVABLE(Dictionary, 0)

namespace {
// Below this many entries a linear search is quicker than keeping an index.
constexpr qsizetype IndexThreshold = 8;
}

Dictionary::Dictionary(const QList<Entry>& entries)
{
    for (const Entry& entry : entries)
        setEntry(entry.first, entry.second);
}

// Two keys that isEqual calls equal must get the same hash here, or an indexed lookup misses an
// entry that a scan would find. Unequal keys may share one, at the cost of an isEqual call each.
std::size_t Dictionary::keyHash(const Object* key, int depth)
{
    if (!key)
        return 0;
    if (key->isKindOf<String>())
        return static_cast<const String*>(key)->hash();
    if (key->isKindOf<Number>()) // equal numbers of different types hash alike
        return qHash(static_cast<const Number*>(key)->doubleValue());
    if (key->isKindOf<Data>())
        return qHash(static_cast<const Data*>(key)->bytes());
    const QList<Ref<Object>>* elements = nullptr;
    if (key->isKindOf<Array>())
        elements = &static_cast<const Array*>(key)->objects();
    else if (key->isKindOf<List>())
        elements = &static_cast<const List*>(key)->objects();
    if (elements) { // the count and the first few elements, a few levels down
        std::size_t hash = std::size_t(elements->size());
        // The limits bound the work on large or deeply nested keys: of 20 elements only the first
        // 8 count, and a collection at depth 3 adds just its size.
        for (qsizetype i = 0; i < std::min<qsizetype>(elements->size(), 8) && depth < 3; ++i)
            hash = hash * 31 + keyHash((*elements)[i].get(), depth + 1);
        return hash;
    }
    if (key->isKindOf<Value>())
        return qHash(static_cast<const Value*>(key)->objCType());
    // Only the count is used, because equal dictionaries may hold their entries in different
    // orders.
    if (key->isKindOf<Dictionary>())
        return std::size_t(static_cast<const Dictionary*>(key)->count()) * 0x9E3779B9u;
    // Keys of such a class all share one hash, and isEqual alone tells them apart.
    return qHash(key->isa()->name());
}

qsizetype Dictionary::indexOfKey(const Object* key) const
{
    auto matches = [key](const Object* candidate) {
        // The pointer test comes first so that a null key finds a null key, and so that a key is
        // found by identity without calling isEqual.
        return candidate == key || (candidate && candidate->isEqual(key));
    };
    if (entries_.size() <= IndexThreshold) {
        for (qsizetype i = 0; i < entries_.size(); ++i)
            if (matches(entries_[i].first.get()))
                return i;
        return -1;
    }
    // Reached from the ninth entry on. Stale positions are dropped before the rebuild, since
    // removeEntry clears only the flag.
    if (!indexed_) {
        index_.clear();
        for (qsizetype i = 0; i < entries_.size(); ++i)
            index_.emplace(keyHash(entries_[i].first.get()), i);
        indexed_ = true;
    }
    // The range holds the positions of keys with this hash; matches still has to confirm equality.
    auto [first, last] = index_.equal_range(keyHash(key));
    for (auto it = first; it != last; ++it)
        if (matches(entries_[it->second].first.get()))
            return it->second;
    return -1;
}

void Dictionary::setEntry(Ref<Object> key, Ref<Object> value)
{
    qsizetype i = indexOfKey(key.get());
    if (i >= 0) {
        // Neither key nor position changes, so the index stays valid.
        entries_[i].second = std::move(value);
        return;
    }
    // Done before the append, while size() is still the position the new entry will take (9 when
    // nine are present) and before key is moved from.
    if (indexed_)
        index_.emplace(keyHash(key.get()), entries_.size());
    entries_.append(Entry(std::move(key), std::move(value)));
}

void Dictionary::removeEntry(const Object* key)
{
    qsizetype i = indexOfKey(key);
    if (i < 0)
        return;
    entries_.removeAt(i);
    // Entries after the removed one have moved down by one, so their indexed positions are wrong.
    indexed_ = false;
}

void Dictionary::removeAllEntries()
{
    entries_.clear();
    index_.clear();
    indexed_ = false;
}

Ref<Object> Dictionary::objectForKey(const Object* key) const
{
    qsizetype i = indexOfKey(key);
    return i < 0 ? Ref<Object>() : entries_[i].second;
}

Ref<Object> Dictionary::objectForKey(const QString& key) const
{
    return objectForKey(makeRef<String>(key).get());
}

QList<Ref<Object>> Dictionary::allKeys() const
{
    QList<Ref<Object>> keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_)
        keys.append(entry.first);
    return keys;
}

QList<Ref<Object>> Dictionary::allValues() const
{
    QList<Ref<Object>> values;
    values.reserve(entries_.size());
    for (const Entry& entry : entries_)
        values.append(entry.second);
    return values;
}

bool Dictionary::isEqual(const Object* other) const
{
    if (!other || !other->isKindOf<Dictionary>())
        return false;
    const Dictionary* dictionary = static_cast<const Dictionary*>(other);
    if (dictionary->count() != count())
        return false;
    for (const Entry& entry : entries_) {
        Ref<Object> value = dictionary->objectForKey(entry.first.get());
        if (value.get() != entry.second.get() && !(value && value->isEqual(entry.second.get())))
            return false;
    }
    return true;
}

void Dictionary::encodeWithCoder(Archiver& coder) const
{
    if (entries_.size() > std::numeric_limits<int>::max())
        Exception::raise(Exception::InvalidArgument, QStringLiteral("dictionary too large to archive"));
    coder.encodeValues("i", int(entries_.size()));
    for (const Entry& entry : entries_) {
        coder.encodeObject(entry.first);
        coder.encodeObject(entry.second);
    }
}

void Dictionary::initWithCoder(Unarchiver& coder)
{
    int count = 0;
    coder.decodeValues("i", &count);
    // The count comes from the archive and is checked before memory is reserved for it.
    coder.checkCount(count);
    entries_.reserve(count);
    for (int i = 0; i < count; ++i) {
        Ref<Object> key = coder.decodeContainedObject();
        Ref<Object> value = coder.decodeContainedObject();
        entries_.append(Entry(std::move(key), std::move(value)));
    }
    if (!collapseEqualKeys())
        coder.raiseDamaged(QStringLiteral("too many dictionary keys that hash alike"));
}

// Entries with equal keys become one, in the place of the first, with the value of the last: what
// inserting them one by one gives, found by hash rather than by comparing every pair.
bool Dictionary::collapseEqualKeys()
{
    if (entries_.size() < 2)
        return true;
    // The simpler method compares each key with those before it; its fixed hash array holds 16, so
    // this bound must not exceed that.
    if (entries_.size() <= 16) {
        collapseEqualKeysOfFew();
        return true;
    }
    std::vector<std::pair<std::size_t, qsizetype>> hashes;
    hashes.reserve(std::size_t(entries_.size()));
    for (qsizetype i = 0; i < entries_.size(); ++i)
        hashes.emplace_back(keyHash(entries_[i].first.get()), i);
    // Pairs sort by hash, then by position, so keys that hash alike form a run in which the
    // earliest entry comes first.
    std::sort(hashes.begin(), hashes.end());
    std::vector<bool> dropped(std::size_t(entries_.size()), false);
    bool any = false;
    // Keys that hash alike without being equal cost a comparison each; an archive made to collide
    // its keys en masse is refused rather than compared pair by pair.
    std::uint64_t comparisons = 0;
    // One budget serves all runs together. For 1000 entries it is 68096 comparisons, while 1000
    // unequal keys with a single hash would need 499500.
    const std::uint64_t budget = 64 * std::uint64_t(entries_.size()) + 4096;
    for (std::size_t run = 0; run < hashes.size();) {
        std::size_t end = run + 1;
        while (end < hashes.size() && hashes[end].first == hashes[run].first)
            ++end;
        for (std::size_t a = run; a < end; ++a) {
            qsizetype first = hashes[a].second;
            if (dropped[std::size_t(first)])
                continue;
            for (std::size_t b = a + 1; b < end; ++b) {
                qsizetype later = hashes[b].second;
                if (dropped[std::size_t(later)])
                    continue;
                if (++comparisons > budget)
                    return false;
                if (entries_[first].first->isEqual(entries_[later].first.get())) {
                    // Later positions come in ascending order, so the last value wins: A=1, B=2,
                    // A=3 becomes A=3, B=2.
                    entries_[first].second = entries_[later].second;
                    dropped[std::size_t(later)] = true;
                    any = true;
                }
            }
        }
        run = end;
    }
    if (!any)
        return true;
    QList<Entry> kept;
    // Walks the entries rather than the sorted hashes, which keeps the survivors in insertion
    // order.
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (!dropped[std::size_t(i)])
            kept.append(entries_[i]);
    entries_ = std::move(kept);
    indexed_ = false;
    return true;
}

// Needs at most 16 entries. Each entry is matched against the ones before it; on a match its value
// moves to the earlier entry and it is removed. The position later then stays put, because the
// next entry has slid into it.
void Dictionary::collapseEqualKeysOfFew()
{
    std::size_t hashes[16];
    for (qsizetype i = 0; i < entries_.size(); ++i)
        hashes[i] = keyHash(entries_[i].first.get());
    for (qsizetype later = 1; later < entries_.size();) {
        qsizetype first = 0;
        // Comparing hashes first spares most isEqual calls between unequal keys; first reaches
        // later when nothing matches.
        while (first < later && !(hashes[first] == hashes[later] && entries_[first].first->isEqual(entries_[later].first.get())))
            ++first;
        if (first == later) {
            ++later;
            continue;
        }
        entries_[first].second = entries_[later].second;
        entries_.removeAt(later);
        // Closes the same gap in hashes. size() has already dropped by one, hence the + 1:
        // removing position 2 of 5 copies hashes 3 and 4 to 2 and 3.
        std::copy(hashes + later + 1, hashes + entries_.size() + 1, hashes + later);
    }
    indexed_ = false;
}
