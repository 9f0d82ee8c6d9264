#pragma once
#include "platform/foundation/Object.h"
#include <QList>

// The old ordered list of objects, read from older archives like an array. Version 1 writes an "i"
// group with the count and, when there are elements, one "[N@]" group with them; version 0 wrote an
// "ii" group (capacity, count) and then the "[N@]" group.
class List : public Object {
    QUILLO_CLASS(List)
public:
    List() = default;
    explicit List(QList<Ref<Object>> objects) : objects_(std::move(objects)) {}

    qsizetype count() const { return objects_.size(); }
    // Null beyond the end, as the old list answered.
    Ref<Object> objectAt(qsizetype index) const { return index >= 0 && index < objects_.size() ? objects_[index] : nullptr; }
    const QList<Ref<Object>>& objects() const { return objects_; }
    void addObject(Ref<Object> object) { objects_.append(std::move(object)); }

    bool isEqual(const Object* other) const override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    QList<Ref<Object>> objects_;
};
