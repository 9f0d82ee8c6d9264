#pragma once
#include "inspectors/text/LinkInspector.h"

class TextView;

// The text link inspector: shows and edits the link laid on the characters at the selection of the text
// being edited. It is never chosen for a selected graphic; the controller shows it as the selection inside
// a text changes. Text links change with the text and follow its own undo.
class TextUrlInspector : public LinkInspector {
    QUILLO_CLASS(TextUrlInspector)
public:
    TextUrlInspector();

    QString inspectorName() const override { return QStringLiteral("Text Link"); }
    bool canInspect(Graphic*) override { return false; }
    void takeValuesFromGXG(Graphic*) override {}
    void finalInit() override;

    // Shows the link at the text's selection; a Command-click on it also follows it.
    void showTextLink(TextView* text);
    void emptyInspector();
    void updateLink(Object* sender = nullptr);
    void deleteLink(Object* sender = nullptr);
    void loadAnchors(Object* sender = nullptr);
    void updateUI(Object* sender = nullptr) override;

    // Typing in the page field makes the link one into this document, in the URL field one to a URL.
    void followTypedField(Object* field);

    TextView* text() const { return text_.get(); }

private:
    static bool commandClicked(TextView& text);

    Ref<TextView> text_;
};
