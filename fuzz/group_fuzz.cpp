// Feeds arbitrary bytes to the group's reader, as a pasted or dropped group would reach it, then uses
// what it read: its identifiers and counts, its drawing on a page image and as it prints, a copy, a copy
// through the archive and an ungrouping. Damage must end in an Exception. The tool bundles are loaded
// first, as at launch, so that groups holding their graphics (stars) are read too.
#include "app/tools/ToolManager.h"
#include "fuzz/support/GraphicUse.h"
#include "graphics/groups/Group.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (qInstallMessageHandler(quiet), startOffscreenGui("group_fuzz"),
                               ToolManager::sharedInstance(), true);
    (void)ready;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        Ref<Group> group = refCast<Group>(Unarchiver::unarchiveObjectWithData(bytes));
        if (!group)
            return 0;
        (void)group->identifierString();
        (void)group->graphicCount();
        (void)group->graphicIdentifiedBy(group->identifier() + 1);
        drawOnPageAndInPrint(*group);
        (void)group->copy();
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(group.get()));
        Group::GraphicList page;
        group->transferSubGraphicsTo(page, 0);
    } catch (const Exception&) {
    }
    return 0;
}
