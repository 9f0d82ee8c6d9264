#pragma once
#include "inspectors/InspectorContGV.h"

class Button;
class Matrix;
class TextEffectSettings;
class TimeMonitor;

// The application's inspector controller: it makes the standard inspectors at launch, runs the panel
// with its effect buttons, its text, graphic and scale buttons, its page and object buttons and the five
// effect switches, and holds the current effect settings (the switches and the values the effect
// inspectors show), which every new effect graphic takes. It is the one edit path of the inspectors, and
// makes text effects for the text-effect service. One bay.
class GravixController : public InspectorContGV {
    QUILLO_CLASS(GravixController)
public:
    // Loads the panel, registers with the application, then makes the start-up inspectors, announcing
    // each step to the monitor (which may be null) and advancing the fraction by 0.05 between steps.
    GravixController(TimeMonitor* monitor, float& done);
    GravixController();
    ~GravixController() override;

    void getNibsInTimeMonitor(TimeMonitor* monitor, float& done);
    void finalInit();
    static inline const QString ClassName = QStringLiteral("GravixController");

    // ---- Panel presentation
    void addInspector(Inspector* inspector, View* bay) override;
    void empty() override;
    void hiliteRightButton(Inspector* inspector);
    QString panelTitle() const;

    // ---- Settings and values
    void loadValuesIntoGXG(Graphic* graphic) override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValues() override;
    void loadAllValues(Object* sender = nullptr);
    void resetDefaults(Object* sender);
    void resetDefaultsAndDisplay(bool display) override;
    void resetDefaults();
    void resetSwitches();

    // ---- The edit path
    void graphicsPerform(const QString& setter, const AttributeValue& argument) override;
    using InspectorController::graphicsPerform;
    void setCanDisplay(bool flag) { displayDisabled_ = !flag; }
    void setDisplay(Object* sender);
    // Swaps a pair of colours of the selection as one undoable change; the start colour takes b and the
    // end colour a. With endFirst the end setter goes first (the multiple-copies and outline order). The
    // graphics are drawn once, after both colours changed.
    void flipColors(const QString& startGetter, const QString& endGetter, const QString& startSetter,
                    const QString& endSetter, const QString& name, const Ref<Color>& a, const Ref<Color>& b,
                    bool endFirst);

    // ---- Effect switches and inspector buttons
    void hideShowOutline(Object* sender);
    void hideShowFill(Object* sender);
    void hideShowMultiple(Object* sender);
    void hideShowSkew(Object* sender);
    void hideShowShadow(Object* sender);
    void loadOutlineInspector(Object*) { loadInspector(outline()); }
    using InspectorContGV::loadFillInspector;
    void loadFillInspector(Object*) { loadInspector(fillObj()); }
    void loadMultipleInspector(Object*) { loadInspector(multiple()); }
    void loadSkewInspector(Object*) { loadInspector(skew()); }
    void loadShadowInspector(Object*) { loadInspector(shadow()); }
    void hideShowScaleRot(Object*) { loadInspector(scaleRotInspector_.get()); }
    void hideShowFontKern(Object*) override { loadInspector(fontKern()); }
    void hideShowGraphics(Object*) { loadInspector(graphicInspector_.get()); }
    void showViewInspector(Object* sender);
    // The first regular file of those dropped on the page button becomes the current page's background
    // image, then the page inspector shows.
    void loadABGImage(const QStringList& files);
    void loadInspectorForClass(const Class* cls);
    void loadHtmlInspector() override;
    void showTextLink(TextView* text) override;
    void defaultInspector(Object* sender = nullptr) override;

    // ---- Text effects
    void newGXG(Object* sender = nullptr);
    bool createNewTextEffect(const QString& mode, const QString& text, GraphicView* view) override;

    // ---- The choice of inspector, one bay
    void loadInspectors(const QList<Graphic*>& selection, GraphicView* view) override;
    void loadAppropriateInspectorFor(Graphic* graphic) override;
    Object* findFirstAppropriateInspectorFor(Graphic* graphic) override;
    Object* findSecondAppropriateInspectorFor(Graphic* graphic) override;
    bool applies(Object* inspector, Graphic* graphic) override;
    void setInspectorsOf(Graphic* graphic) override;
    void shouldLoadViewInspectorNextTime() override { secondTime_ = true; }
    void flushInspectors() override;
    void updateFontSize(float size) override;

    // ---- Slots of the application's own
    Inspector* fontKernInspector() override { return fontKern(); }
    Inspector* arcInspector() override;
    Inspector* tiffInspector() override;
    Inspector* epsInspector() override;
    Inspector* htmlInspector();
    Inspector* textLinkInspector();
    TextEffectSettings* textSettings();

    // The switches, the buttons and the matrices of the panel.
    Button* switchFor(int tag) const;
    Matrix* modeMatrix() const { return modeMatrix_.get(); }
    Matrix* tagLineRotMatrix() const { return tagLineRotMatrix_.get(); }
    Button* viewButton() const { return viewButton_.get(); }
    Button* firstInspectorButton() const { return firstInspectorButton_.get(); }
    // The class of new text effects, looked up by name.
    const Class* textEffectClass() const;

private:
    struct EffectSwitch;
    void setUp(TimeMonitor* monitor, float& done);
    void registerActions();
    bool loadPanel();
    void placeAtTopLeftOfScreen();
    void hideShow(const EffectSwitch& effect, Object* sender);
    Inspector* effectInspector(int tag);
    bool isTextEffect(const Graphic* graphic) const;
    void attributesChanged();
    void flushViewWindow();
    void withDisplayDisabled(const std::function<void()>& work);
    void placeNewGraphic(Graphic* graphic, GraphicView* view);

    Ref<Object> lastFont_;
    Ref<Button> firstInspectorButton_;
    Ref<Button> viewButton_;
    Ref<Matrix> modeMatrix_;
    Ref<Matrix> tagLineRotMatrix_;
    Ref<Inspector> arcInspector_;
    Ref<Inspector> tiffInspector_;
    Ref<Inspector> epsInspector_;
    Ref<Button> useFillSwitch_;
    Ref<Button> outlineSwitch_;
    Ref<Button> useMultipleSwitch_;
    Ref<Button> useSkewSwitch_;
    Ref<Button> useShadowSwitch_;
    Ref<Button> displaySwitch_;
    const Class* gxgClass_ = nullptr;
    const Class* metaClass_ = nullptr;
    Ref<Inspector> htmlInspector_;
    Ref<Inspector> textLinkInspector_;
    static inline bool secondTime_ = false;
};
