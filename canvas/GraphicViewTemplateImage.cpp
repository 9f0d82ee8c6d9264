// The page's background image: a picture or graphic-list file shown behind the graphics, kept apart
// from the graphic list and remembered by its file's path.
#include "canvas/GraphicViewVorlanDesign.h"
#include "graphics/BackgroundImage.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/PlatformImage.h"
#include "platform/appkit/Presenter.h"
#include "platform/foundation/NamedFileFolders.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>
#include <utility>

// What the background image asks of its page: the page's size, colour and zoom.
class GraphicViewVorlanDesign::TemplatePage : public BackgroundImage::Page {
public:
    // Holds a reference, not a copy, so each question is answered with the page's current size,
    // colour or zoom. It must not outlive that page.
    explicit TemplatePage(const GraphicViewVorlanDesign& page) : page_(page) {}
    NSSize pageSize() const override { return page_.bounds().size; }
    Ref<Color> pageColor() const override { return page_.bgColor(); }
    float pageZoom() const override { return page_.zoom(); }

private:
    const GraphicViewVorlanDesign& page_;
};

namespace {

QString backgroundTitle() { return localized("vorlanLib", "Background Image"); }

QString withPath(const char* message, const QString& path)
{
    // The text is looked up with its %s still in place, so the path does not become part of the
    // key; replace() then fills in each %s of the localized text.
    return localized("vorlanLib", message).replace(QLatin1String("%s"), path);
}

// One picture or graphic-list file.
PanelAnswer runBackgroundPanel()
{
    OpenPanelRequest request;
    request.title = localized("vorlanLib", "Open Background Image");
    // Without the added quilloImage type the panel would not offer the graphic lists that
    // initTemplateFromFile can draw.
    request.allowedFileTypes = PlatformImage::imageFileTypes() + QStringList{QStringLiteral("quilloImage")};
    return Presenter::current()->runOpenPanel(request);
}

}

GraphicViewVorlanDesign::~GraphicViewVorlanDesign() = default;

void GraphicViewVorlanDesign::registerTemplateImageCommands()
{
    addAction(QStringLiteral("loadTemplateImage"), [this](Object* sender) { loadTemplateImage(sender); });
    addAction(QStringLiteral("removeTemplateImage"), [this](Object* sender) { removeTemplateImage(sender); });
    addAction(QStringLiteral("hideShowBgImage"), [this](Object* sender) { hideShowBgImage(sender); });
}

BackgroundImage* GraphicViewVorlanDesign::templateImage() const
{
    // Null both when the page has no image and when the graphic held is not a BackgroundImage.
    return dynamic_cast<BackgroundImage*>(templateImage_.get());
}

Graphic* GraphicViewVorlanDesign::backgroundImage() const
{
    // A hidden image is reported as none but stays in templateImage_, so showing it again needs no
    // file.
    return imageVisible_ ? templateImage_.get() : nullptr;
}

GraphicViewVorlanDesign::TemplatePage* GraphicViewVorlanDesign::templatePage()
{
    // Made on first use and kept by the page, so successive images share one object and the
    // pointer handed out remains the page's own.
    if (!templatePage_)
        templatePage_ = std::make_shared<TemplatePage>(*this);
    return templatePage_.get();
}

// The image takes the page's colour and zoom.
void GraphicViewVorlanDesign::adoptTemplateImage(Ref<BackgroundImage> image)
{
    // Has to come before the move below, which leaves image empty. A null image is accepted and
    // leaves the page without one.
    if (image)
        image->setPage(templatePage());
    templateImage_ = std::move(image);
}

void GraphicViewVorlanDesign::loadTemplateImage(Object*)
{
    // Sent before the panel opens, so it also happens when the panel is then cancelled.
    sendToWindowDelegate(QStringLiteral("clearEditor"));
    const PanelAnswer answer = runBackgroundPanel();
    if (answer.ok) {
        templateImagePath_ = answer.path();
        initTemplateFromFile(templateImagePath_);
    }
    updateInspector();
}

// Tries up to two readers: a quilloImage file is first drawn as graphics, and if that gives
// nothing, or the suffix differs, the file is read as a picture. The suffix comparison is
// case-sensitive. If both fail, an alert is shown and the image on the page stays as it was.
bool GraphicViewVorlanDesign::initTemplateFromFile(const QString& path)
{
    Ref<BackgroundImage> image;
    if (QFileInfo(path).suffix() == QLatin1String("quilloImage"))
        image = imageFromQuilloFile(path);
    if (!image) {
        image = Graphic::make<BackgroundImage>();
        // A failed read drops the half-made object, so the single null test below covers both
        // readers.
        if (!image->initFromFile(path, templatePage()))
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
Ref<BackgroundImage> GraphicViewVorlanDesign::imageFromQuilloFile(const QString& path)
{
    Ref<Graphic> graphic = graphicFromFile(path);
    if (!graphic)
        return nullptr;
    const QByteArray tiff = dataForTIFFUsingList({graphic});
    Ref<BackgroundImage> image = Graphic::make<BackgroundImage>();
    // Null tells initTemplateFromFile to try the file as a picture. Empty data is ruled out before
    // initWithData is called. No page is passed here; adoptTemplateImage sets it later.
    return !tiff.isEmpty() && image->initWithData(tiff) ? image : nullptr;
}

void GraphicViewVorlanDesign::showTemplateImage(Ref<BackgroundImage> image, const QString& path)
{
    adoptTemplateImage(image);
    templateImagePath_ = path;
    // A new image is shown even if the previous one had been hidden.
    hasImage_ = imageVisible_ = true;
    cache(bounds());
    flushWindow();
    dirty();
}

// While a document is read, the path its page names is read only inside the document's folders
// (NamedFileFolders); a path that leads elsewhere is treated as a file that is gone.
bool GraphicViewVorlanDesign::reinitTemplateFromFile(const QString& path)
{
    const QString file = NamedFileFolders::resolve(path);
    Ref<BackgroundImage> image = Graphic::make<BackgroundImage>();
    // On success the flags hasImage_ and imageVisible_ are left as they stand, unlike in
    // showTemplateImage, and nothing is redrawn.
    if (!file.isEmpty() && image->initFromFile(file, templatePage())) {
        adoptTemplateImage(image);
        // Keeps the resolved path, which may differ from the one passed in.
        templateImagePath_ = file;
        return true;
    }
    const int answer = NSRunAlertPanel(backgroundTitle(),
                                       withPath("Could not find background image file '%s'. Do you wish to find it?.", path),
                                       localized("vorlanLib", "Find..."), localized("vorlanLib", "Cancel"));
    // The search runs only after "Find..."; declining it, or a search that ends without an image,
    // removes the link.
    if (answer != NSAlertDefaultReturn || !findTemplate(path))
        unlinkTemplate();
    // The result is true even when the image was unlinked, so callers that need to know must look
    // at templateImage_, as findTemplate does.
    return true;
}

// The file the person chose may lie anywhere.
bool GraphicViewVorlanDesign::findTemplate(const QString&)
{
    const PanelAnswer answer = runBackgroundPanel();
    if (!answer.ok)
        return false;
    templateImagePath_ = answer.path();
    // Stays in force until this method returns, so the resolve() inside reinitTemplateFromFile
    // works under it. If the chosen file cannot be read either, that call asks again, and the two
    // methods alternate until an image loads or the person cancels.
    NamedFileFolders::Scope chosen(NamedFileFolders::Anywhere);
    return reinitTemplateFromFile(templateImagePath_) && templateImage_;
}

void GraphicViewVorlanDesign::unlinkTemplate()
{
    hasImage_ = imageVisible_ = false;
    templateImagePath_.clear();
    templateImage_ = {};
    // A page without a window does not call dirty() but notes the change in changedWhileRead_, to
    // be collected through takeChangedWhileRead.
    if (window())
        dirty();
    else
        changedWhileRead_ = true;
}

bool GraphicViewVorlanDesign::takeChangedWhileRead()
{
    // Reading clears the flag, so one change is reported once.
    return std::exchange(changedWhileRead_, false);
}

void GraphicViewVorlanDesign::removeTemplateImage(Object*)
{
    unlinkTemplate();
    cleanUpDirt();
    updateInspector();
}

void GraphicViewVorlanDesign::hideShowBgImage(Object*)
{
    // Only the flag flips; the image and its path are kept. The cache is redrawn because
    // backgroundImage() now gives a different answer.
    imageVisible_ = !imageVisible_;
    cache(bounds());
    flushWindow();
    dirty();
}

// An empty result means the item is not decided here, which is different from false, meaning
// disabled. loadTemplateImage is among the actions left undecided.
std::optional<bool> GraphicViewVorlanDesign::validateTemplateImageItem(MenuItem* item)
{
    const QString& action = item->action();
    if (action == QLatin1String("removeTemplateImage"))
        return hasImage_ && templateImage_;
    if (action != QLatin1String("hideShowBgImage"))
        return std::nullopt;
    const QString title = localized("vorlanLib", imageVisible_ ? "Hide Image" : "Show Image");
    if (item->title() != title)
        item->setTitle(title);
    return hasImage_ && templateImage_;
}

bool GraphicViewVorlanDesign::validateMenuItem(MenuItem* item)
{
    // Tests whether there is an answer, not what it is: a false from the template check disables
    // the item here and does not fall through to GraphicView.
    if (const std::optional<bool> enabled = validateTemplateImageItem(item))
        return *enabled;
    return GraphicView::validateMenuItem(item);
}
