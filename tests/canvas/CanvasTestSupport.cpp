/*
 * Prepares the surroundings the canvas tests run in and builds the pages they work on. A global
 * environment redirects the settings and registers the attributes of TestShape before the first
 * test. For each test, PageFixture installs its application services, then makes a change manager
 * and a view whose next responder is that manager, which is how records started in the view find
 * it. The services live in a file-level pointer that is filled in SetUp and emptied in TearDown,
 * so the zoom can be set only between the two.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/foundation/UserDefaults.h"
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

QUILLO_DEFINE_CLASS(TestShape, Graphic)
QUILLO_DEFINE_CLASS(PlainShape, Graphic)
QUILLO_DEFINE_CLASS(RecordingGraphicView, GraphicView)

namespace {

// Settings go to a private folder.
class CanvasTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A fatal failure here keeps GoogleTest from running the tests at all, so none of them
        // runs against other settings.
        ASSERT_TRUE(configHome_.isValid());
        // The path has to be exported before the defaults are reset, so that they are looked up in
        // the new folder.
        qputenv("QUILLO_CONFIG_HOME", configHome_.path().toUtf8());
        UserDefaults::resetStandardUserDefaults();
        TestShape::registerTestAttributes();
    }

private:
    // Deletes the folder when it is destroyed, so it has to live as long as the environment.
    QTemporaryDir configHome_;
};

// Runs during static initialization, ahead of the test run. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new CanvasTestEnvironment);


// The application's answers, with a zoom a test may set.
class ZoomableServices : public NeutralApplicationServices {
public:
    using NeutralApplicationServices::NeutralApplicationServices;
    float zoom() const override { return zoom_; }
    // Goes back to 1 for each test, because SetUp makes a new object.
    float zoom_ = 1;
};

std::unique_ptr<ZoomableServices> services;

}

Ref<TestShape> TestShape::at(float x, float y, float w, float h)
{
    Ref<TestShape> shape = Graphic::make<TestShape>();
    // Makes sure the shape starts unselected, so that a test's selection holds only what it picks
    // itself.
    shape->deselect();
    shape->setBounds(NSMakeRect(x, y, w, h));
    return shape;
}

// Ties attribute names to accessors. The static flag turns a second call into a no-op, so the rows
// are not registered twice.
void TestShape::registerTestAttributes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    AttributeRows<TestShape> t;
    t.getter("count", &TestShape::count);
    t.setter("setCount:", &TestShape::setCount);
    t.getter("weightPtr", &TestShape::weightPtr);
    t.setter("changeWeight:", &TestShape::changeWeight);
    t.getter("flag", &TestShape::flag);
    t.setter("setFlag:", &TestShape::setFlag);
    t.getter("startColor", &TestShape::startColor);
    t.setter("changeStartColor:", &TestShape::changeStartColor);
    t.getter("endColor", &TestShape::endColor);
    t.setter("changeEndColor:", &TestShape::changeEndColor);
    t.getter("spanPtr", &TestShape::spanPtr);
    t.setter("changeSpan:", &TestShape::changeSpan);
    t.getter("offsetPtr", &TestShape::offsetPtr);
    t.setter("changeOffset:", &TestShape::changeOffset);
    t.getter("framePtr", &TestShape::framePtr);
    t.setter("changeFrame:", &TestShape::changeFrame);
    t.getter("tag", &TestShape::tag);
    t.setter("setTag:", &TestShape::setTag);
    t.getter("payload", &TestShape::payload);
    t.setter("setPayload:", &TestShape::setPayload);
    // This getter always answers null and has no setter, which gives tests an attribute without a
    // value.
    t.getter("missingPtr", &TestShape::missingPtr);
    t.getter("label", &TestShape::label);
    t.getter("usePattern", &TestShape::usesPattern);
    t.getter("patternName", &TestShape::pattern);
    t.setter("setLabel:", &TestShape::setLabel);
}

void PageFixture::SetUp()
{
    // The services come first, so the manager and the view are already made under them. They are
    // given the address of the fixture's inspector, which outlives them.
    services = std::make_unique<ZoomableServices>(&inspector);
    ApplicationServices::setShared(services.get());
    manager = makeRef<ChangeManager>();
    view = makeRef<RecordingGraphicView>();
    view->setNextResponder(manager.get());
}

void PageFixture::TearDown()
{
    // The manager is emptied while the services are still installed. The shared pointer is then
    // cleared before the object it points to is destroyed, so it never dangles.
    manager->reset();
    ApplicationServices::setShared(nullptr);
    services.reset();
}

// The base set-up must run first, since the page is linked to its manager. The page is a second
// one beside view: both report to the same manager, but addToPage, select and record still work on
// view.
void DrawingPageFixture::SetUp()
{
    PageFixture::SetUp();
    canvasTestApplication();
    page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 600, 800));
    page->setNextResponder(manager.get());
}

bool DrawingPageFixture::enabled(const char* action)
{
    Ref<MenuItem> item = makeRef<MenuItem>(QStringLiteral("?"), QLatin1String(action));
    return page->validateMenuItem(item.get());
}

void DrawingPageFixture::perform(const char* action)
{
    // Goes through the responder search with no sender. A failed ASSERT ends this helper, not the
    // calling test.
    ASSERT_TRUE(page->tryToPerform(QLatin1String(action), nullptr)) << action;
}

void PageFixture::setApplicationZoom(float zoom)
{
    services->zoom_ = zoom;
}

void PageFixture::addToPage(const QList<Ref<TestShape>>& shapes)
{
    // Goes through the list backwards because each insertion lands in front: for a, b, c it
    // inserts c, b, a, which leaves a in front.
    for (auto it = shapes.crbegin(); it != shapes.crend(); ++it)
        view->insertGraphic(it->get());
}

void PageFixture::select(const QList<Ref<TestShape>>& shapes)
{
    view->deselectAll(view.get());
    for (const Ref<TestShape>& shape : shapes)
        shape->select();
    // The shapes were selected directly, behind the view's back, so the view has to gather its
    // selection again.
    view->getSelection();
}

QList<Graphic*> PageFixture::pageOrder() const
{
    QList<Graphic*> order;
    for (const Ref<Graphic>& graphic : view->glist())
        order.append(graphic.get());
    return order;
}

// The old value is saved in the initializer, before the body overwrites the variable.
TestTranslations::TestTranslations() : previous_(qgetenv("QUILLO_RESOURCES"))
{
    // A variable set at run time takes precedence over the path compiled in.
    QString source = qEnvironmentVariable("QUILLO_SOURCE_DIR", QStringLiteral(QUILLO_SOURCE_DIR));
    qputenv("QUILLO_RESOURCES", (source + QStringLiteral("/tests/canvas/fixtures/resources")).toUtf8());
}

TestTranslations::~TestTranslations()
{
    // A null array means the variable was not set, so it is removed again instead of being left
    // empty.
    if (previous_.isNull())
        qunsetenv("QUILLO_RESOURCES");
    else
        qputenv("QUILLO_RESOURCES", previous_);
}

// GoogleTest finds these overloads by argument type and uses them to print the values in failure
// messages.
void PrintTo(const NSRect& r, std::ostream* os)
{
    *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", " << r.size.height << ")";
}

void PrintTo(const NSPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}
