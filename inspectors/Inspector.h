#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/View.h"
#include <QString>

class ColorWell;
class Graphic;
class GraphicView;
class InspectorController;
class Matrix;
class Slider;
class TextField;

// One inspector: a view loaded from the interface file named after its class, shown in a bay of the
// inspector panel, and the object that drives it. It shows the values of one graphic and gives its own
// values to new graphics. Inspectors are made by their short name ("Fill" makes FillInspector) and their
// interface is loaded the first time their view is asked for.
class Inspector : public InterfaceOwner {
    QUILLO_CLASS(Inspector)
public:
    virtual bool canInspect(Graphic*) { return true; }
    // Disconnects every colour well of the inspector's view from the colour panel.
    void deactivateAllWells();
    // Sets up the controls once the interface is loaded.
    virtual void finalInit() {}
    virtual void unload() {}

    // The short name the inspector was made under, the key of its panel title.
    virtual QString inspectorName() const { return inspectorName_; }
    void setInspectorName(const QString& name) { inspectorName_ = name; }
    int bayNumber() const { return bayNumber_; }
    void setBayNumber(int bay) { bayNumber_ = bay; }
    InspectorController* controller() const { return controller_; }
    void setController(InspectorController* controller) { controller_ = controller; }
    void setInspector(InspectorController* controller) { controller_ = controller; }
    GraphicView* graphicView() const;

    // The content view, loading the interface on first use; null when it does not load.
    View* view();
    bool isLoaded() const { return bool(contentView_); }
    bool loadNib();
    // Sends finalInit to every dual-acting slider of the tree (not descending into them).
    static void finalInitSliders(View* tree);

    // Gives the inspector's values to the new graphic once its interface is loaded: answers itself then,
    // null (doing nothing) before.
    virtual Inspector* initializeGraphic(Graphic* graphic);
    virtual void loadValuesIntoGXG(Graphic*) {}
    virtual void takeValuesFromGXG(Graphic*) {}

    // Grey-level helpers of the inspectors that pair a colour well with a grey slider and a matrix of the
    // four greys (tags 0 black, 1 dark grey, 2 light grey, 3 white).
    static void setSliderAndMatrixWithColorWell(Slider* slider, Matrix* matrix, ColorWell* well);
    static void adjustMatrix(Matrix* matrix, float white);
    // -1 and 10000 stand for mixed values: no cell, or an empty field.
    static void selectCellWithTag(int tag, Matrix* matrix);
    static void setIntValue(int value, TextField* field);

protected:
    // The view of the interface file named after the class, placed at the origin.
    virtual Ref<View> loadInterface();

private:
    InspectorController* controller_ = nullptr;  // not retained
    Ref<View> contentView_;
    QString inspectorName_;
    int bayNumber_ = 0;
};
