// Dropped files and foreign data: each file is read by its kind and placed at the drop point as one
// undoable creation. Files from another program load a moment later from the run loop, so that the
// other program's drag has finished before anything here asks the user a question.
#include "canvas/GraphicView.h"
#include "canvas/GravixImageFiles.h"
#include "canvas/PasteboardTypes.h"
#include "graphics/Image.h"
#include "graphics/TextGraphic.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/DraggingInfo.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PlatformImage.h"
#include "platform/appkit/Presenter.h"
#include "platform/appkit/RunLoop.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

// Takes the extension without its dot, so "RTF" matches "rtf" but ".rtf" does not.
bool sameExtension(const QString& extension, const char* wanted)
{
    return extension.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// Rich text by its extension, or a file whose contents are plain text.
bool isTextFile(const QString& path, const QString& extension)
{
    if (sameExtension(extension, "rtf"))
        return true;
    // One database serves all calls. Because inherits also accepts types derived from plain text,
    // a C source file counts as text.
    static const QMimeDatabase mimeTypes;
    return mimeTypes.mimeTypeForFile(path).inherits(QStringLiteral("text/plain"));
}

void showImportFailure(const QString& path)
{
    NSRunAlertPanel(QString(), Image::importFailureMessage(path), QString());
}

}

// Only regular files are read: a folder or a device dropped here is not importable.
GraphicView::DroppedFileKind GraphicView::kindOfDroppedFile(const QString& path) const
{
    const QFileInfo file(path);
    if (!file.isFile())
        return NotImportable;
    const QString extension = file.suffix();
    if (sameExtension(extension, "quilloImage"))
        return GraphicListFile;
    if (sameExtension(extension, "GXimage"))
        return GravixImageFile;
    if (sameExtension(extension, "quilloFX"))
        return EffectsFile;
    // Images are tested before text: a .ps file consists of readable characters too and could
    // otherwise be taken for a text file.
    if (isNXImageFile(extension))
        return ImageFile;
    if (isTextFile(path, extension))
        return TextFile;
    return NotImportable;
}

bool GraphicView::isNXImageFile(const QString& extension) const
{
    const QString lower = extension.toLower();
    return PlatformImage::imageFileTypes().contains(lower) || lower == QLatin1String("ps")
           || canImportOtherImageType(extension);
}

Ref<Graphic> GraphicView::graphicForImageFile(const QString& path, bool)
{
    // Makes the same split as isNXImageFile: platform types and "ps" are read by Image, anything
    // else goes to the importer. Null means that the file could not be read.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (!PlatformImage::imageFileTypes().contains(extension) && extension != QLatin1String("ps"))
        return importOtherImageType(path);
    Ref<Image> image = Graphic::make<Image>();
    return image->initWithFile(path) ? image : nullptr;
}

Ref<Graphic> GraphicView::graphicForQuilloImageFile(const QString& path)
{
    return graphicFromFile(path);
}

Ref<Graphic> GraphicView::graphicForGravixImageFile(const QString& path, NSPoint point)
{
    return GravixImageFiles::graphicForGravixImageFile(path, point);
}

// Type 0 reads an ordinary image, 1 a quilloImage file and 2 a GXimage file; any other type leaves
// the graphic null and gives false.
bool GraphicView::createImageForDraggedFile(const QString& path, NSPoint point, bool doLink, int type)
{
    Ref<Graphic> graphic;
    if (type == 0) {
        graphic = graphicForImageFile(path, doLink);
        // A variable because zoomGraphicTo takes both zooms by address; at a page zoom of 1 the
        // two would be equal and the call is skipped.
        const float one = 1;
        if (graphic && zoom_ != 1)
            graphic->zoomGraphicTo(&zoom_, &one);
    } else if (type == 1) {
        graphic = graphicForQuilloImageFile(path);
    } else if (type == 2) {
        graphic = graphicForGravixImageFile(path, point);
    }
    // A text effect read from a legacy file already stands where it was dropped.
    return graphic && placeGraphic(graphic.get(), point, type != 2);
}

// Gives 1 when the graphic was placed, 0 without any message when the kind is not handled here,
// and -1 when reading or placing failed and the user has been told.
int GraphicView::createGraphicForDraggedFile(const QString& path, NSPoint point, bool doLink)
{
    const DroppedFileKind kind = kindOfDroppedFile(path);
    bool placed = false;
    if (kind == ImageFile) {
        placed = createImageForDraggedFile(path, point, doLink, 0);
    } else if (kind == TextFile) {
        Ref<TextGraphic> text = Graphic::make<TextGraphic>();
        placed = text->initWithContentsOfFile(path, this) && placeGraphic(text.get(), point, true);
    } else {
        return 0;
    }
    if (placed)
        return 1;
    showImportFailure(path);
    return -1;
}

bool GraphicView::loadFile(const QString& path, const QString& extension, bool doLink, NSPoint point)
{
    if (sameExtension(extension, "quilloImage"))
        return createImageForDraggedFile(path, point, doLink, 1);
    if (sameExtension(extension, "GXimage"))
        return createImageForDraggedFile(path, point, doLink, 2);
    // A result of -1 counts as loaded too: the failure has been shown, and concludeDragOperation
    // then does not go on to paste the same drag as foreign data.
    return createGraphicForDraggedFile(path, point, doLink) != 0;
}

bool GraphicView::loadDroppedFiles(const QStringList& files, NSPoint point)
{
    bool loaded = false;
    for (const QString& path : files)
        loaded = loadFile(path, QFileInfo(path).suffix(), false, point) || loaded;
    return loaded;
}

void GraphicView::fixImageProblem(const QStringList& files, NSPoint point)
{
    // The delayed call holds its own reference to the page and copies of the names and the point,
    // since the dragging info is not available once the drag has ended.
    Ref<GraphicView> page(this);
    const DroppedFiles dropped{files, point};
    RunLoop::current().performAfterDelay([page, dropped] { page->loadTheFilesInDict(dropped); }, DeferredDropDelay,
                                         {RunLoop::DefaultMode}, this);
}

void GraphicView::loadTheFilesInDict(const DroppedFiles& dropped)
{
    // The window comes forward before the files are read, so that a failure alert appears over the
    // page it concerns.
    if (Window* window = this->window())
        window->makeKeyAndOrderFront();
    if (loadDroppedFiles(dropped.files, dropped.point))
        finishDrop();
}

void GraphicView::concludeDragOperation(DraggingInfo* info)
{
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    // performDragOperation has already dealt with these; going on would paste the same data a
    // second time as foreign data.
    if (types.contains(NSColorPboardType) || types.contains(PatternPboardType) || flags_.hasFXFile)
        return;
    const NSPoint point = dropPoint(info);
    bool loaded = false;
    if (types.contains(NSFilenamesPboardType)) {
        const QStringList files = pasteboard->propertyListForType(NSFilenamesPboardType);
        // A drag without a source object comes from another program; only such a drag can be put
        // off.
        if (!info->draggingSource() && needToFixImageProblem(info)) {
            fixImageProblem(files, point);
            // Nothing is finished yet: loadTheFilesInDict calls finishDrop once the files are in.
            return;
        }
        loaded = loadDroppedFiles(files, point);
    }
    // Foreign data is tried only if no file was loaded, which also covers drags that carry no file
    // names at all.
    if (loaded || pasteForeignDataFromPasteboard(pasteboard, point))
        finishDrop();
}

// Ends both the immediate and the delayed path, and unlike takeDropOn makes the window key.
void GraphicView::finishDrop()
{
    setCurrentGraphic(nullptr);
    if (Window* window = this->window())
        window->makeKeyAndOrderFront();
    updateInspector();
    if (NSApp)
        NSApp->updateWindows();
}
