// Writes the art the program ships (File > Art) into a folder as graphic-list files: a frame, a banner
// and a set of arrows, each built from the program's own shapes:
//   art-library <folder>
#include "canvas/page/GraphicView.h"
#include "effects/text/GXGraphic.h"
#include "effects/shapes/MLine.h"
#include "effects/shapes/MRectangle.h"
#include "effects/shapes/MRoundBox.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/text/Font.h"
#include "program/ProgramInstall.h"
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

template <class Shape>
Ref<Graphic> box(NSRect bounds, float lineWidth, Ref<Color> line, Ref<Color> fill = {})
{
    Ref<Graphic> shape(Graphic::make<Shape>().get());
    shape->setBounds(bounds);
    shape->setLineWidth(&lineWidth);
    shape->changeBorderColor(std::move(line));
    if (fill) {
        shape->changeColor(std::move(fill));
        shape->setFill(1);
        shape->setFramed(true);
    } else {
        shape->setFill(0);
    }
    return shape;
}

// A double frame: a rounded outer box and a thin box inside it.
GraphicView::GraphicList frame()
{
    const Ref<Color> ink = Color::calibratedRGB(0.1f, 0.2f, 0.45f);
    return {box<MRoundBox>(NSMakeRect(0, 0, 360, 240), 8, ink),
            box<MRectangle>(NSMakeRect(18, 18, 324, 204), 1.5f, ink)};
}

// A filled band with a word set on it as a text effect.
GraphicView::GraphicList banner()
{
    Ref<GXGraphic> word = Graphic::make<GXGraphic>();
    word->setFont(Font::fontWithName(QStringLiteral("Helvetica-Bold"), 40));
    word->setStringValue(QStringLiteral("Welcome"));
    word->setTextColor(Color::calibratedWhite(1, 1));
    word->setInitialBounds();
    NSRect at = word->bounds();
    at.origin = NSMakePoint(30 + (300 - at.size.width) / 2, 12 + (70 - at.size.height) / 2);
    word->setBounds(at);
    return {Ref<Graphic>(word.get()),
            box<MRectangle>(NSMakeRect(30, 12, 300, 70), 2, Color::calibratedRGB(0.5f, 0.05f, 0.05f),
                Color::calibratedRGB(0.8f, 0.15f, 0.1f))};
}

// Three arrows: one head at the end, one at the start, heads at both ends.
GraphicView::GraphicList arrows()
{
    GraphicView::GraphicList list;
    const int heads[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        Ref<MLine> arrow = Graphic::make<MLine>();
        arrow->setEnds(NSMakePoint(10, 20 + 40 * i), NSMakePoint(210, 20 + 40 * i));
        const float width = 3;
        arrow->setLineWidth(&width);
        arrow->setLineArrow(heads[i]);
        list.append(Ref<Graphic>(arrow.get()));
    }
    return list;
}

}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: art-library <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::pair<const char*, GraphicView::GraphicList> art[] = {
        {"Frame", frame()}, {"Banner", banner()}, {"Arrows", arrows()}};
    bool ok = true;
    for (const auto& [name, graphics] : art)
        ok = GraphicView::writeQuilloListToFile(graphics, folder.filePath(QString::fromLatin1(name) + QStringLiteral(".quilloImage")), nullptr) && ok;
    return ok ? 0 : 1;
}
