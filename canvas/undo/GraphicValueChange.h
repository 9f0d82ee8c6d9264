#pragma once
#include "canvas/undo/SavedValueDetail.h"
#include "canvas/undo/SimpleGraphicsChange.h"

class Graphic;

template <typename Setting>
class GraphicValueDetail;

// A new value of one attribute for every selected graphic, such as its line cap. Each graphic's value
// before is saved by its detail, given back on undo and set to the record's again on redo. The Setting
// names the value, how a graphic reads and sets it, the name shown in the Undo title, and whether a later
// record of its kind on the same selection merges into this one (its value then becomes this record's).
template <typename Setting>
class GraphicValueChange : public SimpleGraphicsChange {
    QUILLO_CLASS(GraphicValueChange)
public:
    using Value = typename Setting::Value;

    GraphicValueChange(GraphicView* view, Value value) : SimpleGraphicsChange(view), value_(value) {}

    QString changeName() const override { return localizedOperationName(Setting::name()); }
    const Class* changeDetailClass() const override { return &GraphicValueDetail<Setting>::staticClass(); }
    Value value() const { return value_; }
    bool subsumeIdenticalChange(Change* change) override
    {
        if constexpr (Setting::mergesLaterChanges) {
            value_ = static_cast<GraphicValueChange*>(change)->value_;
            return true;
        } else {
            return SimpleGraphicsChange::subsumeIdenticalChange(change);
        }
    }

private:
    Value value_;
};

// Its graphic's value before the edit; redo sets the record's.
template <typename Setting>
class GraphicValueDetail : public SavedValueDetail<typename Setting::Value> {
    QUILLO_CLASS(GraphicValueDetail)
public:
    using Value = typename Setting::Value;

    GraphicValueDetail() = default;

protected:
    Value current() const override { return Setting::read(*this->graphic()); }
    Value wanted() const override { return static_cast<const GraphicValueChange<Setting>*>(this->change())->value(); }
    void apply(Value value) override { Setting::write(*this->graphic(), value); }
};

// The arrow heads of a line: none, at its start, at its end or at both (0 to 3).
struct ArrowSetting {
    using Value = int;
    static constexpr bool mergesLaterChanges = false;
    static QString name() { return QStringLiteral("Arrows"); }
    static Value read(const Graphic& graphic);
    static void write(Graphic& graphic, Value arrows);
};
using ArrowGraphicsChange = GraphicValueChange<ArrowSetting>;
using ArrowChangeDetail = GraphicValueDetail<ArrowSetting>;

// The line cap of a stroke.
struct LineCapSetting {
    using Value = int;
    static constexpr bool mergesLaterChanges = false;
    static QString name() { return QStringLiteral("Line Cap"); }
    static Value read(const Graphic& graphic);
    static void write(Graphic& graphic, Value cap);
};
using LineCapGraphicsChange = GraphicValueChange<LineCapSetting>;
using LineCapChangeDetail = GraphicValueDetail<LineCapSetting>;

// The line join of a stroke.
struct LineJoinSetting {
    using Value = int;
    static constexpr bool mergesLaterChanges = false;
    static QString name() { return QStringLiteral("Line Join"); }
    static Value read(const Graphic& graphic);
    static void write(Graphic& graphic, Value join);
};
using LineJoinGraphicsChange = GraphicValueChange<LineJoinSetting>;
using LineJoinChangeDetail = GraphicValueDetail<LineJoinSetting>;

// The line width of a stroke; later widths set on the same selection merge into one record.
struct LineWidthSetting {
    using Value = float;
    static constexpr bool mergesLaterChanges = true;
    static QString name() { return QStringLiteral("Line Width"); }
    static Value read(const Graphic& graphic);
    static void write(Graphic& graphic, Value width);
};
using LineWidthGraphicsChange = GraphicValueChange<LineWidthSetting>;
using LineWidthChangeDetail = GraphicValueDetail<LineWidthSetting>;

// Each kind registers under the name of its own, the record and its detail: ArrowGraphicsChange and
// ArrowChangeDetail, LineCap..., LineJoin..., LineWidth....
template <> Class& GraphicValueChange<ArrowSetting>::staticClass();
template <> Class& GraphicValueDetail<ArrowSetting>::staticClass();
template <> Class& GraphicValueChange<LineCapSetting>::staticClass();
template <> Class& GraphicValueDetail<LineCapSetting>::staticClass();
template <> Class& GraphicValueChange<LineJoinSetting>::staticClass();
template <> Class& GraphicValueDetail<LineJoinSetting>::staticClass();
template <> Class& GraphicValueChange<LineWidthSetting>::staticClass();
template <> Class& GraphicValueDetail<LineWidthSetting>::staticClass();
