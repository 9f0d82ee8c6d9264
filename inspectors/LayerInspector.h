#pragma once
#include "app/panels/PKPanelOwner.h"
#include "platform/appkit/text/TextEditingDelegate.h"
#include "platform/appkit/views/WindowDelegate.h"

class Button;
class GraphicViewGravix;
class Layer;
class LayoutMatrix;
class Matrix;
class ScrollView;
class TextField;

// The layer panel: the layers of the main document's page, one row each with its name and its visible
// and locked switches, and the fields of the current layer. Layers are added (with the selection when
// the switch says so), deleted, renamed, annotated, reordered by dragging their row, shown, hidden,
// locked, given the selected graphics or made the selection.
class LayerInspector : public PKPanelOwner, public TextEditingDelegate, public WindowDelegate {
    QUILLO_CLASS(LayerInspector)
public:
    static constexpr float RowHeight = 20;
    // Listing tags besides layer numbers.
    static constexpr int NoRow = -1;
    static constexpr int SeveralLayers = -2;

    LayerInspector();
    static LayerInspector* shared() { return instance<LayerInspector>(); }

    void loadNib() override;
    void updateControls() override;
    void loadLayersOfView(GraphicViewGravix* view, int tag = NoRow);
    void empty(Object* sender = nullptr);
    Layer* currentLayer() const;
    int graphicCountForLayerNumber(int number, bool inGraphicList) const;
    GraphicViewGravix* view() const { return view_; }

    // Actions.
    void addALayer(Object* sender = nullptr);
    void deleteALayer(Object* sender = nullptr);
    void changeVisible(Object* sender = nullptr);
    void changeLocked(Object* sender = nullptr);
    void loadALayer(Object* sender = nullptr);
    void selectALayer(Object* sender = nullptr);
    void viewGraphicsInLayer(Object* sender = nullptr);
    void changeAddSelection(Object* sender = nullptr);
    // The name of the selected row of the sender (the name column) becomes editable in its row.
    void editName(Object* sender = nullptr);
    void setStringValueOfLayer(const QString& name, int number);
    void cellDidMove();

    void controlTextDidEndEditing(const Notification& notification) override;
    NSSize windowWillResizeToSize(Window* window, NSSize proposed) override;

    LayoutMatrix* layersMatrix() const { return layersMatrix_.get(); }
    Matrix* visibleMatrix() const { return visibleMatrix_.get(); }
    Matrix* lockedMatrix() const { return lockedMatrix_.get(); }
    Matrix* addDeleteMatrix() const { return addDeleteMatrix_.get(); }
    TextField* nameField() const { return nameField_.get(); }
    TextField* noteField() const { return noteField_.get(); }
    TextField* numberField() const { return numberField_.get(); }
    Button* addSelectionSwitch() const { return addSelectionSwitch_.get(); }
    Button* addGraphicsButton() const { return addGraphicsButton_.get(); }
    Button* viewGraphicsButton() const { return viewGraphicsButton_.get(); }
    // The field laid over a row while its name is edited there; null when no row is.
    TextField* rowNameEditor() const { return rowNameTag_ >= 0 ? rowNameEditor_.get() : nullptr; }

private:
    void renewMatrices(int rows);
    void fillRows();
    void selectRowWithTag(int tag);
    void layerWasLoaded(bool multiple);
    void updateButtons();
    void sizeToFit();
    int selectedTag() const;
    void endRowNameEditing(bool rename);

    Ref<Matrix> addDeleteMatrix_;
    Ref<LayoutMatrix> layersMatrix_;
    Ref<Matrix> lockedMatrix_;
    Ref<Matrix> visibleMatrix_;
    Ref<TextField> nameField_;
    Ref<TextField> noteField_;
    Ref<TextField> numberField_;
    Ref<Button> addSelectionSwitch_;
    Ref<Button> addGraphicsButton_;
    Ref<Button> viewGraphicsButton_;
    Ref<View> rowsView_;
    Ref<ScrollView> scrollView_;
    Ref<TextField> rowNameEditor_;
    int rowNameTag_ = -1;
    GraphicViewGravix* view_ = nullptr;  // not retained: the page listed, null when none
};
