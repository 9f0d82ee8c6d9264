#pragma once
#include "app/tools/ToolMatrix.h"
#include "platform/foundation/Object.h"
#include <vector>

class QLDataWell;
class ToolBarDelegate;
class ToolManager;
class ToolMatrix;
class View;
struct ToolCell;

// The strip of drawing tools of a document window: a matrix of tool cells with the selection arrow
// ("pointer") at row 0, column 0, and the data well beside it, in a container view that the window
// shows. The strip is laid out from the interface table "interface/ToolBar.json" of the resources;
// the tool manager then adds the tools of the bundles. A chosen tool goes to the delegate of the
// strip's window, which is a ToolBarDelegate.
class ToolBar : public Object {
    QUILLO_CLASS(ToolBar)
public:
    static constexpr int paraTextTag = 10;
    static constexpr int metaTextTag = 11;

    // A strip with the tools of the shared tool manager.
    ToolBar();
    explicit ToolBar(const ToolManager& manager);
    ~ToolBar() override;

    // The height of a tool strip, taken once from a strip made for the purpose.
    static float height();
    // The width a tool strip needs to show every cell, the well and its pop-up, taken once from the
    // same strip; a document window is at least this wide.
    static float width();
    // This strip's own width before a window stretched it.
    float neededWidth() const { return neededWidth_; }

    ToolMatrix* tools() const { return tools_.get(); }
    View* toolsContainer() const { return toolsContainer_.get(); }
    QLDataWell* dataWell() const { return dataWell_.get(); }

    // The action of the tools matrix: the window's delegate takes the sender's selected tool.
    void setCurrentGraphic(ToolMatrix* sender);
    // The selection arrow.
    void select(Object* sender = nullptr);
    // Selects the paragraph-text or text-effect tool, when the strip has it.
    void editParaText(Object* sender = nullptr);
    void editMetaText(Object* sender = nullptr);

    // The drawing class a cell stands for: the class named by its image, null for "pointer", a cell
    // without an image, a name no class has, or a class that is not a drawing class.
    static const Class* drawingClassForCell(const ToolCell* cell);
    // The cells of the interface table, in its order, with their images (the arrow alone when the table
    // cannot be read), and the cell size it gives.
    static std::vector<ToolCell> interfaceCells(NSSize* cellSize = nullptr);

private:
    void loadNib(const ToolManager& manager);
    void layOut(const QByteArray& table);
    void placeDataWell();
    void selectTool(int tag);
    ToolBarDelegate* delegate() const;

    Ref<QLDataWell> dataWell_;
    Ref<ToolMatrix> tools_;
    Ref<View> toolsContainer_;
    float wellGap_ = 8;
    float margin_ = 4;
    float neededWidth_ = 0;
};
