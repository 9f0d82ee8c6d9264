// What a drag over the page offers and what a drop does: a colour, a pattern or an effects file acts
// when it is performed; dropped files and foreign data are placed when the drop is concluded, each file
// read by its kind and placed at the drop point as one undoable creation. Files from another program
// load a moment later from the run loop, so that the other program's drag has finished before anything
// here asks the user a question.
#include "canvas/exchange/GravixImageFiles.h"
#include "canvas/exchange/PageDrop.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "canvas/PatternServices.h"
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/PatternChange.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/ApplicationServices.h"
#include "graphics/pictures/Image.h"
#include "graphics/InspectorServices.h"
#include "graphics/pictures/RotImage.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/pasteboard/ColorPasteboard.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>
#include <QMimeDatabase>
#include <iterator>

namespace {

// Held while an effects file is dragged, these place the file's graphic instead of giving its effects.
constexpr unsigned placeModifiers = NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask;

// One row per part: the selectors that read and set its colour, and the name its change carries.
// colorChangeForGraphic hands all three to a SelectorChange.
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

// The first file decides for the whole drag: an effects file followed by a text file counts as an
// effects drag.
bool carriesEffectsFile(const QStringList& files)
{
    return !files.isEmpty() && QFileInfo(files.first()).suffix() == QLatin1String("quilloFX");
}

}

// The image types come from the same list that dragOperationAt asks the pasteboard for, so the two
// stay in step.
void PageDrop::registerForDragging()
{
    page_.registerForDraggedTypes(QStringList{NSFilenamesPboardType, NSColorPboardType, PatternPboardType}
                            + RotImage::readableTypes());
}

NSPoint PageDrop::dropPoint(DraggingInfo* info) const
{
    // A null view stands for the window's coordinates, in which the dragging location is given.
    return page_.convertPointFromView(info->draggingLocation(), nullptr);
}

// Clears the flags left by the previous drag. dragOperationAt only ever raises the copy flag, and
// hasFXFile must last until performDragOperation and concludeDragOperation have read it.
unsigned PageDrop::draggingEntered(DraggingInfo* info)
{
    page_.state().flags.dragCopyOk = false;
    page_.state().flags.dragLinkOk = false;
    page_.state().flags.hasFXFile = false;
    return dragOperationAt(info, true);
}

unsigned PageDrop::draggingUpdated(DraggingInfo* info)
{
    return dragOperationAt(info, false);
}

// Colours are tried first, then patterns, then files and images, so a pasteboard with several
// types is treated as the earliest of these. performDragOperation tests in the same order, which
// keeps the offer and the drop in agreement.
unsigned PageDrop::dragOperationAt(DraggingInfo* info, bool entering)
{
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    const NSPoint point = dropPoint(info);
    // A null colour only asks whether a graphic at the point would take one; nothing is changed
    // while hovering.
    if (types.contains(NSColorPboardType))
        return acceptsColor(nullptr, point) ? NSDragOperationGeneric : NSDragOperationNone;
    if (types.contains(PatternPboardType))
        return acceptsPattern(nullptr, point) ? NSDragOperationCopy : NSDragOperationNone;
    if (!pasteboard->availableTypeFromArray(RotImage::readableTypes()).isEmpty())
        page_.state().flags.dragCopyOk = true;
    if (types.contains(NSFilenamesPboardType)) {
        // The file list is read once, on entry. Later updates rely on the flags, which is why
        // draggingUpdated must not reset them.
        if (entering) {
            page_.state().flags.hasFXFile = carriesEffectsFile(pasteboard->propertyListForType(NSFilenamesPboardType));
            if (!page_.state().flags.hasFXFile)
                page_.state().flags.dragCopyOk = true;
        }
        // An effects file needs a taker at the point, tested anew on each move, and a held
        // modifier turns the offer from generic to copy.
        if (page_.state().flags.hasFXFile) {
            if (!page_.acceptsEffect(QString(), point))
                return NSDragOperationNone;
            return (info->modifierFlags() & placeModifiers) ? NSDragOperationCopy : NSDragOperationGeneric;
        }
    }
    // Both conditions must hold: a source that offers only linking gets none, even when the page
    // could read the data.
    return (info->draggingSourceOperationMask() & NSDragOperationCopy) && page_.state().flags.dragCopyOk ? NSDragOperationCopy
                                                                                            : NSDragOperationNone;
}

bool PageDrop::performDragOperation(DraggingInfo* info)
{
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    const NSPoint point = dropPoint(info);
    // Stays true for plain files and foreign data, because a refusal here would keep
    // concludeDragOperation, which places them, from being called.
    bool done = true;
    if (types.contains(NSColorPboardType)) {
        Ref<Color> color = ColorPasteboard::colorFromPasteboard(pasteboard);
        // The null test comes first: acceptsColor takes a null colour as a question and would
        // answer true without colouring anything.
        done = color && acceptsColor(color, point);
    } else if (types.contains(PatternPboardType)) {
        Ref<Object> pattern = PatternServices::shared().readPatternFromPasteboard(pasteboard);
        // As with colours, an unreadable pattern must not reach acceptsPattern as null, where it
        // would count as a question.
        done = pattern && acceptsPattern(pattern, point);
    } else if (page_.state().flags.hasFXFile) {
        const QStringList files = pasteboard->propertyListForType(NSFilenamesPboardType);
        done = !files.isEmpty() && page_.acceptsEffect(files.first(), point);
    }
    if (NSApp)
        NSApp->updateWindows();
    return done;
}

// Takes no effect at all. The drag methods ask the page's acceptsEffect, not this one.
bool PageDrop::acceptsEffect(const QString&, NSPoint)
{
    return false;
}

// ---- Colours and patterns dropped on a graphic

void PageDrop::takeDropOn(Graphic* graphic)
{
    if (Window* window = page_.window())
        window->orderFront();
    // Runs before the callers open their ChangeScope, so the selection is made outside the
    // recorded change.
    page_.selectGraphic(graphic, false);
}

void PageDrop::showDropResult(Graphic* graphic)
{
    // The bounds are read after the change, so the redrawn area fits the graphic as it now is.
    page_.cacheAndFlush(graphic->extendedBounds());
    page_.updateInspector();
    if (NSApp)
        NSApp->updateWindows();
}

// Part codes start at 1 and the table at 0: code 4 picks colorParts[3], the "Basic Color" row. A
// null graphic, code 0 or a code above 8 gives no change.
Ref<Change> PageDrop::colorChangeForGraphic(Graphic* graphic, NSPoint point)
{
    const int part = graphic ? graphic->whatWillBeColoredAt(point) : 0;
    if (part < 1 || part > int(std::size(colorParts)))
        return nullptr;
    const ColorPart& p = colorParts[part - 1];
    return makeRef<SelectorChange>(&page_, QLatin1String(p.getter), QLatin1String(p.setter), colorTypeCode,
                                   QLatin1String(p.name));
}

bool PageDrop::acceptsColor(const Ref<Color>& color, NSPoint point)
{
    // Walks a copy of the list, so the loop holds even if selecting or changing a graphic alters
    // the page's own. The first graphic to name an acceptor ends the search.
    for (const Ref<Graphic>& candidate : GraphicList(page_.state().glist)) {
        Graphic* graphic = candidate->colorAcceptorAt(point);
        if (!graphic)
            continue;
        if (!color)
            return true;
        // Holds the acceptor, known only by a bare pointer, through the selection, the change and
        // the redraw.
        Ref<Graphic> keep(graphic);
        Ref<Change> change = colorChangeForGraphic(graphic, point);
        takeDropOn(graphic);
        {
            // The inner block ends the scope before showDropResult, so the redraw and the
            // inspectors come after the change is complete.
            ChangeScope scope(change, &page_);
            graphic->acceptColor(color, point);
        }
        showDropResult(graphic);
        return true;
    }
    return false;
}

// A pattern the registry does not take is not applied, and the drop is refused.
bool PageDrop::acceptsPattern(const Ref<Object>& pattern, NSPoint point)
{
    for (const Ref<Graphic>& candidate : GraphicList(page_.state().glist)) {
        Graphic* graphic = candidate->patternAcceptorAt(point);
        if (!graphic)
            continue;
        if (!pattern)
            return true;
        // Reached only on a real drop, so hovering never consults the registry. A refusal returns
        // before takeDropOn and leaves window and selection alone, and it is the registry's
        // object, not the dropped one, that gets applied.
        Ref<Object> registered = PatternServices::shared().checkPattern(pattern);
        if (!registered)
            return false;
        Ref<Graphic> keep(graphic);
        takeDropOn(graphic);
        {
            ChangeScope scope(makeRef<PatternChange>(&page_), &page_);
            graphic->acceptPattern(registered.get(), point);
        }
        // The fill inspector is reloaded on its own here, in addition to the general update in
        // showDropResult.
        if (InspectorServices* inspector = ApplicationServices::shared().inspector())
            inspector->loadFillInspector(&page_);
        showDropResult(graphic);
        return true;
    }
    return false;
}

namespace {

bool sameExtension(const QString& extension, const char* wanted)
{
    return extension.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// Rich text by its extension, or a file whose contents are plain text.
bool isTextFile(const QString& path, const QString& extension)
{
    if (sameExtension(extension, "rtf"))
        return true;
    // Static, so the MIME database object is built once. Types derived from plain text, such as
    // program sources, also pass.
    static const QMimeDatabase mimeTypes;
    return mimeTypes.mimeTypeForFile(path).inherits(QStringLiteral("text/plain"));
}

void showImportFailure(const QString& path)
{
    NSRunAlertPanel(QString(), Image::importFailureMessage(path), QString());
}

}

// Only regular files are read: a folder or a device dropped here is not importable.
PageDrop::DroppedFileKind PageDrop::kindOfDroppedFile(const QString& path) const
{
    const QFileInfo file(path);
    // A symbolic link to a regular file passes, since isFile follows links.
    if (!file.isFile())
        return NotImportable;
    const QString extension = file.suffix();
    if (sameExtension(extension, "quilloImage"))
        return GraphicListFile;
    if (sameExtension(extension, "GXimage"))
        return GravixImageFile;
    if (sameExtension(extension, "quilloFX"))
        return EffectsFile;
    // Images are tested before text, so an image format that is itself written as text is not
    // placed as its source. The text test comes last because it may have to read the file's
    // contents.
    if (isNXImageFile(extension))
        return ImageFile;
    if (isTextFile(path, extension))
        return TextFile;
    return NotImportable;
}

bool PageDrop::isNXImageFile(const QString& extension) const
{
    // The list lookup needs lower case, so "TIFF" and "tiff" are treated alike; the page's own
    // importer is asked with the extension as written.
    const QString lower = extension.toLower();
    return PlatformImage::imageFileTypes().contains(lower) || lower == QLatin1String("ps")
           || page_.canImportOtherImageType(extension);
}

Ref<Graphic> PageDrop::graphicForImageFile(const QString& path, bool)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    // Repeats the first two tests of isNXImageFile, so what remains is a file that only the page's
    // importer can read.
    if (!PlatformImage::imageFileTypes().contains(extension) && extension != QLatin1String("ps"))
        return page_.importOtherImageType(path);
    Ref<Image> image = Graphic::make<Image>();
    return image->initWithFile(path) ? image : nullptr;
}

Ref<Graphic> PageDrop::graphicForQuilloImageFile(const QString& path)
{
    return GraphicView::graphicFromFile(path);
}

Ref<Graphic> PageDrop::graphicForGravixImageFile(const QString& path, NSPoint point)
{
    return GravixImageFiles::graphicForGravixImageFile(path, point);
}

// The type picks the reader: 0 an image, 1 a graphic list, 2 a legacy text effect. Any other value
// leaves the graphic null and the answer false, as does a failed read. No alert is shown here;
// createGraphicForDraggedFile shows one for images.
bool PageDrop::createImageForDraggedFile(const QString& path, NSPoint point, bool doLink, int type)
{
    Ref<Graphic> graphic;
    if (type == 0) {
        graphic = page_.graphicForImageFile(path, doLink);
        const float one = 1;
        // Only images are adjusted to the page's zoom, and at zoom 1 the step is skipped.
        if (graphic && page_.state().zoom != 1)
            graphic->zoomGraphicTo(&page_.state().zoom, &one);
    } else if (type == 1) {
        graphic = graphicForQuilloImageFile(path);
    } else if (type == 2) {
        graphic = graphicForGravixImageFile(path, point);
    }
    // A text effect read from a legacy file already stands where it was dropped.
    return graphic && page_.placeGraphic(graphic.get(), point, type != 2);
}

// Answers 1 when the graphic was placed, 0 when the file is neither image nor text, and -1 when it
// was tried and failed. The user sees an alert only for -1.
int PageDrop::createGraphicForDraggedFile(const QString& path, NSPoint point, bool doLink)
{
    const DroppedFileKind kind = kindOfDroppedFile(path);
    bool placed = false, pastLimits = false;
    if (kind == ImageFile) {
        placed = createImageForDraggedFile(path, point, doLink, 0);
    } else if (kind == TextFile) {
        Ref<TextGraphic> text = Graphic::make<TextGraphic>();
        // pastLimits tells a text that exceeds the limits from one that cannot be read or placed,
        // and so selects the alert below.
        placed = text->initWithContentsOfFile(path, &page_, &pastLimits) && page_.placeGraphic(text.get(), point, true);
    } else {
        return 0;
    }
    if (placed)
        return 1;
    if (pastLimits)
        NSRunAlertPanel(QString(), TextGraphic::pastLimitsMessage(), QString());
    else
        showImportFailure(path);
    return -1;
}

bool PageDrop::loadFile(const QString& path, const QString& extension, bool doLink, NSPoint point)
{
    if (sameExtension(extension, "quilloImage"))
        return createImageForDraggedFile(path, point, doLink, 1);
    if (sameExtension(extension, "GXimage"))
        return createImageForDraggedFile(path, point, doLink, 2);
    // A failure of -1 counts as handled too, since the user has already been told; only 0 reports
    // the file as not taken.
    return createGraphicForDraggedFile(path, point, doLink) != 0;
}

bool PageDrop::loadDroppedFiles(const QStringList& files, NSPoint point)
{
    bool loaded = false;
    // The call stands left of the "or" so that it runs for each file: with three files of which
    // the first loads, the other two are still read.
    for (const QString& path : files)
        loaded = page_.loadFile(path, QFileInfo(path).suffix(), false, point) || loaded;
    return loaded;
}

// The closure holds a reference to the page and copies of the paths and the converted point, so it
// needs neither the dragging info nor this object when it runs after the delay.
void PageDrop::fixImageProblem(const QStringList& files, NSPoint point)
{
    Ref<GraphicView> page(&page_);
    const DroppedFiles dropped{files, point};
    RunLoop::current().performAfterDelay([page, dropped] { page->loadTheFilesInDict(dropped); }, PageDrop::DeferredDropDelay,
                                         {RunLoop::DefaultMode}, &page_);
}

// The deferred half of concludeDragOperation. The pasteboard is not kept, so when no file loads
// there is no attempt to paste foreign data.
void PageDrop::loadTheFilesInDict(const DroppedFiles& dropped)
{
    if (Window* window = page_.window())
        window->makeKeyAndOrderFront();
    if (loadDroppedFiles(dropped.files, dropped.point))
        finishDrop();
}

void PageDrop::concludeDragOperation(DraggingInfo* info)
{
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    // These three were dealt with in performDragOperation; going on would place the same drop a
    // second time.
    if (types.contains(NSColorPboardType) || types.contains(PatternPboardType) || page_.state().flags.hasFXFile)
        return;
    const NSPoint point = dropPoint(info);
    bool loaded = false;
    if (types.contains(NSFilenamesPboardType)) {
        const QStringList files = pasteboard->propertyListForType(NSFilenamesPboardType);
        // A null dragging source means that the drag came from another program.
        if (!info->draggingSource() && page_.needToFixImageProblem(info)) {
            fixImageProblem(files, point);
            // Leaves without finishDrop, which loadTheFilesInDict calls once the files have
            // loaded.
            return;
        }
        loaded = loadDroppedFiles(files, point);
    }
    // Foreign data is tried only when no file loaded, so a pasteboard with both a file and its
    // picture places one of them, not both.
    if (loaded || page_.pasteForeignDataFromPasteboard(pasteboard, point))
        finishDrop();
}

// The common end of immediate and deferred drops, reached only after something was taken. The
// current graphic is cleared before the inspectors and windows update, so they show the page
// without it.
void PageDrop::finishDrop()
{
    page_.setCurrentGraphic(nullptr);
    if (Window* window = page_.window())
        window->makeKeyAndOrderFront();
    page_.updateInspector();
    if (NSApp)
        NSApp->updateWindows();
}
