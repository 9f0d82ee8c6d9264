#pragma once
#include "graphics/AttributeTable.h"
#include "inspectors/InspectorGV.h"
#include <functional>

class GravixController;
class SliderDualActing;

// The base of the inspectors that edit the selection through the application's controller (the effect
// inspectors, and those of size, scale, line and fill, the page, alignment and the kinds of graphic):
// their recorded edits, and the parts of their views that are detached while hidden.
class EffectInspector : public InspectorGV {
    QUILLO_CLASS(EffectInspector)
public:
    GravixController* gravix() const;
    // Why a place or size past the geometry bound is refused, with the bound in the current unit.
    static QString boundReason();

protected:
    // Whether the change keeps every selected graphic within the geometry bound; when it does not, the
    // person is told why and the panel shows the graphic's values again.
    bool keepsGeometryBound(AttributeType type, const char* setter, const AttributeValue& value);
    // One undoable change of the selection; `panel` runs once the record has started, before the setter.
    void record(const char* getter, const char* setter, AttributeType type, const char* name,
                const AttributeValue& value, const std::function<void()>& panel = {});
    // A setter sent to every selected graphic without a record; the document still hears of it.
    void performWithoutRecord(const char* setter, const AttributeValue& value);
    // Swaps the two wells' colours on the selection as one undoable change.
    void flip(const char* startGetter, const char* endGetter, const char* startSetter, const char* endSetter,
              const char* name, ColorWell* startWell, ColorWell* endWell, bool endFirst);
    // A grey slider from 0 to 1 that sends the action while its knob is dragged and once more when it is
    // released (the slider no longer tracking then).
    void setUpGraySlider(SliderDualActing* slider, const char* action);
    // Registers the actions by name; each takes the sender.
    template <class T>
    void addActions(std::initializer_list<std::pair<const char*, void (T::*)(Object*)>> actions)
    {
        for (const auto& [name, method] : actions)
            addAction(QString::fromLatin1(name),
                      [this, method = method](Object* sender) { (static_cast<T*>(this)->*method)(sender); });
    }

    // ---- Parts that are hidden by detaching them from their container
    static bool isShown(const View* part) { return part && part->superview(); }
    // Puts the part into its container (unless `onlyWhenDetached` and it is already shown) or detaches it,
    // then redisplays the container.
    static void showPart(View* part, View* container, bool show, bool onlyWhenDetached = true);
    // Interface files are flat: each container takes the views its frame encloses, smallest container
    // first, so that nested parts detach together.
    static void adoptEnclosedViews(View* content, std::vector<View*> containers);

private:
    static void redisplay(View* container);
};
