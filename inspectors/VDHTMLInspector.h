#pragma once
#include "inspectors/LinkInspector.h"

class HTMLRecord;
class WidgetView;

// The URL inspector: edits the web link of the selected graphics (a page of this document, optionally at
// an anchor, or a URL), its comment, its alternate image and the graphic's own anchor name. Every edit is
// one undoable "URL Info" change of the selection.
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

    Ref<Button> hasHTMLRecordSwitch_;
    Ref<TextField> commentField_;
    Ref<TextField> altImageURLField_;
    Ref<Button> loadImageButton_;
    Ref<WidgetView> altText_;
};
