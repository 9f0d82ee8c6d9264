/*
 * Builds a strip of page controls to the left of the inherited zoom pop-up and keeps it in step
 * with the document found through the scroll view's window. The state lives in plain fields (two
 * texts, two flags and a name) that showState copies into the widgets, so the page logic also
 * works when no widgets were made. Page moves start from the stored number text, ask the document
 * to move and finish with makeGraphicViewFirstResponder. getStuff has to run first, because it
 * makes the controls and the container that accessoryView then returns.
 */
#include "app/pages/ZoomMultiPageAccessory.h"
#include "app/tools/ToolBar.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/scrolling/ScrollView.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/WidgetView.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

QUILLO_DEFINE_CLASS(ZoomMultiPageAccessory, ZoomScrollerAccessory)

namespace {

constexpr float PageControlsWidth = 190;
constexpr float ControlsHeight = 18;

// The largest advance among the texts in this font, plus 2 pixels of slack.
int widthOfWidest(const QFont& font, std::initializer_list<QString> texts)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + 2;
}

QToolButton* arrowButton(Qt::ArrowType arrow, const char* tip)
{
    auto* button = new QToolButton;
    button->setArrowType(arrow);
    button->setToolTip(localized("Quillo", tip));
    button->setAutoRaise(true);
    // Without a focus policy, a click on an arrow leaves the keyboard where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}

ZoomMultiPageAccessory::~ZoomMultiPageAccessory() = default;

void ZoomMultiPageAccessory::getStuff(ScrollView* scrollView)
{
    ZoomScrollerAccessory::getStuff(scrollView);
    // The qualified call fetches the bare pop-up; the override would return the container as soon
    // as there is one.
    View* popup = ZoomScrollerAccessory::accessoryView();
    const NSSize popupSize = popup->frame().size;
    makePageControls();
    // The controls must exist by now, since their width places the pop-up: with controls 190 wide
    // and a pop-up 60 wide, the pop-up starts at x = 190 and the container is 250 wide.
    const float controlsWidth = pageControls_->frame().size.width;
    container_ = makeRef<View>(NSMakeRect(0, 0, controlsWidth + popupSize.width, ControlsHeight));
    container_->addSubview(pageControls_);
    popup->setFrame(NSMakeRect(controlsWidth, 0, popupSize.width, popupSize.height));
    container_->addSubview(Ref<View>(popup));
    showState();
}

View* ZoomMultiPageAccessory::accessoryView() const
{
    // Until getStuff has run there is no container, and callers get the pop-up alone.
    return container_ ? container_.get() : ZoomScrollerAccessory::accessoryView();
}

void ZoomMultiPageAccessory::makePageControls()
{
    QWidget* controls = nullptr;
    // Widgets can only be made under a QApplication. Without one, controls and all the widget
    // pointers stay null, and the strip is an empty view of the standard width.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        controls = new QWidget;
        auto* layout = new QHBoxLayout(controls);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        previousButton_ = arrowButton(Qt::LeftArrow, "Previous Page");
        nextButton_ = arrowButton(Qt::RightArrow, "Next Page");
        selectPrevButton_ = arrowButton(Qt::UpArrow, "Select Previous");
        selectNextButton_ = arrowButton(Qt::DownArrow, "Select Next");
        pageField_ = new QLineEdit;
        pageField_->setFixedWidth(34);
        pageField_->setAlignment(Qt::AlignRight);
        pageField_->setFocusPolicy(Qt::ClickFocus);
        totalField_ = new QLabel;
        nameField_ = new QLabel;
        // The fonts are set before the minimum widths below, which are measured from them.
        for (QWidget* widget : std::initializer_list<QWidget*>{previousButton_, pageField_, totalField_, nextButton_,
                                                               selectPrevButton_, selectNextButton_, nameField_})
            widget->setFont(QFont(controls->font().family(), 9));
        // Wide enough for the longest texts they show, in the font they show them in.
        totalField_->setMinimumWidth(widthOfWidest(totalField_->font(), {QStringLiteral("/ 10000")}));
        nameField_->setMinimumWidth(widthOfWidest(nameField_->font(), {localized("Quillo", "Nothing Selected"), localized("Quillo", "Multiple Selection")}));
        layout->addWidget(previousButton_);
        layout->addWidget(pageField_);
        layout->addWidget(totalField_);
        layout->addWidget(nextButton_);
        layout->addWidget(selectPrevButton_);
        layout->addWidget(selectNextButton_);
        // Only the name has a stretch factor, so spare width goes to it.
        layout->addWidget(nameField_, 1);
        // With controls as the context object, these connections end when that widget is
        // destroyed.
        QObject::connect(previousButton_, &QToolButton::clicked, controls, [this] { decrementPage(); });
        QObject::connect(nextButton_, &QToolButton::clicked, controls, [this] { incrementPage(); });
        QObject::connect(selectPrevButton_, &QToolButton::clicked, controls, [this] { selectPrev(); });
        QObject::connect(selectNextButton_, &QToolButton::clicked, controls, [this] { selectNext(); });
        // Typed text reaches pageNumberText_ only here, on Return. A showState before that puts
        // the stored text back over the typing.
        QObject::connect(pageField_, &QLineEdit::returnPressed, controls, [this] {
            pageNumberText_ = pageField_->text();
            pageFieldDidEndEditing(TextMovementReturn);
            // The typing is over: keys go to the page again.
            if (Window* window = scrollView() ? scrollView()->window() : nullptr)
                window->takeKeyboard();
        });
    }
    // The strip grows when the widgets ask for more: a hint of 230 gives 230, one of 150 still
    // gives 190.
    const float width = controls ? std::max(PageControlsWidth, float(controls->sizeHint().width())) : PageControlsWidth;
    pageControls_ = makeRef<WidgetView>(NSMakeRect(0, 0, width, ControlsHeight), controls);
}

// The widgets, when there are any, show what the accessory holds.
void ZoomMultiPageAccessory::showState()
{
    // The widgets are all made together, so a null page field means there are none.
    if (!pageField_)
        return;
    previousButton_->setEnabled(previousEnabled_);
    nextButton_->setEnabled(nextEnabled_);
    pageField_->setText(pageNumberText_);
    totalField_->setText(QStringLiteral("/ ") + totalPagesText_);
    // A name longer than the field ends in an ellipsis before the zoom box, and shows whole as its tip.
    const int room = std::max(nameField_->width(), nameField_->minimumWidth());
    const QString shown = nameField_->fontMetrics().elidedText(graphicName_, Qt::ElideRight, room);
    nameField_->setText(shown);
    nameField_->setToolTip(shown == graphicName_ ? QString() : graphicName_);
}

QLDataWell* ZoomMultiPageAccessory::dataWell() const
{
    DocumentGravix* doc = document();
    return doc && doc->tools() ? doc->tools()->dataWell() : nullptr;
}

DocumentGravix* ZoomMultiPageAccessory::document() const
{
    Window* window = scrollView() ? scrollView()->window() : nullptr;
    // A window delegate of another class gives null, which callers treat the same as having no
    // document.
    return window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
}

// Pages count from 1: on page 3 of 3 the previous button is enabled and the next one is not.
// Without a document the strip shows page 1 of 1 with both buttons disabled.
void ZoomMultiPageAccessory::updateButtons()
{
    DocumentGravix* doc = document();
    const int count = doc ? doc->numberPages() : 1;
    const int current = doc ? doc->currentPageNumber() : 1;
    previousEnabled_ = current > 1;
    nextEnabled_ = current < count;
    pageNumberText_ = QString::number(current);
    totalPagesText_ = QString::number(count);
    showState();
}

// Changes only the number shown; the button states and the document stay as they are.
void ZoomMultiPageAccessory::updatePageNumber(int n)
{
    pageNumberText_ = QString::number(n);
    showState();
}

void ZoomMultiPageAccessory::setPageNumberText(const QString& text)
{
    pageNumberText_ = text;
    showState();
}

int ZoomMultiPageAccessory::typedPageNumber() const
{
    // Text that is not a whole number, empty text included, converts to 0, so callers must clamp
    // the result.
    return pageNumberText_.trimmed().toInt();
}

void ZoomMultiPageAccessory::decrementPage(Object*)
{
    // Counts down from the stored text, not from the document's current page: "5" becomes 4, while
    // "1" and "abc" both end at 1. The document takes its own step afterwards.
    updatePageNumber(std::max(1, typedPageNumber() - 1));
    if (DocumentGravix* doc = document())
        doc->previousPage();
    makeGraphicViewFirstResponder();
}

void ZoomMultiPageAccessory::incrementPage(Object*)
{
    DocumentGravix* doc = document();
    // The page count is the ceiling: with 3 pages, "3" gives min(3, 4) = 3. Without a document the
    // ceiling is 1.
    updatePageNumber(std::min(doc ? doc->numberPages() : 1, typedPageNumber() + 1));
    if (doc)
        doc->nextPage();
    makeGraphicViewFirstResponder();
}

void ZoomMultiPageAccessory::selectNext(Object*)
{
    if (DocumentGravix* doc = document())
        if (GraphicViewGravix* page = doc->currentPage())
            page->selectNext(nullptr);
    makeGraphicViewFirstResponder();
}

void ZoomMultiPageAccessory::selectPrev(Object*)
{
    if (DocumentGravix* doc = document())
        if (GraphicViewGravix* page = doc->currentPage())
            page->selectPrev(nullptr);
    makeGraphicViewFirstResponder();
}

// A number within the page count is shown at once, one above MaxPages is refused, and one in
// between asks whether to add or duplicate pages. Testing the count first means the limit never
// bars the way to a page that exists.
void ZoomMultiPageAccessory::goDirectlyToPage(Object*)
{
    DocumentGravix* doc = document();
    if (!doc)
        return;
    // Zero, negative numbers and text that is no number all lead to page 1.
    const int n = std::max(1, typedPageNumber());
    const int count = doc->numberPages();
    if (n <= count) {
        doc->setCurrentPageNumber(n);
    } else if (n > DocumentGravix::MaxPages) {
        refusePastPageLimit();
    } else {
        // With 5 pages and 8 typed, 3 pages are missing.
        const int extra = n - count;
        const QString message = localized("Quillo", "There is no page %d - add or duplicate %d extra pages?");
        // The first %d is replaced by its position and gets the page typed; the second replace
        // then finds only the other one and gives it the number of extra pages. A translation must
        // therefore keep the two in this order.
        const int answer = NSRunAlertPanel(localized("Quillo", "Page Range"), QString(message).replace(message.indexOf(QLatin1String("%d")), 2, QString::number(n)).replace(QLatin1String("%d"), QString::number(extra)),
                                           localized("Quillo", "Add"), localized("Quillo", "Duplicate"), localized("vorlanLib", "Cancel"));
        // Any answer other than these two, Cancel included, leaves the document alone and puts its
        // current page number back in the field.
        if (answer == NSAlertDefaultReturn)
            doc->addPages(extra);
        else if (answer == NSAlertAlternateReturn)
            doc->duplicatePages(extra);
        else
            updateButtons();
    }
    makeGraphicViewFirstResponder();
}

void ZoomMultiPageAccessory::refusePastPageLimit()
{
    const QString message = localized("Quillo", "A document holds at most %d pages.");
    NSRunAlertPanel(localized("Quillo", "Page Range"), QString(message).replace(QLatin1String("%d"), QString::number(DocumentGravix::MaxPages)),
                    localized("vorlanLib", "OK"));
    // The refused number gives way to the document's current page.
    updateButtons();
}

void ZoomMultiPageAccessory::pageFieldDidEndEditing(unsigned textMovement)
{
    if (textMovement == TextMovementReturn)
        goDirectlyToPage();
}

int ZoomMultiPageAccessory::validatedPageNumber(int n) const
{
    DocumentGravix* doc = document();
    const int count = doc ? doc->numberPages() : 1;
    // Clamps to the range from 1 to the page count: with 4 pages, 9 gives 4 and 0 gives 1. Without
    // a document the result is 1.
    return n > count ? count : n < 1 ? 1 : n;
}

void ZoomMultiPageAccessory::setSelectedGraphicName(const QString& name)
{
    graphicName_ = name;
    showState();
}
