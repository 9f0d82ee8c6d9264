#pragma once
#include "effects/text/GXGraphic.h"
#include "graphics/ApplicationServices.h"
#include "inspectors/GravixController.h"
#include "inspectors/InspectorGV.h"
#include <QStringList>
#include "app/controls/SliderDualActing.h"
#include "inspectors/effects/FillInspector.h"
#include "app/documents/ApplicationDocument.h"
#include "app/TimeMonitor.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/ChangeManager.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "tests/support/WindowTestEnvironment.h"
#include <memory>

// The document of the test page: its undo list, and a count of the attribute changes it hears of.
class InspectedDocument : public ChangeManager, public WindowDelegate, public ApplicationDocument {
public:
    InspectedDocument()
    {
        addAction(QStringLiteral("attributesChanged"), [this](Object*) { ++attributeChanges; });
    }
    bool isEdited() const override { return false; }
    bool hasFile() const override { return false; }
    bool anyPageHasGraphics() const override { return false; }
    bool isEditingText() const override { return editingText; }

    int attributeChanges = 0;
    bool editingText = false;
};

// A page that counts its redraws.
class CountingPage : public GraphicView {
public:
    CountingPage() : GraphicView(NSMakeRect(0, 0, 400, 300)) {}
    void cache(const NSRect& rect, bool) override { cached.append(rect); }
    using GraphicView::cache;
    QList<NSRect> cached;
};

// A monitor that keeps every step it is told of.
class StepLog : public TimeMonitor {
public:
    void nextStep(float fraction, const QString& title) override { steps.append({fraction, title}); }
    QList<std::pair<float, QString>> steps;
};

// The inspector panel's controller over a page in a key window whose document keeps the undo list.
class InspectorPanelTest : public ScriptedAppTest {
protected:
    void SetUp() override
    {
        ScriptedAppTest::SetUp();
        controller = makeRef<GravixController>(monitor.get(), done);
        services = std::make_unique<NeutralApplicationServices>(controller.get());
        ApplicationServices::setShared(services.get());
        document = makeRef<InspectedDocument>();
        window = makeKeyWindow(400, 300);
        window->setDelegate(document.get());
        page = makeRef<CountingPage>();
        window->contentView()->addSubview(page);
        controller->setGraphicView(page.get());
    }
    void TearDown() override
    {
        document->reset();
        controller->flushInspectors();
        window->setDelegate(nullptr);
        ApplicationServices::setShared(nullptr);
        ScriptedAppTest::TearDown();
    }

    // An effect graphic on the page, made as a tool makes it (taking the panel's settings).
    template <class T = MetaGraphic>
    Ref<T> addGraphic(float x = 10, float y = 10)
    {
        Ref<T> graphic = Graphic::make<T>();
        graphic->setBounds(NSMakeRect(x, y, 50, 40));
        page->insertIntoGlist(graphic.get(), 0);
        return graphic;
    }
    void select(const QList<Graphic*>& graphics)
    {
        page->deselectAll();
        for (Graphic* graphic : graphics) graphic->select();
        page->getSelection();
    }
    // The selection changed: the page tells the controller.
    void reload() { controller->loadInspectors(page->selectionPointers(), page.get()); }
    QString shown() const
    {
        Inspector* inspector = controller->inspectorInBayOne();
        return inspector ? inspector->className() : QString();
    }
    Button* effectSwitch(int tag) const { return controller->switchFor(tag); }
    // The user turns a switch: its state flips, then it sends its action.
    void turn(int tag, bool on)
    {
        effectSwitch(tag)->setState(on ? 1 : 0);
        effectSwitch(tag)->sendAction();
    }
    // Loads the fill inspector and sets its step count, which new graphics then take.
    void fillSteps(int steps)
    {
        auto* fill = dynamic_cast<FillInspector*>(controller->fillObj());
        ASSERT_TRUE(fill && fill->view());
        fill->numStepsSlider()->setIntValue(steps);
    }

    Ref<StepLog> monitor = makeRef<StepLog>();
    float done = 0.25f;
    Ref<GravixController> controller;
    std::unique_ptr<NeutralApplicationServices> services;
    Ref<InspectedDocument> document;
    Ref<Window> window;
    Ref<CountingPage> page;
};

enum { Outline = 0, Fill = 1, Multiple = 2, Skew = 3, Shadow = 4 };
