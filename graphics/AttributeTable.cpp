/*
 * Lets callers read and change attributes of an object by selector string, with values carried in
 * one variant type. Rows are added per class; a read or write starts at the object's own class,
 * climbs the superclasses to the first matching row and calls the function stored there. The value
 * conversions let that function ask for its own argument type whatever the variant holds.
 */
#include "graphics/AttributeTable.h"

namespace {

// A float converted to int loses its fraction, so 2.7 gives 2; a value that is no number, such as
// a string, gives 0.
template <class T>
T numberAs(const AttributeValue::Storage& s)
{
    if (auto i = std::get_if<int>(&s)) return T(*i);
    if (auto f = std::get_if<float>(&s)) return T(*f);
    if (auto b = std::get_if<bool>(&s)) return T(*b ? 1 : 0);
    return T(0);
}

template <class T>
T structAs(const AttributeValue::Storage& s)
{
    if (auto v = std::get_if<T>(&s)) return *v;
    return T{};
}

}

int AttributeValue::toInt() const { return numberAs<int>(value_); }
float AttributeValue::toFloat() const { return numberAs<float>(value_); }
bool AttributeValue::toBool() const { return numberAs<int>(value_) != 0; }

Ref<Color> AttributeValue::toColor() const
{
    if (auto c = std::get_if<Ref<Color>>(&value_)) return *c;
    if (auto o = std::get_if<Ref<Object>>(&value_)) return refCast<Color>(*o);
    return {};
}

NSSize AttributeValue::toSize() const { return structAs<NSSize>(value_); }
NSPoint AttributeValue::toPoint() const { return structAs<NSPoint>(value_); }
NSRect AttributeValue::toRect() const { return structAs<NSRect>(value_); }
QByteArray AttributeValue::toCString() const { return structAs<QByteArray>(value_); }
QString AttributeValue::toString() const { return structAs<QString>(value_); }

Ref<Object> AttributeValue::toObject() const
{
    if (auto o = std::get_if<Ref<Object>>(&value_)) return *o;
    if (auto c = std::get_if<Ref<Color>>(&value_)) return Ref<Object>(c->get());
    return {};
}

// Replaces the held value with its float form, so int 3 becomes 3.0f. The pointer aims into this
// object and holds only until the value is reassigned or destroyed.
const float* AttributeValue::floatPointer()
{
    value_ = toFloat();
    return &std::get<float>(value_);
}

const NSSize* AttributeValue::sizePointer()
{
    value_ = toSize();
    return &std::get<NSSize>(value_);
}

const NSPoint* AttributeValue::pointPointer()
{
    value_ = toPoint();
    return &std::get<NSPoint>(value_);
}

const NSRect* AttributeValue::rectPointer()
{
    value_ = toRect();
    return &std::get<NSRect>(value_);
}

// The held types must match first: int 1 and float 1.0 differ.
bool operator==(const AttributeValue& a, const AttributeValue& b)
{
    if (a.value_.index() != b.value_.index())
        return false;
    if (auto c = std::get_if<Ref<Color>>(&a.value_)) {
        const Ref<Color>& d = std::get<Ref<Color>>(b.value_);
        // Two null colours match by pointer; isEqual runs only when both are set.
        return c->get() == d.get() || (*c && d && (*c)->isEqual(d.get()));
    }
    return a.value_ == b.value_;
}

AttributeTable& AttributeTable::shared()
{
    static AttributeTable table;
    return table;
}

void AttributeTable::add(const Class& cls, AttributeEntry entry)
{
    // Copied first, because the move in the next call may empty the entry before its key is read.
    QString selector = entry.selector;
    entries_[&cls].insert(selector, std::move(entry));
}

// The nearest class wins, so a subclass row hides an inherited one. The result points into the
// table, and a later add may invalidate it.
const AttributeEntry* AttributeTable::lookup(const Class* cls, const QString& selector) const
{
    for (const Class* c = cls; c; c = c->superclass()) {
        auto byClass = entries_.constFind(c);
        if (byClass == entries_.cend())
            continue;
        auto entry = byClass->constFind(selector);
        if (entry != byClass->cend())
            return &*entry;
    }
    return nullptr;
}

bool AttributeTable::respondsTo(const Object* object, const QString& selector) const
{
    return object && lookup(object->isa(), selector);
}

std::optional<AttributeValue> AttributeTable::get(Object& object, const QString& getter) const
{
    const AttributeEntry* entry = lookup(object.isa(), getter);
    if (!entry || !entry->getter)
        return std::nullopt;
    return entry->getter(object);
}

bool AttributeTable::set(Object& object, const QString& setter, const AttributeValue& value) const
{
    const AttributeEntry* entry = lookup(object.isa(), setter);
    // A row found without a setter ends the search; superclasses are not tried further.
    if (!entry || !entry->setter)
        return false;
    entry->setter(object, value);
    return true;
}

bool respondsTo(const Object* object, const QString& selector)
{
    return AttributeTable::shared().respondsTo(object, selector);
}
