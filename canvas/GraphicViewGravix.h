#pragma once
#include "canvas/GraphicViewVorlanDesign.h"

// The product's page view, the one documents make: effects copied and pasted between graphics,
// effects files, and printing at zoom 1.
class GraphicViewGravix : public GraphicViewVorlanDesign {
    QUILLO_CLASS(GraphicViewGravix)
public:
    GraphicViewGravix();
    explicit GraphicViewGravix(NSRect frame);

    // ---- Effects
    // The single selected effect graphic's copy becomes the copied effects of the process.
    void copyEffects(Object* sender = nullptr);
    // The selected graphics take the copied effects, as one undoable "Paste Effects".
    void pasteEffects(Object* sender = nullptr);
    void pasteEffectsWithGraphic(Graphic* source);
    // The effects copied last, null until the first Copy Effects.
    static Graphic* copiedEffects();
    // Whether an effects file dropped at the point is taken (asked with no path while dragging). With
    // the path: without Control, Alternate or Command the front effect graphic under the point takes
    // the file's effects; with one of them the file's graphic is placed at the point.
    bool acceptsEffect(const QString& path, NSPoint point);
    // Effects files: one archived effect graphic.
    static bool saveGraphicToFXFile(Graphic* graphic, const QString& path);
    static Ref<Graphic> graphicFromFXFile(const QString& path);
    // Saves the single selected effect graphic; NO otherwise or when the write failed.
    bool saveFXFile(const QString& path);
    // Pastes the file's effects onto the selection; NO, changing nothing, when the file gives none.
    bool loadEffectsFile(const QString& path);

    // ---- Printing at zoom 1
    void setZoomForPrinting(float zoom) override;
    void saveZoom() override;
    void restoreZoom() override;
    float savedZoom() const { return savedZoom_; }
    // Printing only the visible part of a zoomed page: the visible rectangle is kept as the one sheet
    // when the zoom is above 1 and the PrintVisibleWhenZoomed setting is on; otherwise the job paginates.
    void getZoomRect();
    static NSRect zoomRect();
    bool knowsPagesFirstLast(int* first, int* last) override;
    NSRect rectForPage(int page) override;

    bool validateMenuItem(MenuItem* item) override;

private:
    void registerProductCommands();
    float savedZoom_ = 1;
    int lastLayerSelected_ = 0;
};
