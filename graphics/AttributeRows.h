#pragma once
#include "graphics/AttributeTable.h"
#include <type_traits>
#include <utility>

// The rows one class registers in the attribute table. The class is named once, so a row may name a
// member function declared in a base of it (the defaults of the attribute protocol, which Graphic's
// record answers) and still belong to the class's own record.
template <class C>
class AttributeRows {
public:
    explicit AttributeRows(AttributeTable& table = AttributeTable::shared()) : table_(table) {}

    // A getter: a member function of C or of a base, const or not, that takes no argument.
    template <class Method>
    AttributeRows& getter(const char* selector, Method method)
    {
        using R = decltype((std::declval<C&>().*method)());
        table_.add(C::staticClass(), {QLatin1String(selector), AttributeTable::typeOf<R>(),
                                      [method](Object& o) { return AttributeTable::wrap((static_cast<C&>(o).*method)()); },
                                      {}});
        return *this;
    }

    template <class A, class B>
    AttributeRows& setter(const char* selector, void (B::*method)(A))
    {
        static_assert(std::is_base_of_v<B, C>);
        table_.add(C::staticClass(), {QLatin1String(selector), AttributeTable::typeOf<A>(), {},
                                      [method](Object& o, const AttributeValue& v) {
                                          AttributeValue copy = v;
                                          (static_cast<C&>(o).*method)(AttributeTable::unwrap<A>(copy));
                                      }});
        return *this;
    }

    // A message that takes no argument (a toggle such as flipH), under the given type.
    template <class B>
    AttributeRows& setter(const char* selector, AttributeType type, void (B::*method)())
    {
        static_assert(std::is_base_of_v<B, C>);
        table_.add(C::staticClass(), {QLatin1String(selector), type, {},
                                      [method](Object& o, const AttributeValue&) { (static_cast<C&>(o).*method)(); }});
        return *this;
    }

    // A row made by hand (a setter with an argument the member functions do not take).
    AttributeRows& add(AttributeEntry entry)
    {
        table_.add(C::staticClass(), std::move(entry));
        return *this;
    }

private:
    AttributeTable& table_;
};
