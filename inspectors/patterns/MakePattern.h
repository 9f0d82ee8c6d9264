#pragma once
#include "app/documents/DocumentVorlanDesign.h"
#include "platform/appkit/interface/OutletTable.h"

class Button;
class Graphic;
class Matrix;
class Pattern;
class PatternView;
class ShowPatternView;
class SliderDualActing;
class TextField;
class ToolMatrix;

// The pattern editor: one window in which a person draws a tile, names it, sets the steps between tiles
// and sees the pattern in the preview well. It is a document, so its drawing area has the canvas's tools,
// selection, undo and inspector, but it is never saved and never counts as edited; closing its window
// only hides it. Patterns are saved into the library through the pattern palette. One per process.
class MakePattern : public DocumentVorlanDesign, public OutletTable {
    QUILLO_CLASS(MakePattern)
public:
    static constexpr float DefaultStep = 24;
    static constexpr float StepMinimum = -20;
    static constexpr float StepMaximum = 50;
    static constexpr float EditorZoom = 4;
    static constexpr double DelayedOkSeconds = 0.001;
    static inline const QString UnnamedPattern = QStringLiteral("Unnamed_Pattern");
    // Free names are looked for up to this number.
    static constexpr int MaxUniqueNameTries = 10000;

    MakePattern();
    // The shared editor, made and shown on first use; later calls bring it to the front. Null when its
    // interface file does not load.
    static MakePattern* shared();
    // The shared editor when it has been made.
    static MakePattern* existing();
    // A new editor with its window loaded and set up; null when its interface file does not load.
    static Ref<MakePattern> makeEditor();
    // Opens a pattern file from outside: it joins the library when its name is new, and the registered
    // pattern of its name opens in the editor. Null, after an alert, when it cannot be taken.
    static Ref<Object> openPatternFile(const QString& path);

    bool loadNib();
    void getStuff();

    PatternView* patternView() const;
    ShowPatternView* showView() const { return showView_.get(); }
    TextField* nameField() const { return nameField_.get(); }
    Matrix* tilingTypeMatrix() const { return tilingTypeMatrix_.get(); }
    SliderDualActing* xOffsetSlider() const { return xOffsetSlider_.get(); }
    SliderDualActing* yOffsetSlider() const { return yOffsetSlider_.get(); }
    ToolMatrix* tools() const { return tools_.get(); }

    // ---- Editing
    // Rebuilds the preview pattern from the drawing.
    void ok(Object* sender = nullptr);
    void delayedOk(Object* sender = nullptr);
    void changePatternName(Object* sender = nullptr);
    // The pattern in the well takes the tiling type of the chosen cell, until the next rebuild.
    void changeTilingType(Object* sender = nullptr);
    void changeViewPattern(Object* sender = nullptr);
    // The name field's text as a pattern name; an empty field becomes "Unnamed_Pattern".
    QString currentName();
    // A name of ASCII letters, digits, "." and "_" that starts with neither a digit nor "." and is at most
    // Pattern::MaxNameLength long: every other character becomes "_".
    static QString sanitizedName(const QString& name);
    // The next free name for the login name, "<login>_<n>", and its file in the user's pattern folder:
    // the first n without a readable file and not registered. Empty when there is none.
    static QString getUniquePatternPath(const QString& login, QString* name);
    QString getUniquePatternPath(QString* name = nullptr) const;
    void nextUniqueName(Object* = nullptr) { nextUniqueName(true); }
    void nextUniqueName(bool alert);
    // The step a slider's value gives: rounded half up.
    static float stepFromValue(float value);
    // Four floats: the view's tile box as x0, y0, x1, y1.
    void bbox(float box[4]) const;
    void setDefaultBbox(float box[4]) const;
    void updateBBoxFormAndView(const float box[4]);

    void newPattern(Object* sender = nullptr);
    // Loads a copy of the pattern: its settings and graphics go into the editor.
    void editPattern(const Ref<Pattern>& pattern);
    void updateForPattern(const Pattern& pattern);
    void editPatternInGraphic(Graphic* graphic);
    void orderFront(Object* sender = nullptr);
    // Hands a copy of the preview to the palette, which registers it and writes its file; NO when
    // nothing was saved.
    bool savePattern(Object* sender = nullptr);
    // Deletes the pattern of the well's name after asking; NO when nothing was deleted.
    bool deletePattern(Object* sender = nullptr);
    void endEditing(Object* sender = nullptr);
    void setCurrentGraphic(ToolMatrix* sender);
    const Class* currentGraphic() const override { return currentGraphic_; }

    // ---- The document's hooks
    void initThings() override {}
    void close() override;
    bool windowShouldClose(Window*) override { return true; }
    // What is drawn in the tile is saved into the library by Save, never as a document: the editor
    // never holds unsaved changes that Quit or Close would ask about.
    bool isEdited() const override { return false; }
    bool validateMenuItem(MenuItem& item) override;
    void dirty(Object* sender = nullptr) override;
    void changeWasDone() override;
    void changeWasUndone() override;
    void changeWasRedone() override;
    void windowDidBecomeKey(Window* window) override;
    void windowDidMove(Window*) override {}
    void attributesChanged() override { ok(); }
    bool saveDocument() override { return false; }

private:
    void registerActions();
    void wrapViewInScrollView();
    void setUpSlider(SliderDualActing* slider, const QString& action);
    void fillTools();

    Ref<TextField> nameField_;
    Ref<Matrix> tilingTypeMatrix_;
    Ref<SliderDualActing> xOffsetSlider_;
    Ref<SliderDualActing> yOffsetSlider_;
    Ref<ShowPatternView> showView_;
    Ref<ToolMatrix> tools_;
    Ref<Button> showPatternSwitch_;
    Ref<Window> panel_;
    Ref<View> drawingArea_;
    const Class* currentGraphic_ = nullptr;
    unsigned long long pendingOk_ = 0;
};
