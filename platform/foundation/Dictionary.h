#pragma once
#include "platform/foundation/Object.h"
#include <QList>
#include <QString>
#include <unordered_map>
#include <utility>

// An immutable map from keys to objects that keeps the order in which entries were inserted
// (archived as NSDictionary: an "i" group with the count, then per entry one "@" group for the key and
// one for the value). Keys match by isEqual; dictionaries compare by content, in any order.
class Dictionary : public Object {
    QUILLO_CLASS(Dictionary)
public:
    using Entry = std::pair<Ref<Object>, Ref<Object>>; // key, value

    Dictionary() = default;
    // A later entry with an equal key replaces the value of the earlier one, which keeps its place.
    explicit Dictionary(const QList<Entry>& entries);

    qsizetype count() const { return entries_.size(); }
    Ref<Object> objectForKey(const Object* key) const;
    Ref<Object> objectForKey(const QString& key) const;
    const QList<Entry>& entries() const { return entries_; }
    QList<Ref<Object>> allKeys() const;
    QList<Ref<Object>> allValues() const;

    bool isEqual(const Object* other) const override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    void setEntry(Ref<Object> key, Ref<Object> value);
    void removeEntry(const Object* key);
    void removeAllEntries();
    qsizetype indexOfKey(const Object* key) const;

    QList<Entry> entries_;

private:
    // Equal keys hash alike.
    static std::size_t keyHash(const Object* key, int depth = 0);
    // False when too many keys hash alike to be compared.
    bool collapseEqualKeys();
    void collapseEqualKeysOfFew();
    // Built on the first lookup of a larger dictionary and kept up to date by setEntry.
    mutable std::unordered_multimap<std::size_t, qsizetype> index_;
    mutable bool indexed_ = false;
};
