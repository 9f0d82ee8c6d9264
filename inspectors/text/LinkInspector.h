#pragma once
#include "inspectors/InspectorGV.h"

class Button;
class DocumentGravix;
class Matrix;
class PopUpButton;
class TextField;

// What the URL inspector and the text link inspector share: the anchor pop-up of the target page, the
// link's own anchor name, following the link, and the URL field's caret. New graphics get no link.
class LinkInspector : public InspectorGV {
    QUILLO_CLASS(LinkInspector)
public:
    // The matrix's tags: a page of this document, a URL, and (text links only) no link.
    enum Target { ThisDocument = 0, URL = 1, NoLink = 2 };
    // A page number typed or stored beyond this is no page.
    static constexpr int MaxPageNumber = 1000000;

    LinkInspector();

    // The title of the pop-up's selected item; null for none, an empty one or "No anchor".
    QString destinationAnchor() const;
    // "No anchor" and, with `load`, the anchors of the page (from 1) of the inspected document; the
    // anchor is selected when an item has its title, else "No anchor".
    void loadDestPopup(bool load, int pageNumber, const QString& anchor);
    // A URL goes to the page view's openTheURL, a page of this document to its seekPage.
    void openAURL(Object* sender = nullptr);
    // The caret goes to the end of the URL field's text.
    void goToEndOfText();
    // The URL field's history was chosen from: a URL link.
    void comboBoxChangedSelection(Object* sender = nullptr);
    void loadValuesIntoGXG(Graphic*) override {}
    virtual void updateUI(Object* sender = nullptr) = 0;

    TextField* urlField() const { return urlField_.get(); }
    TextField* pageNumField() const { return pageNumField_.get(); }
    Matrix* thisDocOrURLMatrix() const { return thisDocOrURLMatrix_.get(); }
    Button* openButton() const { return openButton_.get(); }
    PopUpButton* destAnchorPopup() const { return destAnchorPopup_.get(); }
    TextField* anchorNameField() const { return anchorNameField_.get(); }

protected:
    int selectedTarget() const;
    void selectTarget(int tag);
    // The page field's number, 1 when it holds none or one out of range.
    int pageNumber() const;
    DocumentGravix* inspectedDocument() const;
    static QString noAnchorTitle();

    Ref<TextField> urlField_;
    Ref<TextField> pageNumField_;
    Ref<Matrix> thisDocOrURLMatrix_;
    Ref<Button> openButton_;
    Ref<PopUpButton> destAnchorPopup_;
    Ref<TextField> anchorNameField_;
};
