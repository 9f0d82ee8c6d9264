#pragma once
#include "platform/foundation/Class.h"
#include "platform/foundation/ObjectAllocator.h"
#include "platform/foundation/Ref.h"
#include <QString>
#include <atomic>

class Archiver;
class Unarchiver;

// The root of every reference-counted, run-time-typed object. Subclasses declare QUILLO_CLASS(Name) and
// define their record with QUILLO_DEFINE_CLASS(Name, Super) so that they can be found and made by name.
class Object {
public:
    Object() = default;
    Object(const Object&) : refCount_(0) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    // Objects are small and made by the hundred thousand when a document is read.
    static void* operator new(std::size_t size) { return ObjectAllocator::allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { ObjectAllocator::deallocate(block, size); }

    void retain() const { refCount_.fetch_add(1, std::memory_order_relaxed); }
    void release() const
    {
        if (refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            destroy(this);
    }
    int retainCount() const { return refCount_.load(std::memory_order_relaxed); }

    static Class& staticClass();
    virtual const Class* isa() const { return &Object::staticClass(); }
    QString className() const { return isa()->name(); }
    bool isKindOfClass(const Class* c) const { return isa()->isSubclassOf(c); }
    bool isMemberOfClass(const Class* c) const { return isa() == c; }
    template <class T>
    bool isKindOf() const { return isKindOfClass(&T::staticClass()); }

    virtual bool isEqual(const Object* other) const { return this == other; }
    virtual QString description() const;

    // Archiving: a class writes its superclass's values first, then its own, and reads them the same way.
    virtual void encodeWithCoder(Archiver& coder) const;
    virtual void initWithCoder(Unarchiver& coder);

private:
    // Deletes an object whose last reference went. Releases nested inside destructors deeper than a
    // few levels are queued and deleted one after another, so a long chain of objects each holding the
    // next is freed without recursing once per object.
    static void destroy(const Object* object);

    mutable std::atomic<int> refCount_{0};
};
