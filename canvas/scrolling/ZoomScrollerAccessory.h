#pragma once
#include "platform/foundation/Object.h"
#include <QString>
#include <QStringList>
#include <memory>

class Panel;
class QLineEdit;
class QObject;
class ScrollView;
class View;
class WidgetView;

// The zoom pop-up beside the horizontal scroller of a tiled scroll view: percentages ("150%") in
// ascending order and a last item "Set..." that opens a small panel for a typed percentage. Every zoom
// the page reaches that the list lacks is added in order and remembered in the "ExtraZooms" setting;
// Command-choosing "Set..." clears that setting. Subclasses (the multi-page accessory) override
// attachList and controlTextDidEndEditing.
class ZoomScrollerAccessory : public Object {
    QUILLO_CLASS(ZoomScrollerAccessory)
public:
    static constexpr unsigned TextMovementReturn = 0x10;

    ZoomScrollerAccessory() = default;
    ~ZoomScrollerAccessory() override;

    static Ref<ZoomScrollerAccessory> newForView(ScrollView* scrollView);
    // Keeps the scroll view, makes the accessory's view and attaches the list.
    virtual void getStuff(ScrollView* scrollView);
    virtual void attachList() { attachList(1.0f, true); }
    void attachList(float zoom, bool readDefaults);
    virtual View* accessoryView() const;
    ScrollView* scrollView() const { return view_; }

    // ---- The list
    const QStringList& itemTitles() const { return titles_; }
    int indexOfSelectedItem() const { return selected_; }
    QString titleOfSelectedItem() const;
    int indexOfItemWithTitle(const QString& title) const { return int(titles_.indexOf(title)); }
    void selectItemAtIndex(int index);
    void selectItemWithTitle(const QString& title);
    static QString setItemTitle();
    static QString titleForPercentage(int percentage);

    // ---- Commands
    // What choosing an item of the pop-up does, with the modifier flags of the choice.
    void chooseItemAtIndex(int index, unsigned modifierFlags = 0);
    void zoomFromPopUp(Object* sender = nullptr);
    void zoomIn(Object* sender = nullptr);
    void zoomOut(Object* sender = nullptr);
    // Zooms the page to the number at the start of the selected title, in percent.
    void setZoom();
    void synchToZoom(float zoom) { synchToZoom(zoom, true); }
    void synchToZoom(float zoom, bool defaultsSaved);
    void addZoomToList(int percentage) { addZoomToList(percentage, false); }
    void addZoomToList(int percentage, bool writeDefault);
    void dwriteZoom(int percentage);
    void dreadZooms();
    void removeDwites();
    void removeSeventyFive();
    void makeGraphicViewFirstResponder();
    // Lets the panel go and stops serving the scroll view (which is going).
    void freeThings();

    // ---- The custom zoom panel
    void runCustomZoomPanel();
    void addNewTitle();
    void ok(Object* sender = nullptr);
    void cancel(Object* sender = nullptr);
    virtual void controlTextDidEndEditing(unsigned textMovement);
    Panel* customZoomPanel() const { return customPanel_.get(); }
    QString customZoomText() const { return scaleText_; }
    void setCustomZoomText(const QString& text);
    // The typed percentage when it is a positive finite number ("250", "250%", " 87.5 ").
    static bool parsePercentage(const QString& text, double* percentage);

protected:
    // The zooms the pop-up holds before any is added; the list must hold "100%" and "75%".
    virtual QStringList initialTitles() const;
    float pageZoom() const;
    Object* page() const;

private:
    static int leadingNumber(const QString& title, bool* found);
    void loadCustomZoomPanel();
    void refreshPopup();
    bool refuseTypedZoom();

    ScrollView* view_ = nullptr;
    Ref<WidgetView> accessoryView_;
    QStringList titles_;
    int selected_ = -1;
    Ref<Panel> customPanel_;
    QString scaleText_;
    QLineEdit* scaleField_ = nullptr;
    // The receiver of the widgets' signals; deleting it disconnects them all.
    std::unique_ptr<QObject> signalContext_;
};
