/*
 * Takes pattern drops for an owner and can stand in for an existing scroll view. The constructor
 * registers for the pattern type, draggingEntered decides by the pasteboard type the owner names,
 * and performDragOperation reads the pattern and hands it on.
 */
#include "canvas/scrolling/AcceptingScrollView.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "canvas/exchange/PatternDropOwner.h"
#include "canvas/PatternServices.h"
#include "platform/appkit/pasteboard/Pasteboard.h"

QUILLO_DEFINE_CLASS(AcceptingScrollView, TiledScrollView)

AcceptingScrollView::AcceptingScrollView(NSRect frame) : TiledScrollView(frame)
{
    registerForType(PatternPboardType);
}

Ref<AcceptingScrollView> AcceptingScrollView::replacing(ScrollView* existing)
{
    if (!existing)
        return nullptr;
    // Keeps the old view alive to the end, as replacing it in its superview may drop the last
    // other reference.
    Ref<ScrollView> keep(existing);
    Ref<AcceptingScrollView> accepting = makeRef<AcceptingScrollView>(existing->frame());
    Ref<View> document(existing->documentView());
    if (document) {
        // Detached first, so that the document view does not sit in two scroll views at once.
        existing->setDocumentView(nullptr);
        accepting->setDocumentView(document);
    }
    if (View* superview = existing->superview())
        superview->replaceSubview(existing, accepting);
    return accepting;
}

unsigned AcceptingScrollView::draggingEntered(DraggingInfo* info)
{
    if (!owner_ || !info->draggingPasteboard()->types().contains(owner_->pasteboardType()))
        return NSDragOperationNone;
    return NSDragOperationCopy;
}

bool AcceptingScrollView::performDragOperation(DraggingInfo* info)
{
    Ref<Object> pattern = PatternServices::shared().readPatternFromPasteboard(info->draggingPasteboard());
    if (!pattern)
        return false;
    if (owner_)
        owner_->addPattern(pattern, info->draggedImage());
    return true;
}
