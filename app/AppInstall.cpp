#include "app/AppInstall.h"
#include "app/AppVorlanDesign.h"
#include "app/panels/TextFinder.h"
#include "graphics/shapes/Scribble.h"
#include "graphics/ToolCursors.h"
#include "platform/appkit/text/TextView.h"

void AppInstall::install()
{
    ToolCursors::setCursor(Scribble::staticClass(), [] { return Ref<Object>(AppVorlanDesign::pencilCursor()); });
    // Use Selection for Find in any text view gives the selected text to the shared finder.
    TextView::setFindStringTaker([](const QString& selected) { TextFinder::sharedInstance().setFindString(selected); });
}
