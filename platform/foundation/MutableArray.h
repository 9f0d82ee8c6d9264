#pragma once
#include "platform/foundation/Array.h"

// An array that can change (archived as NSMutableArray, the same values as Array).
class MutableArray : public Array {
    QUILLO_CLASS(MutableArray)
public:
    MutableArray() = default;
    explicit MutableArray(QList<Ref<Object>> objects) : Array(std::move(objects)) {}

    void addObject(Ref<Object> object) { objects_.append(std::move(object)); }
    // Index checks as objectAtIndex; insertion may also go at count().
    void insertObject(Ref<Object> object, qsizetype index);
    void removeObjectAtIndex(qsizetype index);
    void replaceObjectAtIndex(qsizetype index, Ref<Object> object);
    void removeAllObjects() { objects_.clear(); }
};
