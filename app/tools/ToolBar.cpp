/*
 * Builds a tool strip from a JSON table and passes the user's choice of tool to the window's
 * delegate. Construction runs in a fixed order: the table gives the matrix, well and container,
 * the tool manager adds its tools, and only then is the well placed, because its position depends
 * on how far the tools reach. Later choices, by click or by tag, meet in one method that finds the
 * delegate through the matrix's window at that moment, so the strip keeps no pointer to it.
 */
#include "app/tools/ToolBar.h"
#include "app/controls/QLDataWell.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "app/tools/ToolBarDelegate.h"
#include "app/tools/ToolManager.h"
#include "app/tools/ToolMatrix.h"
#include "graphics/Graphic.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

QUILLO_DEFINE_CLASS(ToolBar, Object)

namespace {

// The strip used when the interface table cannot be read: the arrow alone.
const char fallbackTable[] = R"({"height": 37, "cellSize": [32, 32], "matrixOrigin": [4, 3],
    "tools": [{"image": "pointer", "tag": 0}], "dataWell": {"size": 32, "gap": 8}})";

QByteArray interfaceTable()
{
    QFile file(Resources::pathFor(QStringLiteral("interface/ToolBar.json")));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        qWarning("The tool bar's interface table cannot be read; the strip shows the arrow only");
        return fallbackTable;
    }
    return file.readAll();
}

QImage toolImage(const QString& name)
{
    const QString path = Resources::pathFor(QStringLiteral("images/%1.png").arg(name));
    return path.isEmpty() ? QImage() : QImage(path);
}

// Reads a two-element array as a size. An array of another length, or a value that is no array,
// gives the whole fallback, while a single element that is not a number falls back alone: [40,
// "x"] with a fallback of 32 by 32 gives 40 by 32.
NSSize sizeFrom(const QJsonValue& value, NSSize fallback)
{
    const QJsonArray pair = value.toArray();
    if (pair.size() != 2)
        return fallback;
    return NSMakeSize(float(pair[0].toDouble(fallback.width)), float(pair[1].toDouble(fallback.height)));
}

} // namespace

ToolBar::ToolBar() : ToolBar(ToolManager::sharedInstance()) {}

ToolBar::ToolBar(const ToolManager& manager)
{
    loadNib(manager);
}

ToolBar::~ToolBar()
{
    // The container may outlive the strip in a window; its matrix must not call back into it.
    tools_->setAction(nullptr);
}

namespace {
// Every strip of a run has the same cells (the bundles load once), so one strip made for the purpose
// measures them all.
NSSize measuredStripSize()
{
    // The static initializer runs once; the strip made in it is released on return and only the
    // two numbers stay. The height is one less than the container's, so a table height of 37 gives
    // 36.
    static const NSSize size = [] {
        Ref<ToolBar> strip(new ToolBar());
        return NSMakeSize(strip->neededWidth(), strip->toolsContainer()->frame().size.height - 1);
    }();
    return size;
}
} // namespace

float ToolBar::height()
{
    return measuredStripSize().height;
}

float ToolBar::width()
{
    return measuredStripSize().width;
}

namespace {
QByteArray validInterfaceTable()
{
    // A table can fail in two ways: a file that cannot be read is already replaced by the
    // fallback, and one that is read but does not parse to a JSON object is replaced here. Callers
    // can therefore take the object without checking it.
    QByteArray table = interfaceTable();
    if (!QJsonDocument::fromJson(table).isObject()) {
        qWarning("The tool bar's interface table is not valid; the strip shows the arrow only");
        table = fallbackTable;
    }
    return table;
}

std::vector<ToolCell> cellsOf(const QJsonObject& description)
{
    std::vector<ToolCell> cells;
    for (const QJsonValue& value : description.value(QStringLiteral("tools")).toArray()) {
        const QJsonObject entry = value.toObject();
        ToolCell cell;
        cell.imageName = entry.value(QStringLiteral("image")).toString();
        // An image that is not found leaves a null QImage, but the cell is still added, so the
        // columns keep the order of the table. A missing tag reads as 0, the tag the fallback
        // table gives the arrow.
        cell.image = toolImage(cell.imageName);
        cell.tag = entry.value(QStringLiteral("tag")).toInt();
        cell.toolTip = localized(QStringLiteral("vorlanLib"), entry.value(QStringLiteral("name")).toString());
        cells.push_back(cell);
    }
    return cells;
}
} // namespace

std::vector<ToolCell> ToolBar::interfaceCells(NSSize* cellSize)
{
    const QJsonObject description = QJsonDocument::fromJson(validInterfaceTable()).object();
    if (cellSize)
        *cellSize = sizeFrom(description.value(QStringLiteral("cellSize")), NSMakeSize(32, 32));
    return cellsOf(description);
}

void ToolBar::loadNib(const ToolManager& manager)
{
    // The order matters: layOut creates the views the other steps use, attachList comes before the
    // placement that asks for the pop-up, and the manager's tools must be in before their right
    // edge is measured.
    layOut(validInterfaceTable());
    dataWell_->attachList();
    manager.addToolsToToolbar(tools_.get());
    placeDataWell();
}

void ToolBar::placeDataWell()
{
    float toolsRight = 0;
    // The well and its pop-up are skipped because they are placed from this edge; counting them
    // would push them away from the tools.
    for (const Ref<View>& view : toolsContainer_->subviews())
        if (view.get() != dataWell_.get() && view.get() != dataWell_->popupList())
            toolsRight = std::max(toolsRight, NSMaxX(view->frame()));
    // With tools ending at 100, a gap of 8 and a well 32 wide, the well spans 108 to 140. A pop-up
    // 60 wide then spans 144 to 204, and a margin of 4 makes the needed width 208.
    const NSRect well = dataWell_->frame();
    dataWell_->setFrameOrigin(NSMakePoint(toolsRight + wellGap_, well.origin.y));
    float right = NSMaxX(dataWell_->frame());
    // The well's type pop-up stands beside it.
    if (PopUpButton* types = dataWell_->popupList()) {
        if (!types->superview())
            toolsContainer_->addSubview(Ref<View>(types));
        const NSSize size = types->frame().size;
        types->setFrameOrigin(NSMakePoint(right + 4, NSMidY(dataWell_->frame()) - size.height / 2));
        right = NSMaxX(types->frame());
    }
    // Kept apart from the container's frame, whose width follows the window once it is resized.
    neededWidth_ = right + margin_;
    toolsContainer_->setFrameSize(NSMakeSize(neededWidth_, toolsContainer_->frame().size.height));
}

void ToolBar::layOut(const QByteArray& table)
{
    const QJsonObject description = QJsonDocument::fromJson(table).object();
    const float stripHeight = float(description.value(QStringLiteral("height")).toDouble(37));
    const NSSize cellSize = sizeFrom(description.value(QStringLiteral("cellSize")), NSMakeSize(32, 32));
    const NSSize origin = sizeFrom(description.value(QStringLiteral("matrixOrigin")), NSMakeSize(4, 3));
    const std::vector<ToolCell> cells = cellsOf(description);

    // At least one column is made even when the table lists no tools, so the selection of cell 0,
    // 0 below has a cell to act on. The frame starts without a size and gets it from sizeToCells
    // once the cells are filled in.
    tools_ = Ref<ToolMatrix>(new ToolMatrix(NSMakeRect(origin.width, origin.height, 0, 0), 1,
                                            std::max<int>(int(cells.size()), 1), cellSize));
    for (size_t column = 0; column < cells.size(); ++column)
        *tools_->cellAt(0, int(column)) = cells[column];
    tools_->sizeToCells();
    tools_->selectCellAt(0, 0);
    // The action holds a bare pointer to this strip, which is why the destructor clears it.
    tools_->setAction([this](ToolMatrix* sender) { setCurrentGraphic(sender); });

    const QJsonObject well = description.value(QStringLiteral("dataWell")).toObject();
    const float wellSize = float(well.value(QStringLiteral("size")).toDouble(32));
    wellGap_ = float(well.value(QStringLiteral("gap")).toDouble(8));
    margin_ = origin.width;
    // Centred vertically: a well of 32 in a strip of 37 starts at 2.5. Its x of 0 and the
    // container's width of 0 are provisional until placeDataWell sets them.
    dataWell_ = Ref<QLDataWell>(new QLDataWell(NSMakeRect(0, (stripHeight - wellSize) / 2, wellSize, wellSize)));

    toolsContainer_ = Ref<View>(new View(NSMakeRect(0, 0, 0, stripHeight)));
    toolsContainer_->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
    toolsContainer_->addSubview(tools_);
    toolsContainer_->addSubview(dataWell_);
}

// Null while the strip is in no window, or when the window's delegate is not a ToolBarDelegate; a
// choice made then is dropped silently.
ToolBarDelegate* ToolBar::delegate() const
{
    Window* window = tools_->window();
    return window ? dynamic_cast<ToolBarDelegate*>(window->delegate()) : nullptr;
}

void ToolBar::setCurrentGraphic(ToolMatrix* sender)
{
    if (ToolBarDelegate* target = delegate())
        target->setCurrentGraphic(sender);
}

// Null tells the delegate to take the arrow; the matrix's own selected cell is not changed here.
void ToolBar::select(Object*)
{
    if (ToolBarDelegate* target = delegate())
        target->setCurrentGraphic(nullptr);
}

void ToolBar::selectTool(int tag)
{
    // Without such a cell the current tool stays as it is, rather than passing on another selection.
    if (tools_->selectCellWithTag(tag))
        setCurrentGraphic(tools_.get());
}

void ToolBar::editParaText(Object*)
{
    selectTool(paraTextTag);
}

void ToolBar::editMetaText(Object*)
{
    selectTool(metaTextTag);
}

const Class* ToolBar::drawingClassForCell(const ToolCell* cell)
{
    if (!cell || cell->imageName.isEmpty() || cell->imageName == QLatin1String("pointer"))
        return nullptr;
    const Class* named = Class::named(cell->imageName);
    // The class must descend from Graphic and be able to make instances, so a caller that gets a
    // class back can create a graphic from it without testing again.
    if (!named || !named->isSubclassOf(&Graphic::staticClass()) || !named->canMake())
        return nullptr;
    return named;
}
