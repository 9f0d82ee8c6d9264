/*
 * Shows one icon from a list and starts a file drag from it when pressed. The index dataMode_
 * picks the icon, with -1 for no type, and each change of it asks for a redraw. A press has
 * copyDataTo fill the drag pasteboard and starts a drag session if that succeeds.
 * nextUniqueNameUsing reserves a file for the data and remembers its path.
 */
#include "app/controls/VDDataWell.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/pasteboard/DragSession.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/dps/DrawContext.h"
#include <QFileInfo>
#include <QtDebug>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

QUILLO_DEFINE_CLASS(VDDataWell, View)

namespace {
// The search for a free numbered name gives up after this many tries.
constexpr int MaxNumberedNames = 100000;
}

void VDDataWell::switchToDataType(int index)
{
    if (index < 0 || index >= numberOfTypes()) {
        qInfo("%d Data Well type requested; %d is max", index, numberOfTypes());
        return;
    }
    dataMode_ = index;
    setNeedsDisplay(true);
}

void VDDataWell::advanceState()
{
    if (numberOfTypes() == 0)
        return;
    // Adding one before the remainder covers both ends: with three types, 2 wraps to 0, and the
    // cleared state -1 also goes to 0.
    dataMode_ = (dataMode_ + 1) % numberOfTypes();
    setNeedsDisplay(true);
}

void VDDataWell::clear()
{
    dataMode_ = -1;
    setNeedsDisplay(true);
}

QImage VDDataWell::currentImage() const
{
    return dataMode_ >= 0 && dataMode_ < numberOfTypes() ? imageList_.at(dataMode_) : QImage();
}

QString VDDataWell::nextUniqueNameUsing(const QString& path)
{
    const QFileInfo info(path);
    // The suffix is what follows the last dot: "/tmp/a.b.txt" gives the stem "/tmp/a.b" and the
    // extension "txt", so the first candidate is "/tmp/a.b_1.txt".
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString extension = info.suffix();
    for (int n = 1; n <= MaxNumberedNames; ++n) {
        const QString candidate = QStringLiteral("%1_%2.%3").arg(stem).arg(n).arg(extension);
        // O_EXCL makes the test for a free name and the creation one step, so two programs cannot
        // both get the same name. Mode 0600 keeps the file to its user.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            tempName_ = candidate;
            return candidate;
        }
        // A taken name leads to the next number. Any other error, such as a missing folder, would
        // meet every number alike, so the search ends.
        if (errno != EEXIST)
            break;
    }
    // Cleared so that tempFileName does not go on naming the file of an earlier drag.
    tempName_.clear();
    return {};
}

bool VDDataWell::loadTheFile(const QString& path)
{
    qInfo("Loading %s...", qPrintable(path));
    // The master is held as a plain Object; the cast gives null when it is absent or does not load
    // files, and the answer is then false.
    auto* master = dynamic_cast<DataWellMaster*>(master_);
    return master && master->loadTheFile(path);
}

void VDDataWell::drawRect(NSRect)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    const NSRect box = bounds();
    context->gsave();
    context->setgray(0.5);
    context->rectfill(box.origin.x, box.origin.y, box.size.width, box.size.height);
    // The lighter square is inset by one unit on each side, which leaves the darker one as a
    // border.
    context->setgray(0.85);
    context->rectfill(box.origin.x + 1, box.origin.y + 1, box.size.width - 2, box.size.height - 2);
    const QImage icon = currentImage();
    if (!icon.isNull()) {
        // Centred on whole units, then moved one right and one down: a 32 wide icon in a 48 wide
        // box starts at 9, and at 7 in height.
        const double x = std::floor((box.size.width - icon.width()) / 2) + 1;
        const double y = std::floor((box.size.height - icon.height()) / 2) - 1;
        context->composite(icon, QRectF(0, 0, icon.width(), icon.height()), box.origin.x + x, box.origin.y + y,
                           DrawContext::CompositeOperation::SourceOver);
    }
    context->grestore();
}

void VDDataWell::mouseDown(Event* event)
{
    if (dataMode_ == -1)
        return;
    isDragging_ = true;
    Pasteboard* pasteboard = Pasteboard::drag();
    // The data must be on the pasteboard before the session starts; on false no drag begins, but
    // the press is still ended below.
    if (copyDataTo(pasteboard)) {
        const QImage image = dragImage();
        const NSRect box = bounds();
        DragSession::Request request;
        request.image = image;
        // A null view means window coordinates, the same system as the pointer's location.
        request.imageOrigin = convertPointToView(
            NSMakePoint((box.size.width - image.width()) / 2, (box.size.height - image.height()) / 2), nullptr);
        request.pointer = event->locationInWindow();
        request.source = this;
        request.pasteboard = pasteboard;
        request.operationMask = draggingSourceOperationMaskForLocal(false);
        request.slideBack = true;
        DragSession::dragImage(request);
    }
    isDragging_ = false;
    pressEnded();
}

unsigned VDDataWell::draggingSourceOperationMaskForLocal(bool) const
{
    return NSDragOperationCopy;
}
