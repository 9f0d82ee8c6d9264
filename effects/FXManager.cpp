/*
 * Keeps the effects library as a list of file paths and a matrix of cells that mirrors it. An
 * effect's place in fxArray_ is also its cell's index and tag, which is how a dragged cell finds
 * its file, so list and cells must change together. Loading scans the folders and fills the whole
 * matrix; a dropped file is checked, written to the personal folder under a free name and appended
 * through updateForFile(). The list works without the panel: matrix_ is null until loadFXPanel()
 * has loaded it.
 */
#include "effects/FXManager.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/scrolling/ScrollView.h"
#include "effects/model/EffectThumbnail.h"
#include "effects/FXMatrix.h"
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/images/NamedImage.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/views/Panel.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/SafeFileName.h"
#include <QDebug>
#include <algorithm>
#include <QDir>
#include <QFileInfo>

QUILLO_DEFINE_CLASS(FXManager, InterfaceOwner)

namespace {
const QString FrameName = QStringLiteral("FX_WINDOW");
constexpr NSSize CellSize = {80, 66};
constexpr NSSize CellSpacing = {2, 2};
// Free names are looked for this far, so a folder full of one name cannot keep a drop waiting.
constexpr int MaxNameTries = 10000;
// Titles of this many characters or fewer are never shortened.
constexpr int ShortTitle = 10;

// Rounds up: 7 files in 3 columns need (7 + 2) / 3 = 3 rows, and no files need 0. The columns must
// be at least 1, which the callers see to.
int rowsFor(int count, int columns)
{
    return (count + columns - 1) / columns;
}

bool carriesEffects(const Graphic* graphic)
{
    return graphic && GraphicCapabilities::can(graphic, Capability::CarriesEffects);
}
}

FXManager::FXManager()
{
    addOutlet(QStringLiteral("window"), &panel_);
    addOutlet(QStringLiteral("matrix"), &matrix_);
}

FXManager* FXManager::fxManager()
{
    // The reference is never deleted, so the library is not torn down among other statics at exit.
    static auto* kept = new Ref<FXManager>(makeRef<FXManager>());
    return kept->get();
}

void FXManager::loadFXPanel()
{
    if (!panel_) {
        QString error;
        // An interface file that loads but leaves an outlet unset counts as a failure too;
        // clearing panel_ lets the next call try again.
        if (!InterfaceLoader::loadPanel(QStringLiteral("FX"), this, &error) || !panel_ || !matrix_) {
            qWarning().noquote() << "The effects library does not load:" << error;
            panel_ = nullptr;
            return;
        }
        panel_->setFloatingPanel(!VDGetDefaultBoolValue(QStringLiteral("DontFloatPanels")));
        panel_->setDelegate(this);
        matrix_->setOwner(this);
        matrix_->setCellSize(CellSize);
        matrix_->setIntercellSpacing(CellSpacing);
        // Needed before loadMatrix(), whose fitMatrix() stretches the matrix to this view.
        scrollView_ = ScrollView::enclosing(matrix_.get());
        scrollView_->registerForType(NSFilenamesPboardType);
        loadMatrix();
    }
    panel_->orderFront();
}

void FXManager::loadMatrix()
{
    buildListOfFXs();
    reallyLoadMatrix();
    if (!panel_)
        return;
    if (!panel_->setFrameUsingName(FrameName))
        panel_->saveFrameUsingName(FrameName);
    panel_->setFrameAutosaveName(FrameName);
}

QStringList FXManager::libraryFolders()
{
    QStringList folders{personalSaveDirectory()};
    if (otherFolders_)
        return folders + *otherFolders_;
    const QString group = VDGetDefaultStringValue(QStringLiteral("GroupFXDirectory"));
    if (!group.isEmpty())
        folders << group;
    folders << Resources::pathFor(QStringLiteral("QuilloFXs"));
    return folders;
}

void FXManager::buildListOfFXs()
{
    fxArray_.clear();
    fxArray_.reserve(20);
    for (const QString& folder : libraryFolders())
        loadFXFileFromDirectory(folder);
}

void FXManager::loadFXFileFromDirectory(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Sorted by name within a folder; a name found in two folders is listed twice.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // exists() drops links whose target is gone, which QDir::System lets through.
    for (const QFileInfo& entry : entries)
        if (entry.exists() && !entry.isDir() && entry.suffix().compare(FileExtension, Qt::CaseInsensitive) == 0)
            fxArray_.append(entry.absoluteFilePath());
}

QString FXManager::personalSaveDirectory()
{
    // Null means not looked up yet; after that the kept answer is returned.
    if (!personalFolder_.isNull())
        return personalFolder_;
    const QString library = ApplicationServices::shared().libraryDirectory(true);
    // Without a library folder there is no personal folder: nothing is made relative to the current one.
    personalFolder_ = library.isEmpty() ? QString(QLatin1String("")) : library + QStringLiteral("/QuilloFXs");
    if (!personalFolder_.isEmpty() && !QFileInfo(personalFolder_).isDir()) {
        // Only a folder made here gets its permissions set. If it cannot be made the path is still
        // kept, and the listing passes over it as no directory.
        if (QDir().mkpath(personalFolder_))
            QFile::setPermissions(personalFolder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        else
            qWarning().noquote() << "Couldn't create" << personalFolder_;
    }
    return personalFolder_;
}

void FXManager::reallyLoadMatrix()
{
    if (!matrix_)
        return;
    const int count = int(fxArray_.size());
    // The interface file gives the matrix its columns; the rows follow the files.
    const int columns = std::max(matrix_->numberOfColumns(), 1);
    matrix_->renewRows(rowsFor(count, columns), columns);
    // Runs over the whole grid, so the spare cells of the last row are blanked: with 7 files in 3
    // columns, cells 7 and 8.
    for (int i = 0; i < matrix_->numberOfRows() * columns; ++i)
        fillCell(i, i < count ? fxArray_[i] : QString());
    fitMatrix();
}

void FXManager::updateForFile(const QString& path)
{
    // Goes to the end of the list whatever its folder; the next buildListOfFXs() puts it among the
    // personal files.
    fxArray_.append(path);
    if (!matrix_)
        return;
    const int count = int(fxArray_.size());
    const int columns = std::max(matrix_->numberOfColumns(), 1);
    const int rows = rowsFor(count, columns);
    const bool grew = rows != matrix_->numberOfRows();
    // The cells already there are kept, so their thumbnails are not drawn again. A seventh file in
    // 3 columns takes the rows from 2 to 3, fills cell 6 and blanks cells 7 and 8.
    if (grew)
        matrix_->renewRowsKeepingCells(rows, columns);
    fillCell(count - 1, path);
    if (grew)
        for (int i = count; i < rows * columns; ++i)
            fillCell(i, QString());
    fitMatrix();
    matrix_->scrollRectToVisible(matrix_->cellFrameAt(rows - 1, 0));
}

void FXManager::fillCell(int index, const QString& path)
{
    int row = 0, column = 0;
    matrix_->getRowAndCol(&row, &column, index);
    Nifty2DMatrix::Cell* cell = matrix_->cellAt(row, column);
    if (!cell)
        return;
    cell->title = path.isEmpty() ? QString() : shortenedTitle(QFileInfo(path).completeBaseName(), matrix_->cellSize().width);
    cell->image = imageForPath(path);
    cell->tag = index;
    cell->enabled = !path.isEmpty();
    cell->bordered = !path.isEmpty();
}

QString FXManager::shortenedTitle(const QString& title, float cellWidth)
{
    static const Ref<Font> font = Font::fontWithName(QStringLiteral("Helvetica"), 10);
    QString shown = title;
    // In an 80-point cell the title loses its last letters until it is at most 70 points wide or
    // ten characters long; a width of 0 or less cuts nothing.
    while (!shown.isEmpty() && cellWidth > 0 && shown.size() > ShortTitle && font->widthOfString(shown) + 10 > cellWidth)
        shown.chop(1);
    return shown;
}

QImage FXManager::imageForPath(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    Ref<Graphic> graphic = GraphicViewGravix::graphicFromFXFile(path);
    if (!graphic)
        return namedImage(QStringLiteral("effects.tiff"));
    return EffectThumbnail::draw(graphic.get());
}

QString FXManager::pathForTag(int tag) const
{
    return tag >= 0 && tag < fxArray_.size() ? fxArray_[tag] : QString();
}

// The cells fill the panel from its top, however few they are.
void FXManager::fitMatrix()
{
    // Sized to the cells first, so that an earlier stretch does not stay when the panel has
    // shrunk; cells 66 high in a view 200 high then give a matrix 200 high.
    matrix_->sizeToCells();
    if (scrollView_) {
        const NSSize cells = matrix_->frame().size;
        matrix_->setFrameSize(NSMakeSize(cells.width, std::max(cells.height, scrollView_->contentSize().height)));
        scrollView_->contentView()->documentFrameChanged();
        scrollView_->reflectScrolledClipView(scrollView_->contentView());
        scrollView_->setNeedsDisplay(true);
    }
    matrix_->setNeedsDisplay(true);
}

QString FXManager::pasteboardType()
{
    return NSFilenamesPboardType;
}

bool FXManager::fillPasteboard(Pasteboard* pasteboard, Nifty2DMatrix::Cell* cell)
{
    const QString path = pathForTag(cell->tag);
    if (!path.isEmpty())
        pasteboard->setPropertyList({path}, NSFilenamesPboardType);
    return true;
}

NSSize FXManager::windowWillResizeToSize(Window*, NSSize proposed)
{
    // The width is fixed: a proposal of 400 by 50 becomes 265 by 90.
    return NSMakeSize(PanelWidth, std::max(proposed.height, MinimumPanelHeight));
}

void FXManager::windowDidResize(Window* window)
{
    window->saveFrameUsingName(FrameName);
}

void FXManager::windowDidMove(Window* window)
{
    window->saveFrameUsingName(FrameName);
}

QString FXManager::uniquePersonalFXPath(const QString& baseName)
{
    const QString folder = personalSaveDirectory();
    if (folder.isEmpty())
        return QString();
    auto taken = [](const QString& path) {
        const QFileInfo info(path);
        // A link with a missing target fails exists() but still takes the name.
        return info.exists() || info.isSymLink();
    };
    QString candidate = QStringLiteral("%1/%2.%3").arg(folder, baseName, FileExtension);
    for (int k = 1; taken(candidate); ++k) {
        // B_10000 is the last name tried; the null path then makes the callers refuse the file.
        if (k > MaxNameTries)
            return QString();
        candidate = QStringLiteral("%1/%2_%3.%4").arg(folder, baseName).arg(k).arg(FileExtension);
    }
    return candidate;
}

bool FXManager::copyFXFile(const QString& path)
{
    const QFileInfo dropped(path);
    // Only the last suffix is taken off: a.b.quilloFX gives a.b, which safeFileName() then limits
    // in length.
    const QString baseName = safeFileName(dropped.completeBaseName(), MaxBaseNameLength);
    if (dropped.suffix() == FileExtension)
        return copyEffectsFile(path, baseName);
    if (dropped.suffix() == GraphicListExtension)
        return convertGraphicListFile(path, baseName);
    return false;
}

// Only a regular file of a bounded size that reads as one effect graphic is copied, and the bytes
// checked are the bytes written.
bool FXManager::copyEffectsFile(const QString& path, const QString& baseName)
{
    const QByteArray data = RegularFile::read(path, MaxDroppedFileSize, RegularFile::FollowLinks);
    // A read that yields nothing ends here, as does data that gives no graphic or one that cannot
    // carry effects.
    if (data.isEmpty() || !carriesEffects(GraphicViewGravix::graphicFromFXData(data).get()))
        return false;
    const QString target = uniquePersonalFXPath(baseName);
    // The cell is added only once the file is written, so a failed write leaves the list as it
    // was.
    if (target.isEmpty() || !AtomicFile::write(target, data))
        return false;
    updateForFile(target);
    return true;
}

bool FXManager::convertGraphicListFile(const QString& path, const QString& baseName)
{
    Ref<Graphic> graphic = GraphicViewGravix::graphicFromFile(path);
    if (!carriesEffects(graphic.get()))
        return false;
    const QString target = uniquePersonalFXPath(baseName);
    // Written anew as an effects file, not copied, since the dropped file is of another format.
    if (target.isEmpty() || !GraphicViewGravix::saveGraphicToFXFile(graphic.get(), target))
        return false;
    updateForFile(target);
    return true;
}
