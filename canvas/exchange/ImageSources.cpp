/*
 * Supplies image graphics with functions that need a page: PostScript made by drawing a graphic on
 * a scratch page, and pictures taken from a pasteboard. A list, from a file or pasted, is first
 * turned into one graphic and then drawn by postScriptOf; install hands these functions over.
 */
#include "canvas/exchange/ImageSources.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "graphics/pictures/Image.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"

QByteArray ImageSources::postScriptOf(const Ref<Graphic>& graphic)
{
    if (!graphic)
        return {};
    const NSRect box = graphic->extendedBounds();
    Ref<GraphicViewVorlanDesign> scratch = makeRef<GraphicViewVorlanDesign>(
        NSMakeRect(0, 0, std::max(box.size.width, 1.0f), std::max(box.size.height, 1.0f)));
    return scratch->dataForPSUsingList({graphic});
}

QByteArray ImageSources::postScriptOfPastedList(Pasteboard* pasteboard)
{
    try {
        Unarchiver unarchiver(pasteboard->dataForType(GraphicListPboardType));
        std::optional<GraphicView::GraphicList> graphics = GraphicView::coreRead(unarchiver);
        return graphics ? postScriptOf(GraphicView::graphicFromList(*graphics)) : QByteArray();
    } catch (const Exception& e) {
        // Damaged data ends here as a warning and an empty result, not as an exception in the
        // image code.
        qWarning("The pasted graphics do not decode: %s", qPrintable(e.reason()));
        return {};
    }
}

void ImageSources::install()
{
    RotImage::setListConversion({[](const QString& path) { return postScriptOf(GraphicView::graphicFromFile(path)); },
                                 postScriptOfPastedList});
    ImagePasting::setShared({RotImage::readableTypes(), [](Pasteboard* pasteboard) -> Ref<Graphic> {
                                 Ref<Image> image = Graphic::make<Image>();
                                 // A picture that fails to initialise is dropped and reported as
                                 // null.
                                 return image->initWithPasteboard(pasteboard) ? image : nullptr;
                             }});
}
