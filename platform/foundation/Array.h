#pragma once
#include "platform/foundation/Object.h"
#include <QList>

// An immutable ordered list of objects (archived as NSArray: an "i" group with the count, then one
// "@" group per element). Arrays compare element by element with isEqual.
class Array : public Object {
    QUILLO_CLASS(Array)
public:
    Array() = default;
    explicit Array(QList<Ref<Object>> objects) : objects_(std::move(objects)) {}

    qsizetype count() const { return objects_.size(); }
    // Raises Exception::RangeError beyond the end.
    const Ref<Object>& objectAtIndex(qsizetype index) const;
    const QList<Ref<Object>>& objects() const { return objects_; }

    bool isEqual(const Object* other) const override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

    // Element-wise isEqual of two lists; shared with List.
    static bool equalLists(const QList<Ref<Object>>& a, const QList<Ref<Object>>& b);

protected:
    QList<Ref<Object>> objects_;
};
