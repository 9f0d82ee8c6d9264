#pragma once
#include <cstddef>
#include <utility>

// Ref<T>: an owning pointer to an intrusively reference-counted object (anything with retain() and
// release(), normally an Object). Copying retains, destruction releases.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) { if (ptr_) ptr_->retain(); }
    Ref(const Ref& other) : Ref(other.ptr_) {}
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}
    ~Ref() { if (ptr_) ptr_->release(); }

    Ref& operator=(Ref other) noexcept { std::swap(ptr_, other.ptr_); return *this; }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.ptr_ == nullptr; }

private:
    T* ptr_ = nullptr;
};

// Makes a new object owned by the returned Ref.
template <class T, class... Args>
Ref<T> makeRef(Args&&... args)
{
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// Releases count objects, each retained once by the caller, in order. The object a few places ahead
// is fetched meanwhile, so that releasing a long run of objects that are no longer in the cache (an
// archiver's table of everything it wrote) overlaps their misses instead of waiting out each one.
template <class T>
void releaseAllInOrder(T* const* objects, std::size_t count)
{
    constexpr std::size_t Ahead = 8;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + Ahead < count)
            __builtin_prefetch(objects[i + Ahead], 1);
        objects[i]->release();
    }
}

// A checked downcast: null when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r)
{
    return Ref<T>(dynamic_cast<T*>(r.get()));
}
