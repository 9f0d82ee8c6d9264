#pragma once
#include "inspectors/text/LinkInspector.h"

class GraphicView;
class HTMLRecord;
class WidgetView;

// The URL inspector: edits the web link of the selected graphics (a page of this document, optionally at
// an anchor, or a URL), its comment, its alternate image and the graphic's own anchor name. Every edit is
// one undoable "URL Info" change of the selection. While a text is edited on the page, words selected in
// it take the link themselves, as a text link: a text graphic's links live in its text.
class VDHTMLInspector : public LinkInspector {
    QUILLO_CLASS(VDHTMLInspector)
public:
    // The URL part of a link into this document.
    static inline const QString ThisDocumentHREF = QStringLiteral("This document");

    VDHTMLInspector();

    QString inspectorName() const override { return QStringLiteral("URL Inspector"); }
    void takeValuesFromGXG(Graphic* graphic) override;
    // The link the panel shows: null with linking off and no anchor name.
    Ref<HTMLRecord> htmlRecord() const;
    void updateHTMLRecord(Object* sender = nullptr);
    void loadImagePath(Object* sender = nullptr);
    void loadAnchors(Object* sender = nullptr);
    void updateUI(Object* sender = nullptr) override;

    Button* hasHTMLRecordSwitch() const { return hasHTMLRecordSwitch_.get(); }
    TextField* commentField() const { return commentField_.get(); }
    TextField* altImageURLField() const { return altImageURLField_.get(); }
    Button* loadImageButton() const { return loadImageButton_.get(); }

private:
    bool linking() const;
    // Links the words selected in the text edited on the page; false when there are none.
    bool linkSelectedWords(GraphicView& view);

    Ref<Button> hasHTMLRecordSwitch_;
    Ref<TextField> commentField_;
    Ref<TextField> altImageURLField_;
    Ref<Button> loadImageButton_;
    Ref<WidgetView> altText_;
};
