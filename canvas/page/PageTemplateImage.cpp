/*
 * Loads, shows, hides and removes the picture behind a page's graphics. A file picked with the
 * load command goes through initTemplateFromFile, which reads it, hands it to the page and
 * redraws. A file named by a document goes through reinitTemplateFromFile, which adopts the image
 * without redrawing and, when that fails, offers to look for it. The image, its path and its two
 * flags live in the page's state, and many steps call one another through the page's methods.
 */
#include "canvas/page/PageTemplateImage.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/NamedFileFolders.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>
#include <utility>

namespace {

QString backgroundTitle() { return localized("vorlanLib", "Background Image"); }

QString withPath(const char* message, const QString& path)
{
    return localized("vorlanLib", message).replace(QLatin1String("%s"), path);
}

// One picture or graphic-list file.
PanelAnswer runBackgroundPanel()
{
    OpenPanelRequest request;
    request.title = localized("vorlanLib", "Open Background Image");
    request.allowedFileTypes = PlatformImage::imageFileTypes() + QStringList{QStringLiteral("quilloImage")};
    return Presenter::current()->runOpenPanel(request);
}

}

void PageTemplateImage::registerCommands()
{
    page_.addAction(QStringLiteral("loadTemplateImage"), [this](Object* sender) { page_.loadTemplateImage(sender); });
    page_.addAction(QStringLiteral("removeTemplateImage"), [this](Object* sender) { page_.removeTemplateImage(sender); });
    page_.addAction(QStringLiteral("hideShowBgImage"), [this](Object* sender) { page_.hideShowBgImage(sender); });
}

void PageTemplateImage::adoptTemplateImage(Ref<BackgroundImage> image)
{
    // The image is given the address of a member of this object, so this object has to stay in
    // place for as long as the image uses its page.
    if (image)
        image->setPage(&adapter_);
    page_.state().templateImage = std::move(image);
}

void PageTemplateImage::loadTemplateImage()
{
    page_.sendToWindowDelegate(QStringLiteral("clearEditor"));
    const PanelAnswer answer = runBackgroundPanel();
    if (answer.ok) {
        page_.state().templateImagePath = answer.path();
        page_.initTemplateFromFile(page_.state().templateImagePath);
    }
    page_.updateInspector();
}

bool PageTemplateImage::initTemplateFromFile(const QString& path)
{
    Ref<BackgroundImage> image;
    // Only this exact spelling of the suffix is taken as a graphic list; when that yields no
    // picture, the file is tried as an ordinary image.
    if (QFileInfo(path).suffix() == QLatin1String("quilloImage"))
        image = page_.imageFromQuilloFile(path);
    if (!image) {
        image = Graphic::make<BackgroundImage>();
        if (!image->initFromFile(path, &adapter_))
            image = {};
    }
    if (!image) {
        NSRunAlertPanel(backgroundTitle(), withPath("Could not load background image file '%s'.", path),
                        localized("vorlanLib", "OK"));
        return false;
    }
    showTemplateImage(image, path);
    return true;
}

// The graphics are drawn to TIFF by a page of their own, so nothing of this page changes.
Ref<BackgroundImage> PageTemplateImage::imageFromQuilloFile(const QString& path)
{
    Ref<Graphic> graphic = GraphicView::graphicFromFile(path);
    if (!graphic)
        return nullptr;
    const QByteArray tiff = page_.dataForTIFFUsingList({graphic});
    Ref<BackgroundImage> image = Graphic::make<BackgroundImage>();
    return !tiff.isEmpty() && image->initWithData(tiff) ? image : nullptr;
}

void PageTemplateImage::showTemplateImage(Ref<BackgroundImage> image, const QString& path)
{
    // The image and its flags are set first, so that the redrawing of the cache below already
    // finds them.
    adoptTemplateImage(image);
    page_.state().templateImagePath = path;
    page_.state().hasImage = page_.state().imageVisible = true;
    page_.cache(page_.bounds());
    page_.flushWindow();
    page_.dirty();
}

// While a document is read, the path its page names is read only inside the document's folders
// (NamedFileFolders); a path that leads elsewhere is treated as a file that is gone.
bool PageTemplateImage::reinitTemplateFromFile(const QString& path)
{
    const QString file = NamedFileFolders::resolve(path);
    Ref<BackgroundImage> image = Graphic::make<BackgroundImage>();
    if (!file.isEmpty() && image->initFromFile(file, &adapter_)) {
        adoptTemplateImage(image);
        // The resolved path is kept, not the one the document named. hasImage and imageVisible are
        // not touched, so a hidden background stays hidden.
        page_.state().templateImagePath = file;
        return true;
    }
    const int answer = NSRunAlertPanel(backgroundTitle(),
                                       withPath("Could not find background image file '%s'. Do you wish to find it?.", path),
                                       localized("vorlanLib", "Find..."), localized("vorlanLib", "Cancel"));
    // findTemplate runs only after "Find..." and comes back to this method with the chosen file,
    // so one that cannot be read raises the alert again until a file loads or the person cancels.
    if (answer != NSAlertDefaultReturn || !page_.findTemplate(path))
        page_.unlinkTemplate();
    return true;
}

// The file the person chose may lie anywhere.
bool PageTemplateImage::findTemplate()
{
    const PanelAnswer answer = runBackgroundPanel();
    if (!answer.ok)
        return false;
    page_.state().templateImagePath = answer.path();
    // Lifts the folder limit for the reading below. It lasts until this method returns, so it has
    // to be a named variable.
    NamedFileFolders::Scope chosen(NamedFileFolders::Anywhere);
    // reinitTemplateFromFile answers true even when it ended by removing the background, so the
    // image itself shows whether one was loaded.
    return page_.reinitTemplateFromFile(page_.state().templateImagePath) && page_.state().templateImage;
}

void PageTemplateImage::unlinkTemplate()
{
    page_.state().hasImage = page_.state().imageVisible = false;
    page_.state().templateImagePath.clear();
    page_.state().templateImage = {};
    // A page without a window is taken to be still in reading: the loss is noted in the flag
    // instead of marking the page edited, until takeChangedWhileRead collects it.
    if (page_.window())
        page_.dirty();
    else
        changedWhileRead_ = true;
}

bool PageTemplateImage::takeChangedWhileRead()
{
    return std::exchange(changedWhileRead_, false);
}

void PageTemplateImage::removeTemplateImage()
{
    page_.unlinkTemplate();
    page_.cleanUpDirt();
    page_.updateInspector();
}

void PageTemplateImage::hideShowBgImage()
{
    page_.state().imageVisible = !page_.state().imageVisible;
    // The background lies behind all the graphics, so the whole page is drawn again, not just a
    // part.
    page_.cache(page_.bounds());
    page_.flushWindow();
    page_.dirty();
}

std::optional<bool> PageTemplateImage::validateMenuItem(MenuItem* item)
{
    const QString& action = item->action();
    if (action == QLatin1String("removeTemplateImage"))
        return page_.state().hasImage && page_.state().templateImage;
    // No value, unlike false, tells the caller that this item is not decided here.
    if (action != QLatin1String("hideShowBgImage"))
        return std::nullopt;
    // The title names what the command would do next, so a visible image gives "Hide Image".
    const QString title = localized("vorlanLib", page_.state().imageVisible ? "Hide Image" : "Show Image");
    if (item->title() != title)
        item->setTitle(title);
    return page_.state().hasImage && page_.state().templateImage;
}
