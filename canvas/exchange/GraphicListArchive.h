#pragma once
#include "canvas/page/GraphicView.h"
#include <optional>

class Archiver;
class Unarchiver;

// The graphic-list archive: the form in which lists of graphics travel on the pasteboard and in
// graphic-list files, with the patterns they use.
class GraphicListArchive {
public:
    using GraphicList = GraphicView::GraphicList;

    // The archive of a list of graphics: one root array of [the patterns they use, the graphics].
    static void coreWrite(Archiver& archiver, const GraphicList& graphics, GraphicView* view);
    // The graphics of a list archive, the patterns registered first; none when the root is not a list.
    // Damage raises.
    static std::optional<GraphicList> coreRead(Unarchiver& unarchiver);
    // Registers the patterns from the last to the first; a name already registered keeps its pattern.
    static void checkAndLoadPatterns(const QList<Ref<Object>>& patterns);
    // The registered patterns the graphics use, groups searched, each name once.
    static QList<Ref<Object>> getPatternListOf(const GraphicList& graphics);
    // One graphic of the list: unlocked, several grouped at the union of their extended bounds; null
    // for an empty list.
    static Ref<Graphic> graphicFromList(const GraphicList& graphics);
    // One graphic of list data or a list file; null when it does not decode or cannot be read.
    static Ref<Graphic> loadQuilloListFromData(const QByteArray& data);
    static Ref<Graphic> graphicFromFile(const QString& path);
    // Places the file's graphic on the page as one undoable creation; NO when the file gave none.
    static bool loadQuilloListFromFile(const QString& path, GraphicView* view);
    static QByteArray writeQuilloList(const GraphicList& graphics, GraphicView* view);
    // Writes the list file atomically; NO when the write failed.
    static bool writeQuilloListToFile(const GraphicList& graphics, const QString& path, GraphicView* view);
};
