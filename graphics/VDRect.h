#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

// A rectangle wrapped as an object, so that it can travel through messages that take an object (ruler
// updates, drags). A null VDRect where one is expected means "no rectangle".
class VDRect : public Object {
    QUILLO_CLASS(VDRect)
public:
    VDRect() = default;
    explicit VDRect(const NSRect& r) : r_(r) {}

    static Ref<VDRect> rect(const NSRect& r) { return makeRef<VDRect>(r); }
    void initRect(const NSRect& r) { r_ = r; }
    const NSRect& rect() const { return r_; }

private:
    NSRect r_;
};
