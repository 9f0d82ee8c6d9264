/*
 * Writes and reads the fixed run of slots that a view takes in an archive, so the encoder and the
 * decoder must keep the same order, types and number of calls. Decoding reads the whole run before
 * it checks the geometry, and checks that before it changes the view.
 */
#include "platform/appkit/views/ViewArchive.h"
#include "platform/appkit/views/View.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <cmath>

// Files of the earlier product hold plain views (a page's edit view).
QUILLO_ARCHIVABLE(View, 0)

namespace {

bool sane(const NSRect& r, float limit)
{
    const float values[] = {r.origin.x, r.origin.y, r.size.width, r.size.height};
    // A NaN compares false with the limit, so the finite test has to stand beside the range test.
    for (float v : values)
        if (!std::isfinite(v) || std::fabs(v) > limit)
            return false;
    return r.size.width >= 0 && r.size.height >= 0;
}

}

void View::initWithCoder(Unarchiver& coder)
{
    ViewArchive::decodeViewPart(coder, *this);
}

void ViewArchive::encodeViewPart(Archiver& coder, const View& view)
{
    const Object* none = nullptr;
    coder.encodeObject(none);  // next responder
    coder.encodeValues("i", int(view.autoresizingMask()));
    const NSRect f = view.frame(), b = view.bounds();
    coder.encodeValues("@@@@ffffffff", none, none, none, none, f.origin.x, f.origin.y, f.size.width, f.size.height,
                       b.origin.x, b.origin.y, b.size.width, b.size.height);
    for (int i = 0; i < 4; ++i)
        coder.encodeObject(none);
}

void ViewArchive::decodeViewPart(Unarchiver& coder, View& view, float frameScale)
{
    coder.decodeObject();  // next responder
    int flags = 0;
    coder.decodeValues("i", &flags);
    Ref<Object> subviews, first, second, draggedTypes;
    NSRect f, b;
    coder.decodeValues("@@@@ffffffff", &subviews, &first, &second, &draggedTypes, &f.origin.x, &f.origin.y,
                       &f.size.width, &f.size.height, &b.origin.x, &b.origin.y, &b.size.width, &b.size.height);
    for (int i = 0; i < 4; ++i)
        coder.decodeObject();
    // With a frameScale of 4 a frame value may reach 4,000,000, while the bounds stay within
    // 1,000,000.
    if (!sane(f, MaxExtent * frameScale) || !sane(b, MaxExtent))
        coder.raiseDamaged(QStringLiteral("a view's frame or bounds are out of range"));
    // The base class's own setters, so that a subclass reacts to its new size once it has read itself.
    view.View::setFrame(f);
    // Zero-sized bounds pass the check but are not applied; the view keeps those it has after
    // setFrame.
    if (b.size.width > 0 && b.size.height > 0)
        view.View::setBounds(b);
}
