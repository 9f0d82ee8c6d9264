/*
 * Loads the usable tool bundles once, at construction, and later turns them into cells of a tool
 * matrix. The constructor resolves and checks the folder, then opens its ".bundle" entries in name
 * order; such an entry ends up in the class list or, with a reason, in the refusals. The list
 * stays unchanged after that, so a tool's position in it settles its cell. With more than three
 * tools the matrix first moves into a scroll view, whose scroller is brought up to date once the
 * matrix has its final size.
 */
#include "app/tools/ToolManager.h"
#include "app/tools/ToolMatrix.h"
#include "app/tools/ToolScrollView.h"
#include "platform/foundation/StringTable.h"
#include <QDir>
#include <QFileInfo>
#include <QtDebug>

ToolManager& ToolManager::sharedInstance()
{
    static ToolManager manager(applicationToolsDirectory());
    return manager;
}

QString ToolManager::applicationToolsDirectory()
{
    // Resolving the link gives the real binary's path, whatever the working folder or the way the
    // program was started.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (executable.isEmpty())
        return {};
    const QString folder = QFileInfo(executable).path();
    // The first candidate that holds a Tools folder wins: for a binary in /opt/q/bin,
    // /opt/q/share/quillo/resources is tried before /opt/q/bin/resources.
    for (const QString& resources : {folder + QStringLiteral("/../share/quillo/resources"),
                                     folder + QStringLiteral("/resources"), folder + QStringLiteral("/../resources")}) {
        const QFileInfo tools(resources + QStringLiteral("/Tools"));
        if (tools.isDir())
            return tools.canonicalFilePath();
    }
    return {};
}

// A folder that does not exist has an empty canonical path, so it ends like no folder at all:
// nothing is loaded and nothing is refused.
ToolManager::ToolManager(const QString& toolsDirectory)
    : toolsDirectory_(toolsDirectory.isEmpty() ? QString() : QFileInfo(toolsDirectory).canonicalFilePath())
{
    classList_.reserve(4);
    loadClasses();
}

void ToolManager::refuse(const QString& path, const QString& reason)
{
    qWarning().noquote() << QStringLiteral("Tool bundle %1 refused: %2").arg(path, reason);
    refusals_.push_back({path, reason});
}

void ToolManager::loadClasses()
{
    if (toolsDirectory_.isEmpty())
        return;
    QString reason;
    if (!ToolBundle::isTrustedFolder(toolsDirectory_, &reason)) {
        refuse(toolsDirectory_, reason);
        return;
    }
    // System and hidden entries are listed too, so a dangling link named like a bundle still
    // reaches ToolBundle::open instead of going unnoticed.
    const QFileInfoList entries = QDir(toolsDirectory_).entryInfoList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.suffix() != QLatin1String("bundle"))
            continue;
        const QString path = toolsDirectory_ + QLatin1Char('/') + entry.fileName();
        std::optional<ToolBundle> bundle = ToolBundle::open(path, toolsDirectory_, &reason);
        if (bundle && ToolBundle::isDrawingClass(bundle->toolClass(), &reason))
            classList_.push_back(std::move(*bundle));
        else
            refuse(path, reason);
    }
}

void ToolManager::addToolsToToolbar(ToolMatrix* matrix) const
{
    const int count = int(classList_.size());
    if (count == 0 || !matrix)
        return;
    const bool scrolls = count > 3;
    if (scrolls) {
        stickMatrixInScrollview(matrix);
        // Row 1 takes as many tools as there are columns; the rest continue in further rows rather
        // than being left without a cell.
        const int columns = std::max(matrix->numberOfColumns(), 1);
        // Seven tools in three columns need (7 + 2) / 3 = 3 rows below row 0, four in all. The
        // minimum of one column keeps the divisions here and in the loop from dividing by zero.
        matrix->renewRows(std::max(matrix->numberOfRows(), 1 + (count + columns - 1) / columns), columns);
    }
    for (int i = 0; i < count; ++i) {
        if (!scrolls)
            matrix->addColumn();
        const int columns = matrix->numberOfColumns();
        // Looked up only after addColumn, which replaces the cells. When scrolling with three
        // columns, i = 4 lands in row 2, column 1.
        ToolCell* cell = scrolls ? matrix->cellAt(1 + i / columns, i % columns) : matrix->cellAt(0, columns - 1);
        const ToolBundle& tool = classList_[size_t(i)];
        cell->imageName = tool.toolClass()->name();
        cell->toolTip = localized(QStringLiteral("vorlanLib"), cell->imageName);
        cell->image = tool.image();
        cell->buttonType = ToolCell::PushOnPushOff;
    }
    matrix->sizeToCells();
    if (scrolls)
        if (auto* scrollView = dynamic_cast<ToolScrollView*>(matrix->superview() ? matrix->superview()->superview() : nullptr))
            scrollView->reflectDocumentSize();
}

void ToolManager::stickMatrixInScrollview(ToolMatrix* matrix)
{
    View* superview = matrix->superview();
    if (!superview)
        return;
    // Holds the matrix while it has no superview, from its removal until setDocumentView.
    Ref<View> keep(matrix);
    matrix->renewRows(2, int(matrix->cells().size()));
    matrix->sizeToCells();
    const NSSize frameSize = ToolScrollView::frameSizeForContentSize(matrix->frame().size, false, true,
                                                                     ToolScrollView::LineBorder);
    // A matrix 128 wide gets a frame of 128 + 16 + 2 = 146; the computed height gives way to the
    // superview's.
    const NSRect frame = NSMakeRect(matrix->frame().origin.x, 0, frameSize.width, superview->bounds().size.height);
    Ref<ToolScrollView> scrollView(new ToolScrollView(frame, ToolScrollView::LineBorder));
    scrollView->setAutoresizingMask(NSViewHeightSizable);
    matrix->removeFromSuperview();
    matrix->setFrameOrigin(NSMakePoint(0, 0));
    superview->addSubview(scrollView);
    scrollView->setDocumentView(keep);
}
