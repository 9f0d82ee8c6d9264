#pragma once
#include "platform/foundation/Dictionary.h"

// A dictionary that can change (archived as NSMutableDictionary, the same values as Dictionary).
class MutableDictionary : public Dictionary {
    QUILLO_CLASS(MutableDictionary)
public:
    MutableDictionary() = default;
    explicit MutableDictionary(const QList<Entry>& entries) : Dictionary(entries) {}

    // A new key goes at the end; an existing key keeps its place and takes the new value.
    void setObject(Ref<Object> value, Ref<Object> key) { setEntry(std::move(key), std::move(value)); }
    void setObject(Ref<Object> value, const QString& key);
    void removeObjectForKey(const Object* key) { removeEntry(key); }
    void removeAllObjects() { removeAllEntries(); }
};
