#pragma once
#include "InspectorPanelFixture.h"
#include "canvas/undo/Change.h"
#include "graphics/AttributeTable.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/events/EventClock.h"
#include <functional>

// One row of an inspector's change table: what each of two selected graphics holds first (set through
// the setter), the control the user works, and the value every selected graphic then has.
struct ChangeRow {
    const char* name;
    const char* getter;
    const char* setter;
    AttributeValue own[2];
    std::function<void()> act;
    AttributeValue expected;
};

// The inspector panel with two selected effect graphics and one of the real effect inspectors shown.
class EffectInspectorTest : public InspectorPanelTest {
protected:
    template <class T>
    T* show(Inspector* inspector)
    {
        a = addGraphic();
        b = addGraphic(100, 100);
        select({a.get(), b.get()});
        controller->loadInspector(inspector);
        auto* shown = dynamic_cast<T*>(inspector);
        EXPECT_TRUE(shown && shown->isLoaded());
        return shown;
    }
    AttributeValue valueOf(Graphic* graphic, const char* getter) const
    {
        return AttributeTable::shared().get(*graphic, QString::fromLatin1(getter)).value_or(AttributeValue());
    }
    // Each row: the action gives both graphics the value under the row's undo name, and undo gives each
    // its own value back.
    void checkChangeTable(const std::vector<ChangeRow>& rows) { checkChangeTable(rows, a.get(), b.get()); }
    void checkChangeTable(const std::vector<ChangeRow>& rows, Graphic* first, Graphic* second)
    {
        for (const ChangeRow& row : rows) {
            SCOPED_TRACE(row.name);
            Graphic* graphics[] = {first, second};
            for (int i = 0; i < 2; ++i)
                ASSERT_TRUE(AttributeTable::shared().set(*graphics[i], QString::fromLatin1(row.setter), row.own[i]));
            const int before = document->numberOfDoneChanges();
            row.act();
            for (Graphic* graphic : graphics) EXPECT_TRUE(valueOf(graphic, row.getter) == row.expected);
            ASSERT_EQ(document->numberOfDoneChanges(), before + 1);
            EXPECT_EQ(document->lastChange()->changeName(), row.name);
            document->undoChange();
            for (int i = 0; i < 2; ++i) EXPECT_TRUE(valueOf(graphics[i], row.getter) == row.own[i]) << i;
        }
    }
    static Ref<Color> rgb(float r, float g, float b) { return Color::calibratedRGB(r, g, b); }
    template <class C>
    static void click(C* control, int tag)
    {
        control->selectCellWithTag(tag);
        control->sendAction();
    }
    static std::function<void()> toggle(Button* button, bool on)
    {
        return [button, on] {
            button->setState(on ? 1 : 0);
            button->sendAction();
        };
    }
    static std::function<void()> pick(Matrix* matrix, int tag)
    {
        return [matrix, tag] { click(matrix, tag); };
    }
    static std::function<void()> paint(ColorWell* well, Ref<Color> color)
    {
        return [well, color] {
            well->setColor(color);
            well->sendAction();
        };
    }
    // A press on a pad at the point (pad coordinates), with drags through `drags` and the release at
    // `up`; the pad's own loop takes them.
    void pressPad(View* pad, NSPoint press, std::vector<NSPoint> drags, NSPoint up, unsigned flags = 0)
    {
        Window* w = pad->window();
        ASSERT_TRUE(w);
        auto at = [pad](NSPoint p) { return pad->convertPointToView(p, nullptr); };
        double t = EventClock::shared().now();
        for (NSPoint p : drags) script.mouse(NSLeftMouseDragged, w->windowNumber(), at(p), t += 0.01, flags);
        script.mouse(NSLeftMouseUp, w->windowNumber(), at(up), t += 0.01, flags);
        Ref<Event> down = Event::mouseEventWithType(NSLeftMouseDown, at(press), flags, t, w->windowNumber());
        pad->mouseDown(down.get());
    }

    Ref<MetaGraphic> a, b;
};
