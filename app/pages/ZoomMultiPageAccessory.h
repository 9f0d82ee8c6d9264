#pragma once
#include "canvas/scrolling/ZoomScrollerAccessory.h"

class DocumentGravix;
class QLDataWell;
class QLabel;
class QLineEdit;
class QToolButton;

// The zoom pop-up with the page controls of a document of several pages beside it: previous and next
// page buttons, the editable number of the page shown, the number of pages and the name of the
// selected graphic. Typing a number past the last page offers to add or duplicate the pages missing.
class ZoomMultiPageAccessory : public ZoomScrollerAccessory {
    QUILLO_CLASS(ZoomMultiPageAccessory)
public:
    ZoomMultiPageAccessory() = default;
    ~ZoomMultiPageAccessory() override;

    void getStuff(ScrollView* scrollView) override;
    View* accessoryView() const override;
    // The document of the window the controls are in; null before the window has one.
    DocumentGravix* document() const;

    // The buttons' states and the two numbers follow the document.
    void updateButtons();
    void updatePageNumber(int n);
    void decrementPage(Object* sender = nullptr);
    void incrementPage(Object* sender = nullptr);
    // Goes to the page typed into the page field; past the document's page limit only an alert says so.
    void goDirectlyToPage(Object* sender = nullptr);
    // The current page selects its next (previous) graphic and keeps the keyboard.
    void selectNext(Object* sender = nullptr);
    void selectPrev(Object* sender = nullptr);
    // The page field's editing ended: with Return the page typed is shown.
    void pageFieldDidEndEditing(unsigned textMovement);
    int validatedPageNumber(int n) const;
    void setSelectedGraphicName(const QString& name);
    // The data well of the window's tool strip; null before the strip is loaded.
    QLDataWell* dataWell() const;

    // What the controls show.
    bool previousEnabled() const { return previousEnabled_; }
    bool nextEnabled() const { return nextEnabled_; }
    QString pageNumberText() const { return pageNumberText_; }
    // The text the user typed into the page field, as if typed.
    void setPageNumberText(const QString& text);
    QString totalPagesText() const { return totalPagesText_; }
    QString graphicName() const { return graphicName_; }

private:
    void refusePastPageLimit();
    void makePageControls();
    void showState();
    int typedPageNumber() const;

    Ref<View> container_;
    Ref<View> pageControls_;
    QToolButton* previousButton_ = nullptr;
    QToolButton* nextButton_ = nullptr;
    QToolButton* selectPrevButton_ = nullptr;
    QToolButton* selectNextButton_ = nullptr;
    QLineEdit* pageField_ = nullptr;
    QLabel* totalField_ = nullptr;
    QLabel* nameField_ = nullptr;
    bool previousEnabled_ = false;
    bool nextEnabled_ = false;
    QString pageNumberText_ = QStringLiteral("1");
    QString totalPagesText_ = QStringLiteral("1");
    QString graphicName_;
};
