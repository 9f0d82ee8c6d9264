#pragma once
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeManager.h"
#include "platform/appkit/Color.h"

class GraphicView;
class GraphicViewVorlanDesign;

// A change of one setting of a page, such as its zoom. The value before is read when the change starts
// and the value to redo when it is undone; both are set with recording off, so that setting them makes
// no record of its own. The Setting names the page class, the value, how to read and set it, the name
// shown in the Undo title, and whether later changes of the same setting merge into this one.
template <typename Setting>
class ValueChange : public Change {
    QUILLO_CLASS(ValueChange)
public:
    using Page = typename Setting::Page;
    using Value = typename Setting::Value;

    explicit ValueChange(Page* page) : page_(page) {}

    QString changeName() const override { return localizedOperationName(Setting::name()); }
    void saveBeforeChange() override { old_ = Setting::read(*page_); }
    void undoChange() override
    {
        new_ = Setting::read(*page_);
        apply(old_);
        Change::undoChange();
    }
    void redoChange() override
    {
        apply(new_);
        Change::redoChange();
    }
    // One undo returns the setting to what it was before the first of the merged changes. Only changes
    // of the same page merge: another page's change, undone with this record, would not be undone.
    bool subsumeChange(Change* change) override
    {
        const auto* later = dynamic_cast<ValueChange*>(change);
        return Setting::mergesLaterChanges && later && later->page_ == page_;
    }

    const Value& oldValue() const { return old_; }
    const Value& newValue() const { return new_; }

private:
    void apply(const Value& value)
    {
        ChangeManager::DisabledScope disabled(changeManager());
        Setting::write(*page_, value);
    }

    Page* page_;
    Value old_{};
    Value new_{};
};

// A page's zoom.
struct ZoomSetting {
    using Page = GraphicViewVorlanDesign;
    using Value = float;
    static constexpr bool mergesLaterChanges = false;
    static QString name() { return QStringLiteral("Zoom"); }
    static Value read(const Page& page);
    static void write(Page& page, Value zoom);
};
using ZoomChange = ValueChange<ZoomSetting>;

// A page's background colour.
struct PageColorSetting {
    using Page = GraphicViewVorlanDesign;
    using Value = Ref<Color>;
    static constexpr bool mergesLaterChanges = false;
    static QString name() { return QStringLiteral("Page Color"); }
    static Value read(const Page& page);
    static void write(Page& page, const Value& color);
};
using ViewColorChange = ValueChange<PageColorSetting>;

// A page's grid: its spacing, colour, and whether it shows and snaps. Later grid changes of the page merge
// into one.
struct GridSetting {
    struct Value {
        float spacing = 10;
        Ref<Color> gray;
        bool visible = false;
        bool enabled = false;
    };
    using Page = GraphicView;
    static constexpr bool mergesLaterChanges = true;
    static QString name() { return QStringLiteral("Grid Change"); }
    static Value read(const Page& page);
    static void write(Page& page, const Value& grid);
};
using GridChange = ValueChange<GridSetting>;

// The opacity of a page's background image; a page without one keeps nothing.
struct BackgroundOpacitySetting {
    using Page = GraphicViewVorlanDesign;
    using Value = float;
    static constexpr bool mergesLaterChanges = false;
    static QString name() { return QStringLiteral("Change Opacity"); }
    static Value read(const Page& page);
    static void write(Page& page, Value dissolve);
};
using BackgroundOpacityChange = ValueChange<BackgroundOpacitySetting>;

// Each kind registers under the name of its own: ZoomChange, ViewColorChange, GridChange and
// BackgroundOpacityChange.
template <> Class& ValueChange<ZoomSetting>::staticClass();
template <> Class& ValueChange<PageColorSetting>::staticClass();
template <> Class& ValueChange<GridSetting>::staticClass();
template <> Class& ValueChange<BackgroundOpacitySetting>::staticClass();
