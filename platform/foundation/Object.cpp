#include "platform/foundation/Object.h"
#include "platform/foundation/Archivable.h"
#include <cstdlib>

namespace {

// Destructors nested this deep queue further deletes instead of running them at once.
constexpr int MaxNestedDeletes = 64;

// Trivially destructible, so that objects released after this thread's storage is torn down (static
// references at exit) still find it usable. Its buffer is kept for the thread's life.
struct DeleteQueue {
    int nesting = 0;
    const Object** items = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;

    void push(const Object* object)
    {
        if (size == capacity) {
            std::size_t grown = capacity ? capacity * 2 : 256;
            auto* bigger = static_cast<const Object**>(std::realloc(items, grown * sizeof *items));
            if (!bigger)
                std::abort();
            items = bigger;
            capacity = grown;
        }
        items[size++] = object;
    }
};

// The library is loaded with the program, so its thread storage can use the quick model.
__attribute__((tls_model("initial-exec"))) thread_local DeleteQueue deleteQueue;

} // namespace

void Object::destroy(const Object* object)
{
    DeleteQueue& queue = deleteQueue;
    if (queue.nesting >= MaxNestedDeletes) {
        queue.push(object);
        return;
    }
    ++queue.nesting;
    delete object;
    if (queue.nesting == 1) {
        while (queue.size > 0)
            delete queue.items[--queue.size];
    }
    --queue.nesting;
}

Class& Object::staticClass()
{
    static Class record(QStringLiteral("NSObject"), nullptr, [] { return Ref<Object>(new Object()); });
    return record;
}

static const Class* const objectRegistration = &Object::staticClass();
QUILLO_ARCHIVABLE(Object, 0)

QString Object::description() const
{
    return QStringLiteral("<%1: %2>").arg(className()).arg(quintptr(this), 0, 16);
}

void Object::encodeWithCoder(Archiver&) const {}

void Object::initWithCoder(Unarchiver&) {}
