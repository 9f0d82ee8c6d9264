#pragma once
#include "graphics/Graphic.h"
#include <QImage>
#include <QList>
#include <functional>

class AttributeValue;
class Font;

// Graphics held as one object. The components are stored relative to the group's origin at the size
// they had when grouped (index 0 in front); the group draws them through its own translation,
// rotation, flips and scale, on screen from an offscreen image it keeps as a cache. xscale and yscale
// are the factors by which the group was resized since it was made. Attribute setters are passed on to
// the components.
class Group : public Graphic {
    QUILLO_CLASS(Group)
public:
    static constexpr int ClassVersion = 420;
    using GraphicList = QList<Ref<Graphic>>;

    // Graphic's set-up; the group never caches while Dont_Cache_Graphics is set or the zoom is at or
    // above FastZoomAbove.
    void init() override;
    // Makes the group of the graphics (at least one) with the given bounds: each component moves to the
    // group's origin, stops caching and is deselected.
    void initList(const GraphicList& graphics, NSRect rect);
    // Ungroups: the components go back into the list from the index on, in their front-to-back order,
    // each where the group drew it. The group's own list is emptied.
    void transferSubGraphicsTo(GraphicList& list, int index);
    void transferSubGraphicsTo(const std::function<void(Graphic*, int)>& insert, int index);

    // How a component stands inside the group, so that an ungrouping can be taken back exactly.
    struct Placement {
        Ref<Graphic> graphic;
        NSPoint center;
        float xscale = 1, yscale = 1, rotation = 0;
        bool flipH = false, flipV = false;
        NSPoint delta;
        bool hadAnimationRecord = false, hadHtmlRecord = false;
    };
    QList<Placement> placements() const;
    // Makes the placed graphics the components again, each back where and as it stood in the group.
    void takeBackComponents(const QList<Placement>& placements);

    const GraphicList& subGraphics() const { return components_; }
    void setSubGraphics(const GraphicList& graphics) { components_ = graphics; }
    // Empties the component list without telling the components (they have gone elsewhere).
    void forgetSubGraphics() { components_.clear(); }
    QString title() const override;
    bool hasTextGraphic() const { return hasTextGraphic_; }
    bool isCacheable() const override { return !dontCache_; }
    void setCacheable(bool flag) override;
    const NSRect& lastRect() const { return lastRect_; }
    bool hasCache() const { return !cache_.isNull(); }

    // ---- Geometry and scale; each releases the cache
    void changeXscale(const float* scale) override;
    void changeYscale(const float* scale) override;
    void changeXscaleAndYscale(float x, float y) override;
    void scaleBy(const float* factor) override;
    void setRotation(float angle) override;
    void groupWillRotate(const float* angle) override;
    void groupRotated(const float* angle) override;
    void groupScaled(NSSize scales) override;
    void scaleComponents(float sx, float sy);
    void revertToDefaultMatrix() override;
    void recalcOuterBounds() override;
    // The rectangle a bounding box takes for the group: the outer bounds while it is rotated.
    const NSRect& boxBounds() const { return g2Flag(RotationSet) ? outerBounds_ : bounds_; }

    // ---- Messages passed on to every component
    void lockGraphic() override;
    void unlockGraphic() override;
    void setLayerNumber(int n) override;
    void setIsSavingTiff(bool flag) override;
    void resetIdentifier() override;
    void changeOverSample(bool flag) override;
    void readInByView(GraphicView* view) override;
    void reviveLink(Object* link) override;
    void wasAddedTo(GraphicView* view) override;
    void wasRemovedFrom(GraphicView* view) override;
    void disposeOfPointers() override { cache_ = QImage(); }
    void freeCache() override { cache_ = QImage(); }
    using Graphic::freeCache;
    // Sends the attribute setter with the argument to every component, then releases the cache.
    void makeGraphicsPerform(const QString& selector, const AttributeValue& argument);
    void setLineWidth(const float* width) override;
    void setFill(int mode) override;
    void setLineCap(int cap) override;
    void setLineArrow(int arrow) override;
    void setLineJoin(int join) override;
    void changeFlat(const float* value) override;
    void changeMiterLimit(const float* value) override;
    void patternWillBeRemoved(const QString& name) override;

    // ---- Queries over the components
    bool usePattern() const override;
    // The font every component with a font shares; null when two differ or none has one.
    Ref<Font> font() const;
    // A graphic's font as the font panel shows it: a group's shared font, any other graphic's font
    // attribute. The group's is no attribute, so that records of fonts keep each text's own.
    static Ref<Font> fontOf(Graphic& graphic);
    int graphicCount() const override;
    Graphic* graphicIdentifiedBy(int identifier) override;
    // The group's identifier, then each component's from the back, separated by blanks.
    QString identifierString() const override;
    Graphic* graphicLinkedBy(Object* link) override;
    void readLinkFromPasteboard(Pasteboard* pasteboard, Object* manager, bool useNewIdentifier) override;
    bool mightBeLinked() const override { return true; }
    bool hasText() const override { return true; }
    // Whether every component is a Bézier path (an empty group can clip too).
    bool canClipGroup() const;
    Ref<Graphic> replaceWithImage() override;

    // ---- Drawing
    using Graphic::draw;
    bool draw(const NSRect& rect) override;
    bool draw() override;
    virtual void drawCore();
    bool drawLocked() override;
    // The group's transforms around its components; into the cache they start at the cache's corner.
    virtual void doCTM(bool intoCache);
    virtual void invertTransforms(bool intoCache);
    // The paths of all components, for a group used as a mask.
    void drawPath() override;
    void drawPathAndStroke() override { drawPath(); }

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

    // Helpers over a graphic list, used at grouping and reading.
    static bool anyOversampled(const GraphicList& graphics);
    static Ref<HTMLRecord> firstHTMLRecord(const GraphicList& graphics);
    static Ref<AnimationRecord> firstAnimationRecord(const GraphicList& graphics);
    static bool checkForTextGraphic(const GraphicList& graphics);
    // Puts in each graphic's place what a page keeps of it after reading (replaceWithImage); those that
    // answer null leave the list. Replacements join the owner when one is given.
    static void replaceEachWithImage(GraphicList& graphics, Group* owner = nullptr);

protected:
    // Draws a component's body inside its own graphics state, which is restored after it.
    static void drawComponent(Graphic& component);
    // The cache image at the zoom, sized to the group's box; false when none may be made here.
    bool buildCache(float zoom);
    void drawResizeOutline();
    void takeScaleFromLastRect();
    template <class F>
    void forEachComponent(F&& f) const
    {
        for (const Ref<Graphic>& component : components_)
            f(*component);
    }

    QImage cache_;
    GraphicList components_;
    NSRect lastRect_;
    std::int8_t dontCache_ = 0;
    std::int8_t hasTextGraphic_ = 0;

private:
    void ungroupComponent(Graphic& component, NSPoint groupCenter);
    void adoptComponents();
    bool contains(const Graphic* graphic) const;
};
