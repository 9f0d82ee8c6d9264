#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/LinkServices.h"
#include "platform/appkit/text/AttributedString.h"
#include <functional>

class Font;
class ProductPageHost;

// The product's page view, the one documents make: effects copied and pasted between graphics,
// effects files, printing at zoom 1, links, the current layer, spelling, text-type conversion and the
// removal of stray graphics.
class GraphicViewGravix : public GraphicViewVorlanDesign, public LinkServices {
    QUILLO_CLASS(GraphicViewGravix)
    friend class CurrentLayer;
    friend class PageLinks;
    friend class PageSpelling;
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
    bool acceptsEffect(const QString& path, NSPoint point) override;
    // Effects files: one archived effect graphic.
    static bool saveGraphicToFXFile(Graphic* graphic, const QString& path);
    static Ref<Graphic> graphicFromFXFile(const QString& path);
    // The effect graphic archived in the bytes of an effects file; null when they do not decode as one.
    static Ref<Graphic> graphicFromFXData(const QByteArray& data);
    // Saves the single selected effect graphic; NO otherwise or when the write failed.
    bool saveFXFile(const QString& path);
    // Pastes the file's effects onto the selection; NO, changing nothing, when the file gives none.
    bool loadEffectsFile(const QString& path);

    // The font panel's change of font goes to the selection whatever the window's first responder.
    void changeFont(Object* sender = nullptr) override;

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

    // Not undoable: the selected effect graphics fold their scales into their sizes.
    void unscaleObjects(Object* sender = nullptr);

    bool validateMenuItem(MenuItem* item) override;

    // The framework page's additional graphics, then what a higher subsystem draws after them
    // (AdditionalGraphicsHook: the animator's frame box), so that the frame box lies behind the graphics.
    void drawAdditionalGraphics(const NSRect& rect) override;

    // ---- HTML page mode (PageTablePreview)
    // The additional graphics, the border inset by the page's HTML margins, then the table preview.
    void drawPageBorder(const NSRect& rect) override;
    // The page's settings record's margins; 0 without web publishing.
    float leftMargin() const;
    float topMargin() const;
    // The rectangle grown to the table's top-left corner.
    NSRect containingRect(const NSRect& rect) const;
    // With the preview kept current (HTML mode and the preview on) each of these redraws the table area
    // of all the graphics, so that grid lines that move elsewhere on the page are redrawn too.
    void insertGraphic(Graphic* graphic) override;
    bool move(Event* event) override;
    bool lastChanceInNudge() override;
    void deleteSelectionKeepingPreview(Object* sender = nullptr);
    void beforeResize() override;
    void afterResize() override;

    // ---- Links
    // Opens http, https, ftp and mailto addresses through the desktop; any other is logged. Answers YES.
    bool openTheURL(const QString& url) override;
    // Shows the page of this document and, with an anchor, the graphic that defines it. Answers YES.
    bool seekPage(int pageNumber, const QString& anchor) override;

    // ---- The current layer (the layer new graphics go to)
    // Kept only when the page has a layer of that number.
    void setLastLayerSelected(int number) override;
    int lastLayerSelected() const override { return lastLayerSelected_; }
    // The selection's one layer (kept as the current layer), the current layer without a selection,
    // and -2 (not kept) for a selection on several layers.
    int getLastLayerSelected();
    // The current layer becomes the selection's layer when the page has it, else layer 0.
    void getLastLayerSelectedFromScratch();
    void initWithCoder(Unarchiver& coder) override;
    // A pasted graphic on a layer the page lacks goes to layer 0.
    bool allowPasteOf(Graphic* graphic) override;
    // Tells the layer panel, while it is shown, the page's layers and the current one.
    void loadLayerInspector();
    // How the layer panel is told; the inspector subsystem sets it.
    static void setLayerPanelLoader(std::function<void(GraphicViewGravix*, int)> loader);
    // The framework's update, then the zoom accessory's name of the selection and the layer panel.
    void updateInspector() override;
    void updateZoomer();

    // ---- Selection stepping: a beep on an empty page, and a wholly selected page is deselected.
    void selectNext(Object* sender = nullptr) override;
    void selectPrev(Object* sender = nullptr) override;

    // ---- Text editing
    // Whether a text is being edited on the page (its editor lies in the edit view).
    bool isEditing() const;
    void adjustFirstResponderIfNecessary();
    // Not undoable: the selected text effects become rich texts and the rich texts text effects.
    void convertTextType(Object* sender = nullptr);

    // ---- Spelling
    // The tag of the page's ignored words, obtained from the spell checker on first use.
    int spellDocumentTag();
    // The sender's word (a text field's, or a string) is ignored on this page from now on.
    void ignoreSpelling(Object* sender = nullptr);
    void showGuessPanel(Object* sender = nullptr);
    // The next misspelt word of the page's texts, in reading order from the text being edited.
    void checkSpelling(Object* sender = nullptr);

    // ---- Stray graphics
    // Tiny graphics (a line excepted for its one thin axis) and graphics wholly off the page.
    bool isGremlin(const Graphic* graphic) const;
    // Not undoable: removes the stray graphics of the page, groups searched, and tells how many went.
    void removeGremlins(Object* sender = nullptr);

    // ---- Images and printing
    // The "ScaleImages" setting decides about a graphic too large for the page: 0 asks, 2 scales it
    // to fit, anything else keeps its size. NO when the user cancels.
    bool scaleGraphicAsNeeded(Graphic* graphic) override;
    // A dropped linked image keeps its picture in the document as the "CopyLinkLocally" setting says.
    void linkedGraphicWasJustDropped(Graphic* graphic);
    void modifyWindowSizeForOldZoom(float oldZoom) override;

    // What the page utilities ask of the effect graphics, which the effects library registers: the
    // font of a text effect, a new text effect of a string in a font with its upper-left corner at the
    // point, and folding an effect graphic's scales into its size.
    struct EffectHooks {
        std::function<Ref<Font>(const Graphic*)> fontOf;
        std::function<Ref<Graphic>(const QString&, const Ref<Font>&, NSPoint)> makeTextEffect;
        std::function<void(Graphic*, GraphicView*)> unscale;
    };
    static void setEffectHooks(EffectHooks hooks);
    static const EffectHooks& effectHooks();

private:
    void registerProductCommands();
    void registerPageUtilityCommands();
    void stepSelection(Object* sender, bool next);
    ProductPageHost* host() const;
    float savedZoom_ = 1;
    // The bounding box of all graphics before a resize with the knobs.
    NSRect bigRect_;
    int lastLayerSelected_ = 0;
    int spellDocTag_ = 0;
};
