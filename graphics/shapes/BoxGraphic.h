#pragma once
#include "graphics/Graphic.h"
#include <cstdint>

// A bevelled panel: a box drawn with the button, groove or white-bezel look, or with one-unit bands of
// its own line colour around an interior in its fill colour. It cannot be rotated; scaling it changes
// its size and its scale factors together. It is its own plain twin.
class BoxGraphic : public Graphic {
    QUILLO_CLASS(BoxGraphic)
public:
    static constexpr int ClassVersion = 420;
    enum Look { Button = 0, Groove = 1, WhiteBezel = 2 };

    void init() override;

    // The look (type) and whether it is drawn in the graphic's own colours (style).
    int graphicType() const override { return type_; }
    void setGraphicType(int type) override { type_ = type; }
    int graphicStyle() const override { return userDefined_; }
    void setGraphicStyle(int style) override { userDefined_ = std::int8_t(style); }
    float naturalAspectRatio() const override { return 1; }

    // Rotation is refused: the angle is never stored.
    void setRotation(float angle) override;
    void becomeLike(Graphic* other) override;

    // Width, height and both scales multiplied together.
    void scaleBy(const float* factor) override;
    // A new scale resizes the box by new / old scale; the cache is kept.
    void changeXscale(const float* scale) override;
    void changeYscale(const float* scale) override;
    void changeXscaleAndYscale(float x, float y) override;

    Object* firstInspector() override;
    Object* secondInspector() override;
    Object* defaultInspector() override { return firstInspector(); }

    using Graphic::draw;
    bool draw() override;
    // The bands of the look in the line colour, black, white and light grey, and the fill inside.
    void drawFancyBox();
    // A box of the look in the rectangle: in the owner's line and fill colours when ownColours, else
    // the platform's. A look other than the three draws nothing.
    static void drawBox(const NSRect& rect, int type, bool ownColours, Graphic& owner);

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    void forgetRotation();

    std::int32_t type_ = Groove;
    std::int8_t userDefined_ = 0;
};
