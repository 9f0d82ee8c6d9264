#pragma once
#include "graphics/text/TextGraphic.h"

// A block of plain text such as an address label: it keeps its own alignment, which the text takes
// when it is next edited, and an inter-line height. It starts as a 175-point-wide block at the click.
class AddressGraphic : public TextGraphic {
    QUILLO_CLASS(AddressGraphic)
public:
    static constexpr int ClassVersion = 420;
    static constexpr float StartWidth = 175;

    void init() override;
    bool create(Event* event, PageViewServices* view) override;

    int textAlignment() const override { return align_; }
    // Only stored: the text takes the alignment at its next edit.
    void setTextAlignment(int alignment) override { align_ = alignment; }
    bool isRichText() const override { return false; }
    bool isMonoFont() const override { return true; }

    float interHeight() const override { return interHeight_; }
    const float* interHeightPtr() const override { return &interHeight_; }
    void setInterHeight(float height) override { interHeight_ = height; }
    void changeInterHeight(const float* height) override
    {
        if (height)
            interHeight_ = *height;
    }

    // A block made from a string, laid out plain in the font with the alignment.
    void newText(const QString& string, View* view, const Ref<Font>& font, NSRect frame, float interHeight,
                 int alignment = 0);

    Object* defaultInspector() override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    void prepareDrawText(RichText& text) const override;
    void initializeFieldEditor(TextView& editor) override { editor.setAlignment(align_); }

private:
    float interHeight_ = 0;
    int align_ = 0;
};
