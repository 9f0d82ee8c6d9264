#pragma once
#include "inspectors/InspectorController.h"

// The table of inspectors, each made by its short name at start-up or on first use, the choice of
// inspector for a graphic and the entry points the pages, documents and graphics call. A slot whose
// class does not exist stays empty, and its accessor tries again on every call.
class InspectorContGV : public InspectorController {
    QUILLO_CLASS(InspectorContGV)
public:
    // ---- Slots made on first use
    Inspector* alignInspector();
    Inspector* boxGraphicInspector() override;
    Inspector* textInspector() override;
    Inspector* addressInspector() override { return textInspector(); }
    Inspector* dateInspector() override;
    Inspector* transfer();
    Inspector* screen();
    Inspector* fontKern() override;
    virtual Inspector* fontKernInspector() { return nullptr; }
    Inspector* outline();
    Inspector* fillObj();
    Inspector* multiple();
    Inspector* skew();
    Inspector* shadow();
    Inspector* roseObj() override;
    Inspector* radiusObj() override;
    Inspector* objectRadiusInspector() override;
    Inspector* tiffInspector() override { return nullptr; }
    Inspector* epsInspector() override { return nullptr; }

    // ---- Graphics made with a tool
    void initializeGraphic(Graphic* graphic) override;
    void graphicComplete(Graphic*) override {}

    // ---- The choice of inspector (the framework's form; the application's controller refines it)
    void loadInspectors(const QList<Graphic*>& selection, GraphicView* view) override;
    virtual void loadAppropriateInspectorFor(Graphic* graphic);
    void loadAppropriateInspectors() override;
    Object* findFirstAppropriateInspectorFor(Graphic* graphic) override;
    Object* findSecondAppropriateInspectorFor(Graphic* graphic) override;
    bool applies(Object* inspector, Graphic* graphic) override;
    // Shows the inspector and remembers it on the current graphic.
    void loadInspector(Object* inspector) override;
    void setInspectorsOf(Graphic* graphic) override;

    // ---- Entry points
    void loadAlignInspector(GraphicView* view) override;
    void loadFillInspector(GraphicView* view) override;
    void loadTransferInspector() override;
    void loadScreenInspector() override;
    void loadHtmlInspector() override {}
    void shouldLoadViewInspectorNextTime() override {}
    void resetDefaultsAndDisplay(bool) override {}
    bool createNewTextEffect(const QString&, const QString&, GraphicView*) override { return false; }
    void undo();
    bool hasUndo() const { return false; }
    void setDisplayDisabled(bool flag) { displayDisabled_ = flag; }
    bool displayDisabled() const { return displayDisabled_; }

protected:
    // The slot, made with the short name and bay when it is still empty.
    Inspector* made(Ref<Inspector>& slot, const char* shortName, int bay);
    bool isNullOrPage(const Inspector* inspector) const;

    bool lastUndoWasDelete_ = false;
    bool displayDisabled_ = false;
    Ref<View> controlBay_;
    Ref<Inspector> generalTextInspector_;
    Ref<Inspector> alignInspector_;
    Ref<Inspector> textInspector_;
    Ref<Inspector> fontKern_;
    Ref<Inspector> multiple_;
    Ref<Inspector> outline_;
    Ref<Inspector> fill_;
    Ref<Inspector> shadow_;
    Ref<Inspector> radiusObj_;
    Ref<Inspector> objectRadius_;
    Ref<Inspector> roseObj_;
    Ref<Inspector> skew_;
    Ref<Inspector> boxGraphicInspector_;
    Ref<Inspector> transfer_;
    Ref<Inspector> screen_;
    Ref<Inspector> dateInspector_;
};
