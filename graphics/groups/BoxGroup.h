#pragma once
#include "graphics/groups/Group.h"
#include <cstdint>

// A group drawn over a box: the button, groove or white-bezel look, or the look in the group's own fill
// and line colours. Its components are drawn at their stored size and place; it never rotates, and its
// colours belong to it rather than to its components.
class BoxGroup : public Group {
    QUILLO_CLASS(BoxGroup)
public:
    static constexpr int ClassVersion = 420;

    void init() override;

    int graphicType() const override { return type_; }
    void setGraphicType(int type) override;
    int graphicStyle() const override { return userDefined_; }
    void setGraphicStyle(int style) override;

    // Only clears the rotation flag: the group never rotates.
    void setRotation(float angle) override;
    void changeColor(Ref<Color> color) override;
    void changeBorderColor(Ref<Color> color) override;

    Object* firstInspector() override;
    Object* secondInspector() override;
    Object* defaultInspector() override { return firstInspector(); }

    using Group::draw;
    // While a resize loop runs only the box is drawn.
    bool draw() override;
    // The translation and flips, then the box under the components.
    void doCTM(bool intoCache) override;
    void invertTransforms(bool intoCache) override;
    void drawBackground();
    void drawFancyBox(const NSRect& rect);

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    std::int32_t type_ = 0;
    std::int8_t userDefined_ = 0;
};
