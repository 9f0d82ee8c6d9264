#pragma once
#include "canvas/page/GraphicView.h"

class TextView;

// The values the drawing page's selection shares, as the text commands and inspectors read them, and
// the text commands that set them on the selection (or on the text being edited) as one undoable change.
class TextAttributeCommands {
public:
    // The answer of the float reader for an empty or mixed selection: the dark grey level, negated.
    static constexpr float MixedFloat = -1.0f / 3;

    explicit TextAttributeCommands(GraphicView& page) : page_(page) {}

    using GraphicList = GraphicView::GraphicList;

    // The getter's value shared by the graphics; -1 when there are none or they differ.
    static int readIntAttribute(const GraphicList& selection, const QString& getter);
    // The pointer getter's value shared by the graphics; MixedFloat when none or they differ.
    static float readFloatAttribute(const GraphicList& selection, const QString& getter);
    // The colour the graphics share; the no-colour value (black for the text, white for the background)
    // when none has another colour or they differ.
    static Ref<Color> readColorAttribute(const GraphicList& selection, const QString& getter,
                                         const Ref<Color>& noColor);

    // 0 left, 1 right, 2 centre, 3 justified. While a text is edited on the page, its selected
    // paragraphs are aligned and nothing is recorded.
    void setTextAlignment(int alignment);
    void setTextBorder(int border);
    void setTextColor(const Ref<Color>& color);

    // The editor of the text being edited on the page; null when none is.
    static TextView* editedText(const GraphicView& page);

private:
    void setOnSelection(const QString& getter, const QString& setter, AttributeType type,
                        const AttributeValue& value, const QString& name);

    GraphicView& page_;
};
