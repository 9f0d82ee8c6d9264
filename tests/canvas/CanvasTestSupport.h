#pragma once
#include "canvas/page/GraphicView.h"
#include "canvas/undo/ChangeManager.h"
#include "graphics/Graphic.h"
#include "graphics/InspectorServices.h"
#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

class GraphicViewVorlanDesign;

// The widget application of the canvas tests, made once under the offscreen platform: text, pop-ups,
// scroll bars and windows need it.
inline QApplication* canvasTestApplication()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_canvas";
        static char* argv[] = {name, nullptr};
        auto existing = qobject_cast<QApplication*>(QCoreApplication::instance());
        return existing ? existing : new QApplication(argc, argv);
    }();
    return app;
}

// A graphic with one attribute of every value type the undo records know, besides those of Graphic.
class TestShape : public Graphic {
    QUILLO_CLASS(TestShape)
public:
    static Ref<TestShape> at(float x, float y, float w = 10, float h = 10);

    int count() const { return count_; }
    void setCount(int n) { count_ = n; }
    const float* weightPtr() const { return &weight_; }
    void changeWeight(const float* w) { if (w) weight_ = *w; }
    bool flag() const { return flag_; }
    void setFlag(bool on) { flag_ = on; }
    Ref<Color> startColor() const { return startColor_; }
    void changeStartColor(Ref<Color> c) { startColor_ = std::move(c); }
    Ref<Color> endColor() const { return endColor_; }
    void changeEndColor(Ref<Color> c) { endColor_ = std::move(c); }
    const NSSize* spanPtr() const { return &span_; }
    void changeSpan(const NSSize* s) { if (s) span_ = *s; }
    const NSPoint* offsetPtr() const { return &offset_; }
    void changeOffset(const NSPoint* p) { if (p) offset_ = *p; }
    const NSRect* framePtr() const { return &frame_; }
    void changeFrame(const NSRect* r) { if (r) frame_ = *r; }
    QByteArray tag() const { return tag_; }
    void setTag(QByteArray t) { tag_ = std::move(t); }
    Ref<Object> payload() const { return payload_; }
    void setPayload(Ref<Object> o) { payload_ = std::move(o); }
    const float* missingPtr() const { return nullptr; }
    QString label() const { return label_; }
    bool usesPattern() const { return !pattern_.isEmpty(); }
    QString pattern() const { return pattern_; }
    void setPattern(QString name) { pattern_ = std::move(name); }
    void setLabel(QString s) { label_ = std::move(s); }

    static void registerTestAttributes();

private:
    int count_ = 0;
    float weight_ = 0;
    bool flag_ = false;
    Ref<Color> startColor_, endColor_;
    NSSize span_;
    NSPoint offset_;
    NSRect frame_;
    QByteArray tag_;
    Ref<Object> payload_;
    QString label_;
    QString pattern_;
};

// A shape that answers no attribute of its own: its class registers nothing.
class PlainShape : public Graphic {
    QUILLO_CLASS(PlainShape)
};

// A page that records its redraw requests instead of drawing.
class RecordingGraphicView : public GraphicView {
    QUILLO_CLASS(RecordingGraphicView)
public:
    RecordingGraphicView() : GraphicView(NSMakeRect(0, 0, 600, 800)) {}
    explicit RecordingGraphicView(NSRect frame) : GraphicView(frame) {}

    void cache(const NSRect& rect, bool updateLinks) override { cached.append(rect); (void)updateLinks; }
    void drawRect(NSRect rect) override { drawn.append(rect); }
    using GraphicView::cache;

    QList<NSRect> cached;
    QList<NSRect> drawn;
};

// A page whose zoom a test can set without going through the zoom command.
class ZoomablePage : public RecordingGraphicView {
public:
    using RecordingGraphicView::RecordingGraphicView;
    void setZoomValue(float zoom) { state_.zoom = zoom; }
};

// An inspector controller that remembers what it was asked to show.
class RecordingInspector : public InspectorServices {
public:
    void orderFront() override {}
    void makeKeyAndOrderFront() override {}
    void initializeGraphic(Graphic*) override {}
    void graphicComplete(Graphic*) override {}
    void loadInspectors(const QList<Graphic*>& selection, GraphicView*) override { inspectedSelections.append(selection); }
    void loadInspector(Object*) override {}
    void loadGraphic(Graphic* graphic) override { loadedGraphics.append(graphic); }
    void loadViewInspectorForView(GraphicView*) override {}
    void updateGridInspectorForView(GraphicView*) override {}
    void loadGridInspectorForView(GraphicView*) override {}
    void loadAlignInspector(GraphicView*) override {}
    void loadNudgeInspector(const QList<Graphic*>&, GraphicView*) override {}
    void loadFillInspector(GraphicView*) override {}
    void loadHtmlInspector() override {}
    void loadTransferInspector() override {}
    void loadScreenInspector() override {}
    InspectorNudger* nudger() override { return nullptr; }
    void flushInspectors() override {}
    void shouldLoadViewInspectorNextTime() override {}
    void resetDefaultsAndDisplay(bool) override {}
    bool createNewTextEffect(const QString&, const QString&, GraphicView*) override { return false; }
    Object* sizeLocInspector() override { return nullptr; }
    Object* graphicInspector() override { return nullptr; }
    Object* graphicInspector2() override { return nullptr; }
    Object* boxGraphicInspector() override { return nullptr; }
    Object* textInspector() override { return nullptr; }
    Object* addressInspector() override { return nullptr; }
    Object* dateInspector() override { return nullptr; }
    Object* tiffInspector() override { return nullptr; }
    Object* epsInspector() override { return nullptr; }
    bool applies(Object*, Graphic*) override { return false; }

    QList<Graphic*> loadedGraphics;
    QList<QList<Graphic*>> inspectedSelections;
};

// A page on which graphics are placed and a document manager that its records reach through the
// page's responder chain.
class PageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The zoom the application answers, which graphics round their moves to.
    void setApplicationZoom(float zoom);
    // Puts the shapes on the page, the first in front.
    void addToPage(const QList<Ref<TestShape>>& shapes);
    void select(const QList<Ref<TestShape>>& shapes);
    QList<Graphic*> pageOrder() const;
    // Runs one recorded edit: start, the edit, end. Answers what endChange answered.
    template <class Record, class Edit>
    bool record(const Ref<Record>& change, Edit&& edit)
    {
        change->startChangeIn(view.get());
        edit();
        return change->endChange();
    }

    Ref<ChangeManager> manager;
    Ref<RecordingGraphicView> view;
    RecordingInspector inspector;
};

// A drawing page whose undo records go to the fixture's manager, with its commands sent and validated
// as the menu does.
class DrawingPageFixture : public PageFixture {
protected:
    void SetUp() override;

    bool enabled(const char* action);
    void perform(const char* action);

    Ref<GraphicViewVorlanDesign> page;
};

// A page holding four shapes side by side, none selected; the first is in front.
class FourShapesFixture : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        shapes = {TestShape::at(0, 0), TestShape::at(20, 0), TestShape::at(40, 0), TestShape::at(60, 0)};
        addToPage(shapes);
        view->deselectAll(view.get());
    }

    QList<Ref<TestShape>> shapes;
};

// Points string tables at the test translations for the life of the object.
class TestTranslations {
public:
    TestTranslations();
    ~TestTranslations();

private:
    QByteArray previous_;
};

void PrintTo(const NSRect& rect, std::ostream* os);
void PrintTo(const NSPoint& point, std::ostream* os);
