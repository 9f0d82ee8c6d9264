// What a drag over the page offers and what a drop of a colour, a pattern or an effects file does.
// Dropped files and foreign data are placed when the drop is concluded (canvas/GraphicViewDroppedFiles.cpp).
#include "canvas/GraphicView.h"
#include "canvas/PasteboardTypes.h"
#include "canvas/PatternServices.h"
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/PatternChange.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "graphics/RotImage.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/ColorPasteboard.h"
#include "platform/appkit/DraggingInfo.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/Window.h"
#include <QFileInfo>
#include <iterator>

namespace {

// Held while an effects file is dragged, these place the file's graphic instead of giving its effects.
constexpr unsigned placeModifiers = NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask;

// Each row gives colorChangeForGraphic the accessors and the name it hands to a SelectorChange, so
// the order of the rows must follow the part codes.
struct ColorPart {
    const char* getter;
    const char* setter;
    const char* name;
};

// The parts a colour can be dropped on, by the part code a graphic answers (1 to 8).
const ColorPart colorParts[] = {
    {"shadColor", "changeShadColor:", "Shadow Color"},
    {"outEndColor", "changeOutEndColor:", "Neon Color"},
    {"outColor", "changeOutColor:", "Outline Color"},
    {"color", "changeColor:", "Basic Color"},
    {"multipleEndColor", "changeMultipleEndColor:", "Multiple End Color"},
    {"multipleStartColor", "changeMultipleStartColor:", "Multiple Start Color"},
    {"fillStartColor", "changeFillStartColor:", "Fill Start Color"},
    {"fillEndColor", "changeFillEndColor:", "Fill End Color"},
};

constexpr int colorTypeCode = 4;

// Only the first name decides, as performDragOperation applies no other: a.quilloFX followed by
// b.png gives true, the reverse order false.
bool carriesEffectsFile(const QStringList& files)
{
    return !files.isEmpty() && QFileInfo(files.first()).suffix() == QLatin1String("quilloFX");
}

}

// A view gets drag messages only for types registered here, so a type that dragOperationAt and
// performDragOperation are to handle must be in this list too.
void GraphicView::registerForDragging()
{
    registerForDraggedTypes(QStringList{NSFilenamesPboardType, NSColorPboardType, PatternPboardType}
                            + RotImage::readableTypes());
}

// The dragging location is in window coordinates, and a null source view makes the conversion
// start from the window.
NSPoint GraphicView::dropPoint(DraggingInfo* info) const
{
    return convertPointFromView(info->draggingLocation(), nullptr);
}

// dragOperationAt raises dragCopyOk but never lowers it, so without this reset a file dragged
// earlier would still allow a copy for the next drag.
unsigned GraphicView::draggingEntered(DraggingInfo* info)
{
    flags_.dragCopyOk = false;
    flags_.dragLinkOk = false;
    flags_.hasFXFile = false;
    return dragOperationAt(info, true);
}

unsigned GraphicView::draggingUpdated(DraggingInfo* info)
{
    return dragOperationAt(info, false);
}

// Tests colour, then pattern, then files, the same order as performDragOperation, so that a drag
// carrying several types is offered what its drop will do.
unsigned GraphicView::dragOperationAt(DraggingInfo* info, bool entering)
{
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    const NSPoint point = dropPoint(info);
    // A null colour turns acceptsColor into a mere question: it looks for a graphic that would
    // take the drop and changes nothing.
    if (types.contains(NSColorPboardType))
        return acceptsColor(nullptr, point) ? NSDragOperationGeneric : NSDragOperationNone;
    if (types.contains(PatternPboardType))
        return acceptsPattern(nullptr, point) ? NSDragOperationCopy : NSDragOperationNone;
    if (!pasteboard->availableTypeFromArray(RotImage::readableTypes()).isEmpty())
        flags_.dragCopyOk = true;
    if (types.contains(NSFilenamesPboardType)) {
        // The file names are read once per drag; later moves, the drop and its conclusion rely on
        // the flag kept here.
        if (entering) {
            flags_.hasFXFile = carriesEffectsFile(pasteboard->propertyListForType(NSFilenamesPboardType));
            if (!flags_.hasFXFile)
                flags_.dragCopyOk = true;
        }
        if (flags_.hasFXFile) {
            if (!acceptsEffect(QString(), point))
                return NSDragOperationNone;
            return (info->modifierFlags() & placeModifiers) ? NSDragOperationCopy : NSDragOperationGeneric;
        }
    }
    // The source must allow copying as well: if its mask holds only NSDragOperationGeneric (4),
    // the test against NSDragOperationCopy (1) gives 0 and the drag is refused.
    return (info->draggingSourceOperationMask() & NSDragOperationCopy) && flags_.dragCopyOk ? NSDragOperationCopy
                                                                                            : NSDragOperationNone;
}

bool GraphicView::performDragOperation(DraggingInfo* info)
{
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    const NSPoint point = dropPoint(info);
    // Stays true for plain files and foreign data, because AppKit sends concludeDragOperation,
    // which places them, only after a true answer here.
    bool done = true;
    if (types.contains(NSColorPboardType)) {
        Ref<Color> color = ColorPasteboard::colorFromPasteboard(pasteboard);
        // The null test must come first: an unreadable colour passed on would count as a question
        // and report success with nothing applied. The pattern branch needs its test for the same
        // reason.
        done = color && acceptsColor(color, point);
    } else if (types.contains(PatternPboardType)) {
        Ref<Object> pattern = PatternServices::shared().readPatternFromPasteboard(pasteboard);
        done = pattern && acceptsPattern(pattern, point);
    } else if (flags_.hasFXFile) {
        const QStringList files = pasteboard->propertyListForType(NSFilenamesPboardType);
        done = !files.isEmpty() && acceptsEffect(files.first(), point);
    }
    if (NSApp)
        NSApp->updateWindows();
    return done;
}

bool GraphicView::acceptsEffect(const QString&, NSPoint)
{
    return false;
}

// ---- Colours and patterns dropped on a graphic

void GraphicView::takeDropOn(Graphic* graphic)
{
    // Raises the window without making it key, so the keyboard stays where the drag came from.
    if (Window* window = this->window())
        window->orderFront();
    selectGraphic(graphic, false);
}

void GraphicView::showDropResult(Graphic* graphic)
{
    cacheAndFlush(graphic->extendedBounds());
    updateInspector();
    if (NSApp)
        NSApp->updateWindows();
}

// Part codes start at 1 and rows at 0, so part 4 gives colorParts[3], "Basic Color". No graphic,
// code 0 or a code above 8 gives null; acceptsColor then still applies the colour, with a null
// change in its scope.
Ref<Change> GraphicView::colorChangeForGraphic(Graphic* graphic, NSPoint point)
{
    const int part = graphic ? graphic->whatWillBeColoredAt(point) : 0;
    if (part < 1 || part > int(std::size(colorParts)))
        return nullptr;
    const ColorPart& p = colorParts[part - 1];
    return makeRef<SelectorChange>(this, QLatin1String(p.getter), QLatin1String(p.setter), colorTypeCode,
                                   QLatin1String(p.name));
}

// The list runs from front to back, so the topmost graphic that accepts takes the drop. The loop
// walks a copy of the list, which stays valid whatever selecting or colouring does to glist_.
bool GraphicView::acceptsColor(const Ref<Color>& color, NSPoint point)
{
    for (const Ref<Graphic>& candidate : GraphicList(glist_)) {
        Graphic* graphic = candidate->colorAcceptorAt(point);
        if (!graphic)
            continue;
        if (!color)
            return true;
        // The acceptor comes back as a plain pointer and need not be the candidate itself, so this
        // reference keeps it alive through the steps below.
        Ref<Graphic> keep(graphic);
        Ref<Change> change = colorChangeForGraphic(graphic, point);
        takeDropOn(graphic);
        {
            // The change spans only the colouring; the scope closes before showDropResult redraws.
            ChangeScope scope(change, this);
            graphic->acceptColor(color, point);
        }
        showDropResult(graphic);
        return true;
    }
    return false;
}

// A pattern the registry does not take is not applied, and the drop is refused.
bool GraphicView::acceptsPattern(const Ref<Object>& pattern, NSPoint point)
{
    for (const Ref<Graphic>& candidate : GraphicList(glist_)) {
        Graphic* graphic = candidate->patternAcceptorAt(point);
        if (!graphic)
            continue;
        // The question is answered before the registry is consulted, so a drag can be offered here
        // and its drop still be refused.
        if (!pattern)
            return true;
        Ref<Object> registered = PatternServices::shared().checkPattern(pattern);
        // Leaves before takeDropOn, so a refused pattern changes neither selection nor window
        // order, and graphics further back are not tried.
        if (!registered)
            return false;
        Ref<Graphic> keep(graphic);
        takeDropOn(graphic);
        {
            ChangeScope scope(makeRef<PatternChange>(this), this);
            // Applies the object the registry returned, which may differ from the one read from
            // the pasteboard.
            graphic->acceptPattern(registered.get(), point);
        }
        if (InspectorServices* inspector = ApplicationServices::shared().inspector())
            inspector->loadFillInspector(this);
        showDropResult(graphic);
        return true;
    }
    return false;
}
