#pragma once
#include "graphics/text/TextGraphic.h"

class DocumentGravix;
class GraphicView;

// A page-number marker: a text graphic that shows the number of the page it is drawn for. The markers
// of a document's pages act as one: moving, sizing or restyling one does the same to the others
// (holding Control while moving moves one alone). On screen a marker shows the page shown when it is
// first drawn after a reset; in print the sheet being printed.
class PageNumText : public TextGraphic {
    QUILLO_CLASS(PageNumText)
public:
    PageNumText() = default;
    // Shows "##" in the font and alignment until it is first drawn.
    void initFrame(NSRect frame, GraphicView* page, const Ref<Font>& font, int alignment, Ref<Color> color);
    // The text graphic's, keeping the marker's frame whatever the text.
    void setText(const QString& string, const Ref<Font>& font, int alignment);

    using TextGraphic::draw;
    bool draw() override;
    // The number shown becomes stale and is read again at the next drawing on screen.
    void resetPageNumber() { returnToMarker_ = true; }
    // Shows the number until the next reset.
    void resetPageNumber(int n);
    bool returnToMarker() const { return returnToMarker_; }
    bool canBeEditedBy(const Class*) const override { return false; }

    void moveBy(const NSPoint* offset) override;
    void sizeTo(float width, float height) override;
    void resize(Event* event, int code, PageViewServices* view) override;
    void changeFont() override;
    void setTextColor(Ref<Color> color) override;
    void setTextAlignment(int alignment) override;

    void initWithCoder(Unarchiver& coder) override;

private:
    void showPageNumberOfMainDocument();
    // Runs the document's carrying step for the other markers, unless a change is being carried now.
    void carryToOthers(const std::function<void(DocumentGravix&)>& step);

    bool returnToMarker_ = true;
};
