#pragma once
#include "platform/appkit/Color.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

// Value type codes of attribute messages, as undo records store them. FlipColor is a record's pair of
// colours read through two colour getters; no single getter has it.
enum class AttributeType : int {
    None = 0,
    Int = 1,        // an integer
    Float = 2,      // the getter answers a pointer to a float, the setter takes one
    Bool = 3,       // a boolean
    Color = 4,      // a colour object
    FlipColor = 5,
    Size = 6,       // through a pointer to a size
    Point = 7,      // through a pointer to a point
    Rect = 8,       // through a pointer to a rectangle
    CString = 9,    // a nul-terminated byte string
    Id = 10,        // any object, retained as it is
    String = 11,    // a string
};

// One attribute value as it crosses the table. Pointer getters are read into the value (a null pointer
// reads as 0), and pointer setters are handed the address of the value's own copy.
class AttributeValue {
public:
    using Storage = std::variant<std::monostate, int, float, bool, Ref<Color>, NSSize, NSPoint, NSRect,
                                 QByteArray, Ref<Object>, QString>;

    AttributeValue() = default;
    AttributeValue(int v) : value_(v) {}
    AttributeValue(float v) : value_(v) {}
    AttributeValue(bool v) : value_(v) {}
    AttributeValue(Ref<Color> v) : value_(std::move(v)) {}
    AttributeValue(NSSize v) : value_(v) {}
    AttributeValue(NSPoint v) : value_(v) {}
    AttributeValue(NSRect v) : value_(v) {}
    AttributeValue(QByteArray v) : value_(std::move(v)) {}
    AttributeValue(Ref<Object> v) : value_(std::move(v)) {}
    AttributeValue(QString v) : value_(std::move(v)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(value_); }
    const Storage& storage() const { return value_; }

    int toInt() const;
    float toFloat() const;
    bool toBool() const;
    Ref<Color> toColor() const;
    NSSize toSize() const;
    NSPoint toPoint() const;
    NSRect toRect() const;
    QByteArray toCString() const;
    Ref<Object> toObject() const;
    QString toString() const;

    // Pointers to the value held, converted to the type first, for setters that take a pointer.
    const float* floatPointer();
    const NSSize* sizePointer();
    const NSPoint* pointPointer();
    const NSRect* rectPointer();

    friend bool operator==(const AttributeValue& a, const AttributeValue& b);

private:
    Storage value_;
};

// One selector of the table: a getter (answers a value) or a setter (takes one).
struct AttributeEntry {
    QString selector;
    AttributeType type = AttributeType::None;
    std::function<AttributeValue(Object&)> getter;
    std::function<void(Object&, const AttributeValue&)> setter;
};

// The process-wide table of attribute messages, keyed by class and selector ("lineCap", "setLineCap:"),
// looked up through the superclasses. Undo records, inspectors and tool bundles name attributes by these
// strings; an object answers a selector only when its class or a superclass registered it.
class AttributeTable {
public:
    static AttributeTable& shared();

    void add(const Class& cls, AttributeEntry entry);
    const AttributeEntry* lookup(const Class* cls, const QString& selector) const;
    bool respondsTo(const Object* object, const QString& selector) const;

    // The getter's value, or nothing when the object has no such getter.
    std::optional<AttributeValue> get(Object& object, const QString& getter) const;
    // Calls the setter; NO when the object has no such setter.
    bool set(Object& object, const QString& setter, const AttributeValue& value) const;

    // The type code of a C++ type (int 1, float pointer 2, bool 3, colour 4, size, point and rectangle
    // pointers 6 to 8, byte string 9, object 10, string 11); AttributeRows registers from member functions.
    template <class V>
    static constexpr AttributeType typeOf();
    template <class V>
    static AttributeValue wrap(const V& value);
    template <class A>
    static std::decay_t<A> unwrap(AttributeValue& value);

private:
    QHash<const Class*, QHash<QString, AttributeEntry>> entries_;
};

// Whether the object answers the attribute message named by selector.
bool respondsTo(const Object* object, const QString& selector);

template <class V>
constexpr AttributeType AttributeTable::typeOf()
{
    using U = std::remove_cv_t<std::remove_reference_t<V>>;
    if constexpr (std::is_same_v<U, bool>) return AttributeType::Bool;
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) return AttributeType::Int;
    else if constexpr (std::is_same_v<U, float*> || std::is_same_v<U, const float*> || std::is_same_v<U, float>)
        return AttributeType::Float;
    else if constexpr (std::is_same_v<U, Ref<Color>>) return AttributeType::Color;
    else if constexpr (std::is_same_v<U, NSSize*> || std::is_same_v<U, const NSSize*>) return AttributeType::Size;
    else if constexpr (std::is_same_v<U, NSPoint*> || std::is_same_v<U, const NSPoint*>) return AttributeType::Point;
    else if constexpr (std::is_same_v<U, NSRect*> || std::is_same_v<U, const NSRect*>) return AttributeType::Rect;
    else if constexpr (std::is_same_v<U, QByteArray>) return AttributeType::CString;
    else if constexpr (std::is_same_v<U, QString>) return AttributeType::String;
    else return AttributeType::Id;
}

template <class V>
AttributeValue AttributeTable::wrap(const V& value)
{
    using U = std::remove_cv_t<std::remove_reference_t<V>>;
    if constexpr (std::is_same_v<U, bool>) return AttributeValue(value);
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) return AttributeValue(int(value));
    else if constexpr (std::is_same_v<U, float>) return AttributeValue(value);
    else if constexpr (typeOf<U>() == AttributeType::Float || typeOf<U>() == AttributeType::Size
                       || typeOf<U>() == AttributeType::Point || typeOf<U>() == AttributeType::Rect)
        return value ? AttributeValue(*value) : AttributeValue(std::remove_cv_t<std::remove_pointer_t<U>>{});
    else if constexpr (std::is_pointer_v<U>) return AttributeValue(Ref<Object>(const_cast<std::remove_cv_t<std::remove_pointer_t<U>>*>(value)));
    else if constexpr (std::is_same_v<U, Ref<Color>> || std::is_same_v<U, QByteArray> || std::is_same_v<U, QString>)
        return AttributeValue(value);
    else return AttributeValue(Ref<Object>(value));
}

template <class A>
std::decay_t<A> AttributeTable::unwrap(AttributeValue& value)
{
    using U = std::decay_t<A>;
    if constexpr (std::is_same_v<U, bool>) return value.toBool();
    else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) return U(value.toInt());
    else if constexpr (std::is_same_v<U, float>) return value.toFloat();
    else if constexpr (std::is_same_v<U, const float*>) return value.floatPointer();
    else if constexpr (std::is_same_v<U, const NSSize*>) return value.sizePointer();
    else if constexpr (std::is_same_v<U, const NSPoint*>) return value.pointPointer();
    else if constexpr (std::is_same_v<U, const NSRect*>) return value.rectPointer();
    else if constexpr (std::is_same_v<U, Ref<Color>>) return value.toColor();
    else if constexpr (std::is_same_v<U, QByteArray>) return value.toCString();
    else if constexpr (std::is_same_v<U, QString>) return value.toString();
    else return refCast<std::remove_reference_t<decltype(*std::declval<U>())>>(value.toObject());
}
