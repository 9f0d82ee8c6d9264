#pragma once
#include "effects/EffectInspectorServices.h"
#include "graphics/AttributeTable.h"
#include "graphics/InspectorServices.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "inspectors/Inspector.h"
#include "platform/appkit/views/WindowDelegate.h"

class Graphic;
class GraphicView;
class Panel;
class View;

// The inspector panel: one or two bays that each show one inspector, the inspector views swapped in and
// out of them, the current page view and graphic, and the relay through which inspectors send setters
// to the page's selection. InspectorContGV adds the table of inspectors and the choice of inspector.
class InspectorController : public InterfaceOwner, public WindowDelegate, public InspectorServices,
                            public EffectInspectorServices {
    QUILLO_CLASS(InspectorController)
public:
    InspectorController();
    ~InspectorController() override;

    // ---- The panel
    Panel* inspectorPanel() const { return inspectorPanel_.get(); }
    Panel* panel() const { return inspectorPanel_.get(); }
    void orderFront() override;
    void makeKeyAndOrderFront() override;
    void orderOut();
    View* bayOne() const { return bayOne_.get(); }
    View* bayTwo() const { return bayTwo_.get(); }
    int numberBays() const { return numberBays_; }
    void setNumberBays(int bays) { numberBays_ = bays; }
    Inspector* inspectorInBayOne() const { return inspectorInBayOne_.get(); }
    Inspector* inspectorInBayTwo() const { return inspectorInBayTwo_.get(); }

    // ---- The current page view and graphic
    GraphicView* graphicView() const { return graphicView_; }
    void setGraphicView(GraphicView* view) { graphicView_ = view; }
    Graphic* selectedGraphic() const { return selectedGraphic_.get(); }
    void setCurrGXG(Graphic* graphic) override;
    // The view's selected graphic, which becomes the current one.
    Graphic* currGXG();
    void setCurrGXGIn(Graphic* graphic, GraphicView* view);
    virtual void loadAppropriateInspectors() {}

    // ---- The slots every graphic asks for. The accessors are crossed: graphicInspector answers the
    // scale-and-rotation inspector, graphicInspector2 and lineInspector the line-and-fill one.
    Inspector* graphicInspector() override;
    Inspector* graphicInspector2() override;
    Inspector* lineInspector() override { return graphicInspector_.get(); }
    Inspector* sizeLocInspector() override;
    Inspector* viewInspector() const { return viewInspector_.get(); }
    Inspector* null1() const { return null1_.get(); }
    Inspector* null2() const { return null2_.get(); }

    // ---- Showing inspectors
    // Makes the inspector of the short name with "Inspector" appended; null when no such class exists.
    Ref<Inspector> allocInspectorChild(const QString& shortName, int bay);
    virtual void addInspector(Inspector* inspector, View* bay);
    void reallyAddInspector(Inspector* inspector, View* bay);
    void removeInspector(Inspector* inspector);
    void empty(View* bay);
    virtual void empty();
    bool notLoadedYet(const Inspector* inspector) const;
    bool wantsSticky() const { return true; }

    // ---- Entry points of the pages, documents and undo records
    void loadGraphic(Graphic* graphic) override;
    void updateForView(GraphicView* view);
    virtual void defaultInspector(Object* sender = nullptr);
    void loadNudgeInspector(const QList<Graphic*>& selection, GraphicView* view) override;
    InspectorNudger* nudger() override;
    void loadGridInspectorForView(GraphicView* view) override;
    void updateGridInspectorForView(GraphicView* view) override;
    void loadViewInspectorForView(GraphicView* view) override;
    void loadViewInspectors();
    void flushInspectors() override;
    void takeValuesFromGXG(Graphic*) override {}
    void showNow(Object* sender = nullptr);

    // ---- The edit relay: the setter goes to every selected graphic of the current view
    void graphicsPerformAndDraw(const QString& setter, const AttributeValue& argument, bool draw);
    virtual void graphicsPerform(const QString& setter, const AttributeValue& argument);
    void graphicsPerform(const QString& setter) { graphicsPerform(setter, AttributeValue()); }
    // One undoable change of the selection: a selector record around the setter sent with the value.
    void recordAndPerform(const QString& getter, const QString& setter, AttributeType type, const QString& name,
                          const AttributeValue& value);

    void windowDidMove(Window* window) override;
    static inline const QString FrameName = QStringLiteral("Inspector_Frame");

protected:
    virtual void panelTitleChanged() {}
    // Placing an inspector in a bay: the inspector that was there (the field of the bay) and its field.
    Ref<Inspector>& inspectorFieldOf(View* bay);
    void sendLoadInspector(Inspector* inspector);
    Ref<Inspector> makeNullInspector(int bay);

    Ref<Panel> inspectorPanel_;
    GraphicView* graphicView_ = nullptr;  // not retained
    Ref<Graphic> selectedGraphic_;
    Ref<Inspector> graphicInspector_;
    Ref<Inspector> scaleRotInspector_;
    Ref<Inspector> viewInspector_;
    Ref<Inspector> sizeLocInspector_;
    Ref<Inspector> null1_;
    Ref<Inspector> null2_;
    int numberBays_ = 1;
    Ref<Inspector> inspectorInBayOne_;
    Ref<Inspector> inspectorInBayTwo_;
    Ref<View> bayOne_;
    Ref<View> bayTwo_;
    Ref<View> bayOneTitleField_;
    Ref<View> bayTwoTitleField_;
};
