#pragma once
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Guide.h"
#include "graphics/Layer.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/appkit/views/ViewArchive.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/GraphicArchiveFixture.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include "canvas/page/PageParts.h"

// Settings of a document test: a private store, so that what one test writes no other sees, with the
// values that graphics and documents read.
class DocumentTestSettings {
public:
    DocumentTestSettings() : savedHome_(qgetenv("QUILLO_CONFIG_HOME"))
    {
        qputenv("QUILLO_CONFIG_HOME", QFile::encodeName(folder_.path()));
        UserDefaults::resetStandardUserDefaults();
        set("LineWidth", "1.0");
        set("Extra_Precise", "no");
        set("SaveBackUpFile", "no");
        set("HTMLTableCoalesce", "3");
        set("JPEG_Compression", "75");
    }
    ~DocumentTestSettings()
    {
        qputenv("QUILLO_CONFIG_HOME", savedHome_);
        UserDefaults::resetStandardUserDefaults();
    }
    void set(const char* key, const char* value)
    {
        UserDefaults::Dictionary values;
        values.setObject(QString::fromLatin1(value), QString::fromLatin1(key));
        UserDefaults::standardUserDefaults().registerDefaults(values);
    }

private:
    QTemporaryDir folder_;
    QByteArray savedHome_;
};

// Alerts are answered by the script for the life of the object.
class ScriptedAlerts {
public:
    ScriptedAlerts() : previous_(Presenter::current()) { Presenter::setCurrent(&presenter); }
    ~ScriptedAlerts() { Presenter::setCurrent(previous_); }
    ScriptedPresenter presenter;

private:
    Presenter* previous_;
};

namespace doctest {

inline Ref<Graphic> rectangle(float x, float y, float w, float h)
{
    Ref<Graphic> graphic = Graphic::make<Rectangle>();
    graphic->setBounds(NSMakeRect(x, y, w, h));
    return graphic;
}

inline Ref<Graphic> oval(float x, float y, float w, float h)
{
    Ref<Graphic> graphic = Graphic::make<Circle>();
    graphic->setBounds(NSMakeRect(x, y, w, h));
    return graphic;
}

inline Ref<GraphicViewGravix> page(std::initializer_list<Ref<Graphic>> graphics, float width = 612, float height = 792)
{
    Ref<GraphicViewGravix> view = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, width, height));
    for (const Ref<Graphic>& graphic : graphics)
        view->insertIntoGlist(graphic.get(), int(view->glist().size()));
    return view;
}

// Two pages: rectangles and ovals, a layer on the first, a guide on the second; the second is current.
inline Ref<DocumentGravix> twoPageDocument()
{
    Ref<GraphicViewGravix> first = page({rectangle(10, 20, 100, 50), oval(200, 300, 80, 40)});
    first->parts().layers.setLayerList({makeRef<Layer>(1, QStringLiteral("Sketch"))});
    first->state().nextLayerNumber = 1;
    Ref<GraphicViewGravix> second = page({oval(50, 60, 30, 30), rectangle(300, 400, 20, 70)});
    second->setGuideList({makeRef<Guide>(144, 792, true)});
    second->setBgColor(Color::calibratedRGB(1, 1, 0.8f));
    second->setPageTitle(QStringLiteral("Back"));
    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    document->setPageList({first, second}, 1);
    document->setContentRect(NSMakeRect(100, 120, 640, 700));
    return document;
}

inline QByteArray saved(DocumentGravix& document)
{
    Archiver archiver;
    EXPECT_TRUE(document.coreSave(archiver));
    return archiver.archiverData();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The view part a page writes before its own values, for hand-made pages.
inline void viewPart(Archiver& coder, float width = 612, float height = 792)
{
    View view(NSMakeRect(0, 0, width, height));
    ViewArchive::encodeViewPart(coder, view);
}

// A page as an older program wrote it: the rows after the view part, the page class stored at version.
class OldPage : public ArchivedRows {
public:
    OldPage(std::function<void(Archiver&)> rows)
        : ArchivedRows(GraphicViewGravix::staticClass(), [rows](Archiver& coder) {
              viewPart(coder);
              rows(coder);
          })
    {
    }
};

inline Ref<Object> oldPage(std::function<void(Archiver&)> rows)
{
    return makeRef<OldPage>(std::move(rows));
}

// The items of a document stream up to and with the content rectangle.
inline void documentHead(Archiver& coder, int version, const Object* printInfo = nullptr)
{
    coder.encodeValues("i", version);
    Ref<PrintInfo> info = printInfo ? Ref<PrintInfo>() : PrintInfo::defaultPrintInfo();
    coder.encodeRootObject(printInfo ? printInfo : info.get());
    coder.encodeRect(NSMakeRect(10, 10, 500, 600));
}

}
