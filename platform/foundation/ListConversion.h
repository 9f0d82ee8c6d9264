#pragma once
#include "platform/foundation/Exception.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/Object.h"
#include <QList>

// Older archives hold the old List where newer ones hold an array. initFromList answers a mutable
// array with the elements of either, in order; anything else (nil included) gives an empty array.
Ref<MutableArray> initFromList(const Object* listOrArray);
inline Ref<MutableArray> initFromList(const Ref<Object>& listOrArray) { return initFromList(listOrArray.get()); }
// Whether the object is an array or an old List.
bool isListOrArray(const Object* object);

// The elements of an array or old List read from an archive, each of which must be a T: an element of
// another class, or an object that is no list at all, is damage. Nil gives an empty list.
template <class T>
QList<Ref<T>> typedElementsOfList(const Ref<Object>& listOrArray, const char* what)
{
    QList<Ref<T>> typed;
    if (!listOrArray)
        return typed;
    if (!isListOrArray(listOrArray.get()))
        Exception::raise(Exception::ArchiveInconsistency,
                         QStringLiteral("the %1 is a %2, not a list").arg(QLatin1String(what), listOrArray->className()));
    const Ref<MutableArray> elements = initFromList(listOrArray);
    for (const Ref<Object>& element : elements->objects()) {
        T* object = dynamic_cast<T*>(element.get());
        if (!object)
            Exception::raise(Exception::ArchiveInconsistency,
                             QStringLiteral("the %1 holds a %2").arg(QLatin1String(what),
                                                                     element ? element->className() : QStringLiteral("nil")));
        typed.append(Ref<T>(object));
    }
    return typed;
}
