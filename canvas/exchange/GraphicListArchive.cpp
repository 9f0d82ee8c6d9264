// The graphic-list archive: the form in which lists of graphics travel on the pasteboard and in
// graphic-list files, with the patterns they use.
#include "canvas/exchange/GraphicListArchive.h"
#include "canvas/page/PageArchiveHooks.h"
#include "canvas/PatternServices.h"
#include "canvas/undo/ChangeScope.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/groups/Group.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Unarchiver.h"

namespace {

// Larger files are no graphic lists this program wrote.
constexpr qint64 MaxListFileSize = qint64(256) << 20;

bool isPattern(const Object* object)
{
    return GraphicCapabilities::can(object, Capability::IsPattern);
}

Ref<MutableArray> arrayOfGraphics(const GraphicView::GraphicList& graphics)
{
    QList<Ref<Object>> elements;
    elements.reserve(graphics.size());
    for (const Ref<Graphic>& graphic : graphics)
        elements.append(Ref<Object>(graphic.get()));
    return makeRef<MutableArray>(std::move(elements));
}

QList<Ref<Object>> patternsOfList(const Ref<Object>& list)
{
    QList<Ref<Object>> patterns = typedElementsOfList<Object>(list, "pattern list");
    for (const Ref<Object>& pattern : patterns)
        if (!isPattern(pattern.get()))
            Exception::raise(Exception::ArchiveInconsistency,
                             QStringLiteral("the pattern list holds a %1").arg(pattern->className()));
    return patterns;
}

// Older streams begin with an old list: the patterns (empty, or starting with a pattern) followed by
// the list of graphics, or else the graphics themselves.
GraphicView::GraphicList readOlderList(Unarchiver& unarchiver, const Ref<Object>& first)
{
    const Ref<MutableArray> elements = initFromList(first);
    if (elements->objects().isEmpty() || isPattern(elements->objects().first().get())) {
        GraphicListArchive::checkAndLoadPatterns(patternsOfList(first));
        return typedElementsOfList<Graphic>(unarchiver.decodeObject(), "graphic list");
    }
    return typedElementsOfList<Graphic>(first, "graphic list");
}

// The graphics of a list archive as stored; none when the root is not a list.
std::optional<GraphicView::GraphicList> readGraphics(Unarchiver& unarchiver)
{
    const Ref<Object> root = unarchiver.decodeObject();
    if (!root || !isListOrArray(root.get()))
        return std::nullopt;
    if (!root->isKindOf<Array>())
        return readOlderList(unarchiver, root);
    const QList<Ref<Object>>& parts = static_cast<const Array*>(root.get())->objects();
    if (parts.size() != 2)
        unarchiver.raiseDamaged(QStringLiteral("a graphic list holds %1 parts, not 2").arg(parts.size()));
    const QList<Ref<Object>> patterns = patternsOfList(parts[0]);
    GraphicView::GraphicList graphics = typedElementsOfList<Graphic>(parts[1], "graphic list");
    if (!patterns.isEmpty())
        GraphicListArchive::checkAndLoadPatterns(patterns);
    return graphics;
}

}

void GraphicListArchive::coreWrite(Archiver& archiver, const GraphicList& graphics, GraphicView*)
{
    QList<Ref<Object>> root{makeRef<MutableArray>(getPatternListOf(graphics)), arrayOfGraphics(graphics)};
    archiver.encodeRootObject(makeRef<MutableArray>(std::move(root)));
}

// Old graphics (stored PostScript, earlier text effects) give way to what a page keeps of them, as
// when a page is read: they are never written as read, so a page that took them in would save a
// document that does not open.
std::optional<GraphicView::GraphicList> GraphicListArchive::coreRead(Unarchiver& unarchiver)
{
    std::optional<GraphicList> graphics = readGraphics(unarchiver);
    if (graphics)
        Group::replaceEachWithImage(*graphics);
    return graphics;
}

void GraphicListArchive::checkAndLoadPatterns(const QList<Ref<Object>>& patterns)
{
    if (PageArchiveHooks::shared().checkAndLoadPatterns)
        PageArchiveHooks::shared().checkAndLoadPatterns(patterns);
}

QList<Ref<Object>> GraphicListArchive::getPatternListOf(const GraphicList& graphics)
{
    if (!PageArchiveHooks::shared().patternsNamed)
        return {};
    return PageArchiveHooks::shared().patternsNamed(PatternServices::patternNamesOf(graphics));
}

Ref<Graphic> GraphicListArchive::graphicFromList(const GraphicList& graphics)
{
    if (graphics.isEmpty())
        return {};
    for (const Ref<Graphic>& graphic : graphics)
        graphic->unlockGraphic();
    if (graphics.size() == 1)
        return graphics.first();
    Ref<Group> group = makeRef<Group>();
    group->init();
    group->initList(graphics, GraphicView::unroundedBBoxOfArray(graphics));
    return group;
}

Ref<Graphic> GraphicListArchive::loadQuilloListFromData(const QByteArray& data)
{
    try {
        Unarchiver unarchiver(data);
        std::optional<GraphicList> graphics = coreRead(unarchiver);
        return graphics ? graphicFromList(*graphics) : Ref<Graphic>();
    } catch (const Exception& e) {
        qWarning("A graphic list does not decode: %s", qPrintable(e.reason()));
        return {};
    }
}

Ref<Graphic> GraphicListArchive::graphicFromFile(const QString& path)
{
    QString why;
    const QByteArray data = RegularFile::read(path, MaxListFileSize, RegularFile::FollowLinks, &why);
    if (data.isNull()) {
        qWarning("The graphic list %s cannot be read: %s", qPrintable(path), qPrintable(why));
        return {};
    }
    return loadQuilloListFromData(data);
}

bool GraphicListArchive::loadQuilloListFromFile(const QString& path, GraphicView* view)
{
    Ref<Graphic> graphic = graphicFromFile(path);
    if (!graphic || !view)
        return false;
    view->dirty();
    view->deselectAll(view);
    view->placeGraphic(graphic.get());
    return true;
}

QByteArray GraphicListArchive::writeQuilloList(const GraphicList& graphics, GraphicView* view)
{
    Archiver archiver;
    coreWrite(archiver, graphics, view);
    return archiver.archiverData();
}

bool GraphicListArchive::writeQuilloListToFile(const GraphicList& graphics, const QString& path, GraphicView* view)
{
    QString why;
    if (AtomicFile::write(path, writeQuilloList(graphics, view), &why))
        return true;
    qWarning("The graphic list %s was not written: %s", qPrintable(path), qPrintable(why));
    return false;
}
