/*
 * Writes the page, the document or its text to a temporary file and offers that file's name for
 * dragging. copyDataTo leads the way: it finds the document through the window's delegate, asks
 * nextUniqueNameUsing for a path, has writeCurrentType write the file and puts the name on the
 * pasteboard. The data type ties the rest together, being at once the index of the titles, file
 * names and icons, the row in the pop-up and the number stored as ExportType. After a press or a
 * change of type the keyboard goes back to the page.
 */
#include "app/controls/QLDataWell.h"
#include "app/AppVorlanDesign.h"
#include "app/controls/DataWellPictures.h"
#include "app/documents/DocumentGravix.h"
#include "graphics/Graphic.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/Workspace.h"
#include <QDir>
#include <QFont>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

QUILLO_DEFINE_CLASS(QLDataWell, VDDataWell)

namespace {
// In the order of the Type enum, like tempFiles and the bands in getIcons. The index is also what
// ExportType stores, so a new order would change the meaning of settings already saved.
const char* const titles[QLDataWell::TypeCount] = {"EPS", "TIFF", "Quillo", "PS", "Ascii", "RTF", "JPEG", "GIF", "PNG"};
const char* const tempFiles[QLDataWell::TypeCount] = {"quillo.eps", "quillo.tiff", "quillo.quilloImage", "quillo.ps",
                                                      "quillo.asci", "quillo.rtf", "quillo.jpg", "quillo.gif",
                                                      "quillo.png"};
const QString ExportTypeKey = QStringLiteral("ExportType");
constexpr int IconSize = 24;

// A page with a folded corner and the type's name across it.
QImage typeIcon(const QString& name, const QColor& band)
{
    QImage icon(IconSize, IconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(4, 1);
    sheet.lineTo(15, 1);
    sheet.lineTo(20, 6);
    sheet.lineTo(20, 23);
    sheet.lineTo(4, 23);
    sheet.closeSubpath();
    painter.fillPath(sheet, Qt::white);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.drawPath(sheet);
    painter.drawLine(QPointF(15, 1), QPointF(15, 6));
    painter.drawLine(QPointF(15, 6), QPointF(20, 6));
    painter.fillRect(QRectF(1, 11, 22, 8), band);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Names of more than four letters, such as "Quillo" and "Ascii", get the smaller size to fit
    // the band of 22 pixels; "TIFF" still gets 7.
    font.setPixelSize(name.size() > 4 ? 5 : 7);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(1, 11, 22, 8), Qt::AlignCenter, name.left(6));
    return icon;
}
}

// A type out of range, such as -1, gives an empty string and not null, so callers can convert the
// result without a test.
const char* QLDataWell::title(int type) { return type >= 0 && type < TypeCount ? titles[type] : ""; }
const char* QLDataWell::tempFile(int type) { return type >= 0 && type < TypeCount ? tempFiles[type] : ""; }

QLDataWell::QLDataWell() { getIcons(); }

QLDataWell::QLDataWell(NSRect frame) : VDDataWell(frame) { getIcons(); }

QLDataWell::~QLDataWell() = default;

void QLDataWell::getIcons()
{
    static const QColor bands[TypeCount] = {{150, 60, 40}, {40, 110, 60}, {60, 60, 150}, {120, 40, 120}, {90, 90, 90},
                                             {150, 110, 20}, {30, 110, 130}, {170, 70, 20}, {20, 120, 100}};
    // Emptied first, so that the index of an image remains its type however often this runs.
    imageList_.clear();
    // Text is drawn only where there is a GUI application; a program without one has wells without icons.
    const bool canDraw = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Without a GUI application null images are added, which keeps one entry for each type.
    for (int type = 0; type < TypeCount; ++type)
        imageList_ << (canDraw ? typeIcon(QString::fromLatin1(titles[type]), bands[type]) : QImage());
}

void QLDataWell::attachList()
{
    // The pop-up is built on the first call only; a later call just reads the stored type again
    // and shows it.
    if (!popupList_) {
        popupList_ = makeRef<PopUpButton>();
        popupList_->setFrame(NSMakeRect(0, 0, 72, 22));
        // Its combo box needs a widget application; documents read without one have the well alone.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            popupList_->ensureWidget();
        // The keyboard stays with the page: the pop-up is worked with the mouse.
        if (QComboBox* box = popupList_->comboBox())
            box->setFocusPolicy(Qt::NoFocus);
        QStringList names;
        for (const char* name : titles)
            names << QString::fromLatin1(name);
        popupList_->setTitles(names);
        popupList_->setAction(QStringLiteral("changeType"));
        popupList_->setTarget(this);
        // Ties the action name given to the pop-up above to the method; the pop-up's target is
        // this well.
        addAction(QStringLiteral("changeType"), [this](Object* sender) { changeType(sender); });
    }
    int stored = VDGetDefaultIntValue(ExportTypeKey);
    // A stored 9 or -1, for instance, falls back to EPS, so neither the well nor the pop-up is
    // given a type that does not exist.
    if (stored < 0 || stored >= TypeCount)
        stored = EPS;
    switchToDataType(stored);
    popupList_->selectItemAtIndex(stored);
}

void QLDataWell::changeType(Object*)
{
    if (!popupList_)
        return;
    const int index = popupList_->indexOfSelectedItem();
    switchToDataType(index);
    // An index outside the types, such as -1 for no selection, is not stored, so the setting keeps
    // its last good type.
    if (index >= 0 && index < TypeCount)
        VDWriteDefaultIntValue(ExportTypeKey, index);
    firstResponderToPage();
}

QString QLDataWell::nextUniqueNameUsing(const QString& path)
{
    // Only the file name of the path is used; its folder is replaced by the application's
    // temporary directory. With another kind of application, or with no such directory, the answer
    // is empty, which copyDataTo takes as a failure.
    auto* app = dynamic_cast<AppVorlanDesign*>(NSApp);
    const QString folder = app ? app->temporaryDirectory() : QString();
    if (folder.isEmpty())
        return {};
    return VDDataWell::nextUniqueNameUsing(QDir(folder).filePath(QFileInfo(path).fileName()));
}

DocumentGravix* QLDataWell::document() const
{
    // Null while the well is in no window, or when the window's delegate is not a DocumentGravix.
    return window() ? dynamic_cast<DocumentGravix*>(window()->delegate()) : nullptr;
}

bool QLDataWell::copyDataTo(Pasteboard* pasteboard)
{
    DocumentGravix* owner = document();
    const QString path = owner ? nextUniqueNameUsing(QString::fromLatin1(tempFile(dataType()))) : QString();
    // A path that is not empty implies an owner, so the order of the two tests keeps *owner from
    // being reached when it is null.
    if (path.isEmpty() || !writeCurrentType(*owner, path)) {
        // A writer that failed may have left part of a file, which is removed so that it cannot be
        // taken for a good one.
        if (!path.isEmpty())
            QFile::remove(path);
        Application::beep();
        return false;
    }
    return writeNameToPboard(pasteboard);
}

bool QLDataWell::writeCurrentType(DocumentGravix& owner, const QString& path)
{
    GraphicViewGravix* page = owner.currentPage();
    if (!page)
        return false;
    // The selection, or every graphic when nothing is selected. Only the Quillo case uses this
    // list; the picture and EPS or TIFF writers are given the page itself.
    const GraphicView::GraphicList chosen = page->slist().isEmpty() ? page->glist() : page->slist();
    switch (dataType()) {
    case EPS:
    case TIFF:
        return page->writeEPSOrTIFFToFile(path, dataType() == TIFF, true);
    case Quillo:
        // An empty page fails here before any file is made.
        return !chosen.isEmpty() && GraphicView::writeQuilloListToFile(chosen, path, page);
    case PS:
        // A failed print leaves no file worth dragging.
        return owner.printGuts(this, path);
    case Ascii:
    case RTF:
        return owner.saveRTForAscii(dataType() == RTF, path);
    case JPEG:
        return DataWellPictures::write(*page, path, DataWellPictures::Type::JPEG);
    case GIF:
        return DataWellPictures::write(*page, path, DataWellPictures::Type::GIF);
    case PNG:
        return DataWellPictures::write(*page, path, DataWellPictures::Type::PNG);
    default:
        return false;
    }
}

bool QLDataWell::writeNameToPboard(Pasteboard* pasteboard)
{
    if (!pasteboard)
        return false;
    // The type is declared before its data is set, and without an owner, because the name is
    // supplied at once and not on request.
    pasteboard->declareTypes({NSFilenamesPboardType}, nullptr);
    return pasteboard->setPropertyList({tempFileName()}, NSFilenamesPboardType);
}

unsigned QLDataWell::draggingSourceOperationMaskForLocal(bool local) const
{
    // Inside the program the file can only be copied; other programs may also link to it or choose
    // the operation themselves.
    return local ? NSDragOperationCopy : NSDragOperationCopy | NSDragOperationLink | NSDragOperationGeneric;
}

QImage QLDataWell::dragImage() const
{
    const QImage typeIcon = currentImage();
    // The file's icon is asked for at the size of the type's icon, 24 pixels, or at 32 when there
    // is none.
    const int side = typeIcon.isNull() ? 32 : std::max(typeIcon.width(), typeIcon.height());
    const QImage icon = tempFileName().isEmpty() ? QImage() : Workspace::iconForFile(tempFileName(), side);
    // Falls back to the type's icon when no file has been written or the desktop has no icon for
    // it.
    return icon.isNull() ? typeIcon : icon;
}

void QLDataWell::pressEnded()
{
    firstResponderToPage();
}

void QLDataWell::firstResponderToPage()
{
    DocumentGravix* owner = document();
    // Does nothing for a well without a document, window or page, so it can be called after any
    // press.
    if (owner && owner->window() && owner->currentPage())
        owner->window()->makeFirstResponder(owner->currentPage());
}
