/*
 * Keeps a list of percentage titles and a selected index, and mirrors both in a Qt combo box when
 * widgets can be made. A choice goes from chooseItemAtIndex to setZoom, which reads the number out
 * of the selected title and zooms the page; in the other direction synchToZoom adds a title for
 * the page's zoom if needed and selects it. The last item runs a modal panel whose text lives in
 * scaleText_. Zooms worth keeping go to the user defaults and come back through attachList.
 * getStuff has to run first, as it fills the list and makes the signal context.
 */
#include "canvas/scrolling/ZoomScrollerAccessory.h"
#include "canvas/page/ZoomRange.h"
#include "platform/foundation/TypedNumber.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/scrolling/ScrollView.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/ModalSession.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/WidgetView.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cstdlib>

QUILLO_DEFINE_CLASS(ZoomScrollerAccessory, Object)

namespace {

const QString extraZoomsKey = QStringLiteral("ExtraZooms");
constexpr float accessoryWidth = 72;
constexpr float accessoryHeight = 18;

bool widgetsAvailable()
{
    // The cast also fails for an application object without widget support, where constructing a
    // QWidget would abort the program.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QString vorlanLibText(const char* english)
{
    return localized(QStringLiteral("vorlanLib"), QString::fromLatin1(english));
}

} // namespace

ZoomScrollerAccessory::~ZoomScrollerAccessory()
{
    freeThings();
}

Ref<ZoomScrollerAccessory> ZoomScrollerAccessory::newForView(ScrollView* scrollView)
{
    auto accessory = makeRef<ZoomScrollerAccessory>();
    accessory->getStuff(scrollView);
    return accessory;
}

void ZoomScrollerAccessory::getStuff(ScrollView* scrollView)
{
    // A plain pointer that is not retained; freeThings must clear it before the scroll view goes.
    view_ = scrollView;
    titles_ = initialTitles();
    // This item has to stay last: addZoomToList inserts ahead of it and zoomIn stops one short of
    // it.
    titles_.append(setItemTitle());
    selected_ = int(titles_.indexOf(QStringLiteral("100%")));
    signalContext_ = std::make_unique<QObject>();
    QComboBox* popup = nullptr;
    if (widgetsAvailable()) {
        popup = new QComboBox;
        popup->setFocusPolicy(Qt::NoFocus);  // keys go to the page, whose zoom the pop-up only shows
        // activated reports the user's choices only, so selecting from code does not zoom the page
        // again. With signalContext_ as receiver, the connection ends when that object is deleted.
        QObject::connect(popup, &QComboBox::activated, signalContext_.get(), [this](int index) {
            chooseItemAtIndex(index, Event::modifierFlagsFromQt(QApplication::keyboardModifiers()));
        });
    }
    // popup is null without widgets; the list and selection still work then, and refreshPopup
    // returns early.
    accessoryView_ = makeRef<WidgetView>(NSMakeRect(0, 0, accessoryWidth, accessoryHeight), popup);
    // Runs after accessoryView_ is set, because selecting the first title is what fills the combo
    // box.
    attachList();
}

QStringList ZoomScrollerAccessory::initialTitles() const
{
    return {QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
            QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("300%"),
            QStringLiteral("400%")};
}

void ZoomScrollerAccessory::attachList(float zoom, bool readDefaults)
{
    if (readDefaults) dreadZooms();
    // Both branches end in selectItemAtIndex, which refreshes the pop-up. The false keeps a zoom
    // that is merely being shown out of the defaults.
    if (zoom == 1.0f)
        selectItemWithTitle(QStringLiteral("100%"));
    else
        synchToZoom(zoom, false);
}

View* ZoomScrollerAccessory::accessoryView() const
{
    return accessoryView_.get();
}

// ---- The list

QString ZoomScrollerAccessory::setItemTitle()
{
    return vorlanLibText("Set...");
}

QString ZoomScrollerAccessory::titleForPercentage(int percentage)
{
    return QString::number(percentage) + QLatin1Char('%');
}

QString ZoomScrollerAccessory::titleOfSelectedItem() const
{
    return selected_ >= 0 && selected_ < titles_.size() ? titles_[selected_] : QString();
}

void ZoomScrollerAccessory::selectItemAtIndex(int index)
{
    // A title that is not in the list arrives here as -1 and leaves the selection alone.
    if (index < 0 || index >= titles_.size()) return;
    selected_ = index;
    refreshPopup();
}

void ZoomScrollerAccessory::selectItemWithTitle(const QString& title)
{
    selectItemAtIndex(indexOfItemWithTitle(title));
}

void ZoomScrollerAccessory::refreshPopup()
{
    auto* popup = accessoryView_ ? qobject_cast<QComboBox*>(accessoryView_->widget()) : nullptr;
    if (!popup) return;
    QSignalBlocker block(popup);
    // An unchanged count lets the texts be rewritten in place; an insertion or removal changes it
    // and rebuilds the items.
    if (popup->count() != titles_.size()) {
        popup->clear();
        popup->addItems(titles_);
    } else {
        for (int i = 0; i < titles_.size(); ++i) popup->setItemText(i, titles_[i]);
    }
    popup->setCurrentIndex(selected_);
}

// The number a title starts with, as "%d" reads it.
int ZoomScrollerAccessory::leadingNumber(const QString& title, bool* found)
{
    QByteArray text = title.toLatin1();
    char* end = nullptr;
    // "150%" gives 150. For "Set..." strtol consumes nothing, so end stays at the start and found
    // becomes false.
    long value = std::strtol(text.constData(), &end, 10);
    *found = end != text.constData();
    return int(value);
}

void ZoomScrollerAccessory::addZoomToList(int percentage, bool writeDefault)
{
    // Maximum is a zoom factor, hence the 100 to compare it with a percentage.
    if (percentage <= 0 || percentage > 100 * ZoomRange::Maximum) return;
    const QString title = titleForPercentage(percentage);
    // Returning here also skips the defaults: a title already listed is not stored.
    if (titles_.contains(title)) return;
    // The selection is carried over by title, since an insertion shifts indexes: with 125%
    // selected at 4, adding 110% moves it to 5.
    QString selectedTitle = titleOfSelectedItem();
    // Without a larger entry the new title goes just before "Set...". In the initial list 110
    // stops at 125%, index 4, and is inserted there.
    int at = int(titles_.size()) - 1;
    for (int i = 0; i < titles_.size() - 1; ++i) {
        bool found = false;
        // leadingNumber must be called before found is read, so the order of the two operands
        // matters.
        if (leadingNumber(titles_[i], &found) > percentage && found) {
            at = i;
            break;
        }
    }
    titles_.insert(at, title);
    selected_ = indexOfItemWithTitle(selectedTitle);
    refreshPopup();
    if (writeDefault) dwriteZoom(percentage);
}

void ZoomScrollerAccessory::dwriteZoom(int percentage)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    QVariantList zooms = defaults.arrayForKey(extraZoomsKey);
    // Compared as integers, so a percentage is stored once whatever type its entry has.
    for (const QVariant& zoom : zooms)
        if (UserDefaults::integerValue(zoom) == percentage) return;
    zooms.append(QString::number(percentage));
    defaults.setObject(zooms, extraZoomsKey);
}

void ZoomScrollerAccessory::dreadZooms()
{
    const QVariantList zooms = UserDefaults::standardUserDefaults().arrayForKey(extraZoomsKey);
    for (auto it = zooms.crbegin(); it != zooms.crend(); ++it) {
        qint64 percentage = UserDefaults::integerValue(*it);
        // The range is checked in 64 bits before narrowing, or a huge stored number could wrap to
        // a plausible int. addZoomToList sorts each one in, so the direction of the walk does not
        // matter.
        if (percentage > 0 && percentage <= 100 * ZoomRange::Maximum) addZoomToList(int(percentage), false);
    }
}

void ZoomScrollerAccessory::removeDwites()
{
    UserDefaults::standardUserDefaults().setObject(QString(), extraZoomsKey);
    // The choice left "Set..." selected, so this selects the page's zoom again. Titles already in
    // the list stay in it.
    attachList(pageZoom(), false);
}

void ZoomScrollerAccessory::removeSeventyFive()
{
    int index = indexOfItemWithTitle(QStringLiteral("75%"));
    if (index < 0) return;
    QString selectedTitle = titleOfSelectedItem();
    titles_.removeAt(index);
    // Becomes -1 when 75% itself was selected. addNewTitle also takes the absence of 75% as a sign
    // to refuse zooms below 100.
    selected_ = indexOfItemWithTitle(selectedTitle);
    refreshPopup();
}

void ZoomScrollerAccessory::synchToZoom(float zoom, bool defaultsSaved)
{
    // Rounds because 0.29f is held as about 0.28999999, which truncation would turn into 28. An
    // invalid zoom counts as 100%.
    const int percentage = int(std::lround(double(ZoomRange::valid(zoom).value_or(1)) * 100));
    // Adding comes first, as selecting a missing title does nothing.
    addZoomToList(percentage, defaultsSaved);
    selectItemWithTitle(titleForPercentage(percentage));
}

// ---- Commands

Object* ZoomScrollerAccessory::page() const
{
    return view_ ? view_->documentView() : nullptr;
}

float ZoomScrollerAccessory::pageZoom() const
{
    // Without a graphic view the zoom counts as 1, that is 100%.
    auto* graphicView = dynamic_cast<GraphicView*>(page());
    return graphicView ? graphicView->zoom() : 1.0f;
}

void ZoomScrollerAccessory::setZoom()
{
    bool found = false;
    double percentage = leadingNumber(titleOfSelectedItem(), &found);
    if (!found) return;
    // "150%" sets 1.5; a page of another class keeps its zoom.
    if (auto* graphicView = dynamic_cast<GraphicViewVorlanDesign*>(page())) graphicView->setZoom(float(percentage / 100));
}

void ZoomScrollerAccessory::chooseItemAtIndex(int index, unsigned modifierFlags)
{
    selectItemAtIndex(index);
    // Tested after selecting, so "Set..." is the selected item until the panel or removeDwites
    // selects a percentage again.
    if (titleOfSelectedItem() == setItemTitle()) {
        if (modifierFlags & NSCommandKeyMask)
            removeDwites();
        else
            runCustomZoomPanel();
    } else {
        setZoom();
    }
    makeGraphicViewFirstResponder();
}

void ZoomScrollerAccessory::zoomFromPopUp(Object*)
{
    // With no application or current event the flags are 0, and "Set..." then opens the panel.
    Event* event = NSApp ? NSApp->currentEvent() : nullptr;
    chooseItemAtIndex(selected_, event ? event->modifierFlags() : 0);
}

void ZoomScrollerAccessory::zoomOut(Object*)
{
    // At the first title, or with nothing selected, there is no smaller step and the panel asks
    // for one.
    if (selected_ > 0) {
        selectItemAtIndex(selected_ - 1);
        setZoom();
    } else {
        runCustomZoomPanel();
    }
    makeGraphicViewFirstResponder();
}

void ZoomScrollerAccessory::zoomIn(Object*)
{
    // size - 2 is the last percentage. With the ten initial titles that is index 8, 400%, where
    // the panel opens instead.
    if (selected_ < titles_.size() - 2) {
        selectItemAtIndex(selected_ + 1);
        setZoom();
    } else {
        runCustomZoomPanel();
    }
    makeGraphicViewFirstResponder();
}

void ZoomScrollerAccessory::makeGraphicViewFirstResponder()
{
    auto* graphicView = dynamic_cast<View*>(page());
    if (graphicView && graphicView->window()) graphicView->window()->makeFirstResponder(graphicView);
}

void ZoomScrollerAccessory::freeThings()
{
    // Goes first, so that no widget signal reaches this object during the rest. A second call, as
    // from the destructor, finds nothing left to do.
    signalContext_.reset();
    if (customPanel_) customPanel_->orderOut();
    customPanel_ = nullptr;
    scaleField_ = nullptr;
    view_ = nullptr;
}

// ---- The custom zoom panel

void ZoomScrollerAccessory::loadCustomZoomPanel()
{
    customPanel_ = makeRef<Panel>(NSMakeRect(0, 0, 220, 90));
    customPanel_->setTitle(vorlanLibText("Zoom"));
    // Without widgets the panel stays empty, but scaleText_ still carries the text for ok.
    if (!widgetsAvailable() || !signalContext_) return;
    QObject* context = signalContext_.get();
    View* content = customPanel_->contentView();
    scaleField_ = new QLineEdit;
    // textEdited is not emitted by setText, so setCustomZoomText updates the text and the field
    // itself.
    QObject::connect(scaleField_, &QLineEdit::textEdited, context, [this](const QString& text) { scaleText_ = text; });
    QObject::connect(scaleField_, &QLineEdit::returnPressed, context,
                     [this] { controlTextDidEndEditing(TextMovementReturn); });
    content->addSubview(makeRef<WidgetView>(NSMakeRect(20, 50, 180, 22), scaleField_));
    auto* okButton = new QPushButton(vorlanLibText("OK"));
    auto* cancelButton = new QPushButton(vorlanLibText("Cancel"));
    QObject::connect(okButton, &QPushButton::clicked, context, [this] { ok(); });
    QObject::connect(cancelButton, &QPushButton::clicked, context, [this] { cancel(); });
    content->addSubview(makeRef<WidgetView>(NSMakeRect(120, 12, 80, 24), okButton));
    content->addSubview(makeRef<WidgetView>(NSMakeRect(30, 12, 80, 24), cancelButton));
}

void ZoomScrollerAccessory::setCustomZoomText(const QString& text)
{
    scaleText_ = text;
    if (scaleField_) scaleField_->setText(text);
}

void ZoomScrollerAccessory::runCustomZoomPanel()
{
    if (!customPanel_) loadCustomZoomPanel();
    // Six digits hide float noise: 1.1f times 100 is about 110.000002 and shows as "110".
    setCustomZoomText(QString::number(double(pageZoom()) * 100, 'g', 6));
    if (scaleField_) scaleField_->selectAll();
    customPanel_->centerOver(view_ ? view_->window() : nullptr);
    // Blocks until ok stops the session or cancel aborts it; with no presenter it counts as
    // aborted.
    int answer = Presenter::current() ? Presenter::current()->runModalForWindow(customPanel_.get()) : NSRunAbortedResponse;
    // Any other answer moves the selection from "Set..." back to the page's zoom.
    if (answer == NSRunStoppedResponse)
        addNewTitle();
    else
        synchToZoom(pageZoom(), false);
}

bool ZoomScrollerAccessory::parsePercentage(const QString& text, double* percentage)
{
    QString trimmed = text.trimmed();
    if (trimmed.endsWith(QLatin1Char('%'))) trimmed.chop(1);
    const std::optional<double> value = parseTypedNumber(trimmed);
    // The negated comparison refuses NaN as well as 0 and negatives. On failure *percentage is not
    // written.
    if (!value || !(*value > 0)) return false;
    *percentage = *value;
    return true;
}

// True means the text was refused and the user told, so ok leaves the panel and its session
// running.
bool ZoomScrollerAccessory::refuseTypedZoom()
{
    double percentage = 0;
    if (parsePercentage(scaleText_, &percentage)) return false;
    NSRunAlertPanel(vorlanLibText("Zoom"), vorlanLibText("Please type a zoom percentage greater than 0."),
                    vorlanLibText("OK"));
    return true;
}

void ZoomScrollerAccessory::addNewTitle()
{
    double percentage = 0;
    if (!parsePercentage(scaleText_, &percentage)) return;
    // In a list without 75%, a typed 60 becomes 100.
    if (indexOfItemWithTitle(QStringLiteral("75%")) < 0 && percentage < 100) percentage = 100;
    std::optional<float> zoom = ZoomRange::valid(percentage / 100);
    if (!zoom) return;
    // This overload also saves a new zoom. setZoom then reads the title, so the page gets whole
    // percents: 87.5 becomes "88%" and 0.88.
    synchToZoom(*zoom);
    setZoom();
}

void ZoomScrollerAccessory::ok(Object*)
{
    if (refuseTypedZoom()) return;
    if (customPanel_) customPanel_->orderOut();
    // Ends runModalForWindow with the stopped response, on which runCustomZoomPanel calls
    // addNewTitle.
    if (NSApp) NSApp->stopModal();
}

void ZoomScrollerAccessory::cancel(Object*)
{
    if (customPanel_) customPanel_->orderOut();
    if (NSApp) NSApp->abortModal();
}

void ZoomScrollerAccessory::controlTextDidEndEditing(unsigned textMovement)
{
    // Leaving the field in another way does not accept the text.
    if (textMovement == TextMovementReturn) ok();
}
