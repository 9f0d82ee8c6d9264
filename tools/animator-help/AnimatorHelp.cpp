// Writes the animator's help, the tutorial document that the animation panel's Help button opens, into
// a resources folder:
//   animator-help <resources folder>
#include "app/AppGravix.h"
#include "app/DefaultsQL.h"
#include "app/QuilloApplication.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/text/RTFWriter.h"
#include "platform/foundation/UserDefaults.h"
#include "program/ProgramInstall.h"
#include <QDir>
#include <cstdio>

namespace {

// The adjacent literals join into one string, in which a blank line ends a paragraph and a single
// newline ends a numbered step. helpPage() decodes it as UTF-8 and sets it in one face throughout.
const char* const HelpText =
    "The Animator\n\n"
    "Tools > Animator... opens the animation panel. An animation runs a graphic's scale, position and rotation "
    "from a start to an end value over a number of frames, each along its own curve (linear, sine, "
    "exponential or logarithmic), once or there and back (Loop).\n\n"
    "1. Draw a shape and select it.\n"
    "2. Click Current: the red frame box takes the selection's size. The arrows beside its four cells move "
    "and size it a point at a time. Frames are drawn, and written, inside this box.\n"
    "3. Set the frames and the start and end values. Scales are per cent, moves points, rotations degrees.\n"
    "4. Click Preview. With Continuous on the animation repeats until you click or press a key; Slow shows a "
    "frame a second.\n"
    "5. Save Frames... writes the frames into a new folder: GIF frames into a \"gifAnim\" folder with a "
    "marker file for the companion utility, TIFF frames into an \"anim\" folder, numbered from First number.\n\n"
    "Set in Graphics keeps the panel's settings in the selected graphics (Reset takes them out again); with "
    "nothing selected, Preview plays every graphic that keeps settings of its own. Save Parameters... and "
    "Load Parameters... keep settings in \"cmovie\" files.";

// Builds the single page of the document: one text graphic holding all of HelpText.
Ref<GraphicViewGravix> helpPage()
{
    TextAttributes attributes;
    attributes.fontName = QStringLiteral("Helvetica");
    attributes.fontSize = 12;
    attributes.color = Color::black();
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    // The graphic takes its text as RTF data, so the attributed string goes through RTFWriter
    // first.
    text->setRichTextData(RTFWriter::write(AttributedString(QString::fromUtf8(HelpText), attributes)));
    // Leaves 40 points free at the left, right and top of the 612 by 792 page: 40 + 532 = 572 and
    // 300 + 452 = 752, with y counted from the bottom.
    text->setBounds(NSMakeRect(40, 300, 532, 452));
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, 792));
    page->insertGraphic(text.get());
    page->deselectAll(nullptr);
    return page;
}

}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    // Qt picks its platform while the application object is constructed, so this has to come
    // first. It replaces a value set by the caller, and the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QuilloApplication application(argc, argv);
    // Exit status 2 means wrong usage, 1 a failed save and 0 success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: animator-help <resources folder>\n");
        return 2;
    }
    AppGravix app;
    DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
    const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Tutorials/12_Animator_Help.quillo"));
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    document->setPageList({helpPage()}, 0);
    // saveDocument() is given no path, so the name must be set before it.
    document->setName(path);
    // The result is kept because the document is closed before the exit status is returned.
    const bool saved = document->saveDocument();
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    document->close();
    return saved ? 0 : 1;
}
