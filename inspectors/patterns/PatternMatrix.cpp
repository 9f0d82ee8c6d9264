/*
 * Lets the grid of patterns answer the mouse and take drops. A press on a filled cell waits
 * briefly to tell a click, which opens the pattern in the editor, from a drag, which goes to the
 * inherited doMouseDown(). Dropped patterns and pattern files are read here and handed to the
 * owning palette. While weAreDragging() holds, pattern drops are refused, so the grid does not
 * take back its own drag.
 */
#include "inspectors/patterns/PatternMatrix.h"
#include "inspectors/patterns/MakePattern.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternSwatch.h"
#include "inspectors/patterns/PatternPalette.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Exception.h"
#include <QFileInfo>
#include <cstdio>

QUILLO_DEFINE_CLASS(PatternMatrix, DragMatrix)

namespace {

// Looks at the suffixes only; whether a file can be read shows at the drop, in loadFile().
bool carriesPatternFile(const QStringList& files)
{
    for (const QString& file : files)
        if (Pattern::isPatternFile(QFileInfo(file).suffix()))
            return true;
    return false;
}

}

PatternMatrix::PatternMatrix() { registerTypes(); }

PatternMatrix::PatternMatrix(NSRect frame, NSSize cellSize, NSSize intercellSpacing)
    : DragMatrix(frame, cellSize, intercellSpacing)
{
    registerTypes();
}

void PatternMatrix::registerTypes()
{
    registerForDraggedTypes({Pattern::PasteboardType, NSFilenamesPboardType});
    // Patterns are deleted in the editor, never from the palette.
    addAction(QStringLiteral("delete"), [](Object*) {
        std::fputs("Delete is pending\n", stdout);
        std::fflush(stdout);
    });
}

PatternPalette* PatternMatrix::palette() const { return dynamic_cast<PatternPalette*>(owner()); }

Pattern* PatternMatrix::patternOf(const Cell* cell)
{
    return cell ? dynamic_cast<Pattern*>(cell->representedObject.get()) : nullptr;
}

void PatternMatrix::mouseDown(Event* event)
{
    // A Control press goes straight to the Nifty2DMatrix handling and skips the click test, so it
    // opens no editor.
    if (event->modifierFlags() & NSControlKeyMask)
        Nifty2DMatrix::mouseDown(event);
    else
        clickOrDrag(event);
}

void PatternMatrix::clickOrDrag(Event* event)
{
    int row = 0, column = 0;
    if (!cellUnderEvent(event, &row, &column))
        return;
    const Cell* cell = cellAt(row, column);
    // A cell without a pattern or without an image can be neither clicked nor dragged.
    if (!patternOf(cell) || cell->image.isNull())
        return;
    Window* window = this->window();
    if (window)
        window->setAcceptsMouseMovedEvents(true);
    constexpr unsigned upOrDrag = NSLeftMouseUpMask | NSLeftMouseDraggedMask;
    const double until = EventClock::shared().now() + ClickSeconds;
    // The last argument leaves the event in the queue, so doMouseDown() still finds the drag that
    // ended the wait. A release within ClickSeconds is a click; a drag, or no event by then,
    // starts the drag handling.
    Ref<Event> next = window ? window->nextEventMatchingMask(upOrDrag, until, RunLoop::EventTrackingMode, false)
                             : EventQueue::shared().nextEvent(upOrDrag, until, RunLoop::EventTrackingMode, false);
    if (next && next->type() == NSLeftMouseUp) {
        if (window)
            window->setAcceptsMouseMovedEvents(false);
        editAPatternInCell(cell);
        return;
    }
    doMouseDown(event);
    if (window)
        window->setAcceptsMouseMovedEvents(false);
}

// The editor is fetched only for a cell that holds a pattern, so that an empty cell does not bring
// its window up.
void PatternMatrix::editAPatternInCell(const Cell* cell)
{
    Pattern* pattern = patternOf(cell);
    MakePattern* editor = pattern ? MakePattern::shared() : nullptr;
    if (editor)
        editor->editPattern(Ref<Pattern>(pattern));
}

unsigned PatternMatrix::draggingEntered(DraggingInfo* info)
{
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    // Tested before the file names, as in performDragOperation(), so a pasteboard that carries
    // both counts as a pattern.
    if (types.contains(Pattern::PasteboardType))
        return weAreDragging() ? NSDragOperationNone : NSDragOperationCopy;
    if (types.contains(NSFilenamesPboardType) && carriesPatternFile(pasteboard->propertyListForType(NSFilenamesPboardType)))
        return info->draggingSourceOperationMask();
    return NSDragOperationNone;
}

unsigned PatternMatrix::draggingUpdated(DraggingInfo*)
{
    return weAreDragging() ? NSDragOperationNone : NSDragOperationCopy;
}

bool PatternMatrix::performDragOperation(DraggingInfo* info)
{
    if (weAreDragging())
        return false;
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    if (types.contains(Pattern::PasteboardType)) {
        Ref<Pattern> pattern = Pattern::readPatternFromPasteboard(pasteboard);
        if (!pattern)
            return false;
        if (palette())
            palette()->addPattern(pattern, info->draggedImage());
        return true;
    }
    if (types.contains(NSFilenamesPboardType)) {
        bool added = false;
        // Each pattern file is tried even after one has been added, since loadFile() stands left
        // of the "or"; one success is enough for the drop to count.
        for (const QString& file : pasteboard->propertyListForType(NSFilenamesPboardType))
            if (Pattern::isPatternFile(QFileInfo(file).suffix()))
                added = loadFile(file) || added;
        return added;
    }
    return false;
}

// An exception ends here as false, so one unreadable file does not stop the rest of a drop.
bool PatternMatrix::loadFile(const QString& path)
{
    Ref<Pattern> pattern;
    try {
        pattern = Pattern::readPatternFromFile(path);
    } catch (const Exception& e) {
        qWarning("PATTERN: %s could not be read: %s", qPrintable(path), qPrintable(e.reason()));
        return false;
    }
    if (!pattern || !palette())
        return false;
    // A file brings no dragged image, so the cell's picture is made from the pattern itself.
    return palette()->addPattern(pattern, PatternSwatch::image(*pattern));
}
