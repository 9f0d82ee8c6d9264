/*
 * Replaces the application services, the inspector controller and the user defaults for a test.
 * Constructing FakeApplicationServices installs it as the shared instance, and its inspector()
 * leads to the recorder it owns, so code under test reaches both through the usual route.
 * TestSettings works separately, by pointing the defaults at a temporary folder and registering
 * values there. Each undoes its installation in its destructor, so the objects must outlive the
 * code that uses them.
 */
#pragma once
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/UserDefaults.h"
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// An inspector controller that records what it is asked and answers with two fixed inspectors.
class FakeInspectorServices : public InspectorServices {
public:
    // Method names in call order, without arguments. The inspector getters, nudger() and applies()
    // add no entry, so querying them does not disturb an expected list.
    QStringList calls;
    // Distinct objects, so a test can tell the inspectors apart by pointer. The getters lend raw
    // pointers that this object's references keep alive.
    Ref<Object> firstDefault = makeRef<Object>();
    Ref<Object> secondDefault = makeRef<Object>();
    // The inspector applies() refuses; every other one applies.
    Object* refused = nullptr;

    void orderFront() override { calls << "orderFront"; }
    void makeKeyAndOrderFront() override { calls << "makeKeyAndOrderFront"; }
    void initializeGraphic(Graphic*) override { calls << "initializeGraphic"; }
    void graphicComplete(Graphic*) override { calls << "graphicComplete"; }
    void loadInspectors(const QList<Graphic*>&, GraphicView*) override { calls << "loadInspectors"; }
    void loadInspector(Object*) override { calls << "loadInspector"; }
    void loadGraphic(Graphic*) override { calls << "loadGraphic"; }
    void loadViewInspectorForView(GraphicView*) override { calls << "loadViewInspectorForView"; }
    void updateGridInspectorForView(GraphicView*) override { calls << "updateGridInspectorForView"; }
    void loadGridInspectorForView(GraphicView*) override { calls << "loadGridInspectorForView"; }
    void loadAlignInspector(GraphicView*) override { calls << "loadAlignInspector"; }
    void loadNudgeInspector(const QList<Graphic*>&, GraphicView*) override { calls << "loadNudgeInspector"; }
    void loadFillInspector(GraphicView*) override { calls << "loadFillInspector"; }
    void loadHtmlInspector() override { calls << "loadHtmlInspector"; }
    void loadTransferInspector() override { calls << "loadTransferInspector"; }
    void loadScreenInspector() override { calls << "loadScreenInspector"; }
    InspectorNudger* nudger() override { return nullptr; }
    void flushInspectors() override { calls << "flushInspectors"; }
    void shouldLoadViewInspectorNextTime() override { calls << "shouldLoadViewInspectorNextTime"; }
    void resetDefaultsAndDisplay(bool) override { calls << "resetDefaultsAndDisplay"; }
    bool createNewTextEffect(const QString& userData, const QString& text, GraphicView*) override
    {
        calls << "createNewTextEffect";
        // Only null strings are refused: an empty but non-null text gives true, QString() gives
        // false. The call is recorded in both cases.
        return !userData.isNull() && !text.isNull();
    }
    Object* sizeLocInspector() override { return nullptr; }
    Object* graphicInspector() override { return firstDefault.get(); }
    Object* graphicInspector2() override { return secondDefault.get(); }
    Object* boxGraphicInspector() override { return nullptr; }
    Ref<Object> textDefault = makeRef<Object>();
    Object* textInspector() override { return textDefault.get(); }
    Object* addressInspector() override { return nullptr; }
    Object* dateInspector() override { return nullptr; }
    Object* tiffInspector() override { return nullptr; }
    Object* epsInspector() override { return nullptr; }
    // Compares by identity and ignores the graphic. A null inspector never applies, which covers
    // the getters that return null; with refused left null, every real one applies.
    bool applies(Object* inspector, Graphic*) override { return inspector && inspector != refused; }
};

// Application answers a test sets as it needs; installed for the lifetime of the object.
class FakeApplicationServices : public ApplicationServices {
public:
    float zoomFactor = 1;
    int layer = 0;
    bool drawsMinimum = false;
    int depth = 24;
    int notValidCount = 0;
    FakeInspectorServices inspectorServices;

    FakeApplicationServices() { ApplicationServices::setShared(this); }
    // Leaves no shared instance, whatever was installed before, so keep only one of these alive at
    // a time.
    ~FakeApplicationServices() override { ApplicationServices::setShared(nullptr); }

    float zoom() const override { return zoomFactor; }
    int currentLayer() const override { return layer; }
    QString libraryDirectory(bool) const override { return QStringLiteral("/tmp/library"); }
    bool lockDrawsMinimum() const override { return drawsMinimum; }
    int screenDepth() const override { return depth; }
    Ref<Object> crossCursor() const override { return {}; }
    void graphicNotValid() override { ++notValidCount; }
    // The method is const but callers must be able to record calls, hence the cast. It is valid as
    // long as the fake itself is not declared const.
    InspectorServices* inspector() const override { return const_cast<FakeInspectorServices*>(&inspectorServices); }
};

// Settings for a test: a private, empty store and the registered values the graphic model reads. set()
// registers a value (nothing is written to a file).
class TestSettings {
public:
    // folder_ is declared before savedHome_, so the temporary folder already exists when the
    // constructor body uses its path.
    TestSettings() : savedHome_(qgetenv("QUILLO_CONFIG_HOME"))
    {
        // A store of its own, so that values other tests wrote cannot shadow the registered ones.
        qputenv("QUILLO_CONFIG_HOME", QFile::encodeName(folder_.path()));
        // Comes after the variable is changed and before the first set(), so that the values below
        // go to the defaults of the new folder.
        UserDefaults::resetStandardUserDefaults();
        set("LineWidth", "1.0");
        set("UseAntialias", "yes");
        set("TextUseAntialias", "no");
        set("Extra_Precise", "no");
    }
    ~TestSettings()
    {
        // The destructor body runs before the members are destroyed, so the old location is back
        // in place before QTemporaryDir removes the folder.
        qputenv("QUILLO_CONFIG_HOME", savedHome_);
        UserDefaults::resetStandardUserDefaults();
    }

    // Registers one key at a time and counts on earlier keys staying registered: a fixture can add
    // "FastZoomAbove" and still have the "LineWidth" set by the constructor.
    void set(const QString& key, const QVariant& value)
    {
        UserDefaults::Dictionary values;
        values.setObject(value, key);
        UserDefaults::standardUserDefaults().registerDefaults(values);
    }

private:
    QTemporaryDir folder_;
    QByteArray savedHome_;
};
