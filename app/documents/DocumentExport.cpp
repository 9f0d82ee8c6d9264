/*
 * Runs the document's save-to and export commands: other file formats, images, effects, plain or
 * rich text, and HTML. The panel commands build a request, let the user choose a path, and stop
 * quietly when there is none. Writing is left to the document, its pages or AtomicFile, and a
 * failed image or effects write raises an alert.
 */
#include "app/documents/DocumentExport.h"
#include "app/panels/ApplicationPanels.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentGravix.h"
#include "app/documents/DocumentHtmlExport.h"
#include "canvas/page/PageParts.h"
#include "canvas/page/ReadingOrder.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/text/RichText.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/StringTable.h"
#include <QFileInfo>
#include <QtDebug>

namespace {
// Null when there is no application object or it is of another class, so each caller tests the
// result.
AppGravix* productApp()
{
    return dynamic_cast<AppGravix*>(NSApp);
}
}

void DocumentExport::saveTo()
{
    document_.clearEditor();
    document_.ensureFilename();
    SavePanelRequest request = document_.saveToPanel();
    // The application may adjust the request, and its refusal ends the command before a path is
    // asked for.
    AppGravix* app = productApp();
    if (app && !app->saveToPanel(&request))
        return;
    const QString path = document_.askSaveToPath(request);
    if (path.isEmpty())
        return;
    // Read after the panel has closed, so that a choice made in it counts.
    const bool selection = app && app->saveSelection();
    if (document_.saveToPath(path, selection))
        return;
    // The document's own saving is tried first; an image is written when that fails and the path
    // has this suffix. The comparison heeds case.
    if (QFileInfo(path).suffix() == QLatin1String("quilloImage")) {
        // The image is made from the selected graphics, so saving the whole page means selecting
        // everything first.
        if (!selection && document_.view_)
            document_.view_->selectAll();
        document_.writeImageTo(path);
    }
}

bool DocumentExport::writeImageTo(const QString& path)
{
    GraphicView* page = document_.currentPage();
    // No page, an empty selection and a failed write all lead to the same alert, so callers need
    // not show one.
    if (page && !page->slist().isEmpty() && GraphicView::writeQuilloListToFile(page->slist(), path, page))
        return true;
    NSRunAlertPanel(localized("Quillo", "Save Image"), localized("vorlanLib", "Can't save file."), localized("vorlanLib", "OK"));
    return false;
}

// With the panel's switch on, the saved file also joins the user's art menu, under another name when its own is taken.
void DocumentExport::saveImage()
{
    document_.clearEditor();
    AppGravix* app = productApp();
    SavePanelRequest request;
    if (app) {
        request = app->saveToPanelEff();
    } else {
        request.title = localized("Quillo", "Save Image");
        request.requiredFileType = QStringLiteral("quilloImage");
    }
    request.directory = document_.directory_;
    const PanelAnswer answer = Presenter::current()->runSavePanel(request);
    // Returning on a failed write keeps a file that does not exist out of the art menu.
    if (!answer.ok || answer.path().isEmpty() || !document_.writeImageTo(answer.path()))
        return;
    if (app && app->autoAddImage())
        if (Effects* art = app->userEffects()) art->addSavedImage(answer.path());
}

// Saved effects go to a file of their own, which the effects library then lists.
void DocumentExport::saveFX()
{
    SavePanelRequest request;
    request.title = localized("Quillo", "Save Effects");
    request.requiredFileType = QStringLiteral("quilloFX");
    request.directory = ApplicationPanels::shared().effectsSaveFolder();
    // The library folder steps in when the panels name no folder for effects.
    if (AppGravix* app = productApp(); app && request.directory.isEmpty())
        request.directory = app->libraryDirectory();
    const PanelAnswer answer = Presenter::current()->runSavePanel(request);
    if (!answer.ok || answer.path().isEmpty())
        return;
    GraphicViewGravix* page = document_.currentPage();
    // Without a current page this fails like a write error, and the user gets the same alert.
    if (page && page->saveFXFile(answer.path())) {
        ApplicationPanels::shared().effectsFileSaved(answer.path());
        return;
    }
    qWarning().noquote() << "could not save:" << answer.path();
    NSRunAlertPanel(localized("vorlanLib", "Save To"), localized("vorlanLib", "Can't save file."), localized("vorlanLib", "OK"));
}

// Takes the text graphics selected on the current page, or those of all pages when the selection
// has none. False means that there was no text or that the write failed.
bool DocumentExport::saveRTForAscii(bool rich, const QString& path)
{
    QList<const TextGraphic*> texts;
    if (GraphicView* page = document_.currentPage())
        for (const Ref<Graphic>& graphic : ReadingOrder::textGraphics(page->slist()))
            if (auto* text = dynamic_cast<const TextGraphic*>(graphic.get()))
                texts.append(text);
    // Selecting only a rectangle also ends up here, and the whole document's text is then written.
    if (texts.isEmpty())
        for (const Ref<GraphicViewGravix>& page : document_.pageList_)
            for (const Ref<Graphic>& graphic : page->parts().exporter.textGraphicsInReadingOrder())
                if (auto* text = dynamic_cast<const TextGraphic*>(graphic.get()))
                    texts.append(text);
    if (texts.isEmpty())
        return false;
    QByteArray data;
    // Both branches append in list order, so the reading order found above becomes the order in
    // the file.
    if (rich) {
        RichText text;
        for (const TextGraphic* graphic : texts)
            graphic->writeRTFToText(text);
        data = text.RTF();
    } else {
        for (const TextGraphic* graphic : texts)
            graphic->writeASCIIToData(data);
    }
    QString error;
    // The bytes are complete in memory before the file is touched.
    if (AtomicFile::write(path, data, &error))
        return true;
    qWarning().noquote() << "The text could not be written to" << path << ":" << error;
    return false;
}

void DocumentExport::saveHTML()
{
    document_.clearEditor();
    DocumentHtmlExport::run(document_);
}
