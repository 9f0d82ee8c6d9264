#include "AppTestSupport.h"
#include "app/controls/VDDragButton.h"
#include "app/documents/VDLinkAccessory.h"
#include "graphics/pictures/Image.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QUrl>
#include <QWidget>

namespace {

using Accessories = AppTest;

// What the drag button handed on, one entry per call: "type: string" or "type: <n bytes>".
struct DropRecorder {
    QStringList heard;
    VDDragButton::DragAction action()
    {
        return [this](const VDDragButton::Dropped& d) {
            heard << d.type + ": " + (d.data.isNull() ? d.string : QStringLiteral("<%1 bytes>").arg(d.data.size()));
        };
    }
};

Qt::DropAction dropOn(QWidget* widget, QMimeData& data)
{
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Registered for file names and strings: three files are three calls, a string alone is one, with the
// string; a drag of neither is refused.
TEST_F(Accessories, ADragButtonHandsOnEachDroppedFileOrTheDraggedString)
{
    Ref<VDDragButton> button = makeRef<VDDragButton>(NSMakeRect(0, 0, 60, 24), QStringLiteral("Page"));
    DropRecorder recorder;
    button->setDragAction(recorder.action());
    button->setAcceptableTypes({NSFilenamesPboardType, NSStringPboardType});
    EXPECT_EQ(button->hasMyType({NSTIFFPboardType, NSStringPboardType}), NSStringPboardType);
    EXPECT_TRUE(button->hasMyType({NSTIFFPboardType}).isEmpty());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl::fromLocalFile("/tmp/b.png"), QUrl::fromLocalFile("/tmp/c.png")});
    EXPECT_EQ(dropOn(button->widget(), files), Qt::CopyAction) << "a drop is a copy, never a move";
    EXPECT_EQ(recorder.heard, (QStringList{"NSFilenamesPboardType: /tmp/a.png", "NSFilenamesPboardType: /tmp/b.png",
                                           "NSFilenamesPboardType: /tmp/c.png"}));

    recorder.heard.clear();
    QMimeData words;
    words.setText(QStringLiteral("hello"));
    EXPECT_EQ(dropOn(button->widget(), words), Qt::CopyAction);
    EXPECT_EQ(recorder.heard, QStringList{"NSStringPboardType: hello"});

    recorder.heard.clear();
    QMimeData picture;
    picture.setData(QStringLiteral("image/tiff"), QByteArray("II*\0", 4));
    EXPECT_EQ(dropOn(button->widget(), picture), Qt::IgnoreAction);
    EXPECT_TRUE(recorder.heard.isEmpty());

    // A type other than the string type comes as its data.
    Ref<VDDragButton> tiffs = makeRef<VDDragButton>(NSMakeRect(0, 0, 60, 24), QStringLiteral("TIFF"));
    tiffs->setDragAction(recorder.action());
    tiffs->setAcceptableTypes({NSTIFFPboardType});
    EXPECT_EQ(dropOn(tiffs->widget(), picture), Qt::CopyAction);
    EXPECT_EQ(recorder.heard, QStringList{"NSTIFFPboardType: <4 bytes>"});
}

// The choice follows the graphic: a picture's own, none without a graphic (and disabled), the previous
// one kept for a graphic without a picture; a click gives the choice to the picture.
TEST_F(Accessories, TheLinkAccessoryShowsAndSetsWhetherALinkedPictureIsKeptInTheDocument)
{
    VDLinkAccessory& accessory = VDLinkAccessory::sharedInstance();
    QWidget* view = accessory.accessoryView();
    ASSERT_NE(view, nullptr);
    QRadioButton* keepCopy = view->findChild<QRadioButton*>(QStringLiteral("keepCopy"));
    QRadioButton* linkOnly = view->findChild<QRadioButton*>(QStringLiteral("linkOnly"));
    ASSERT_TRUE(keepCopy && linkOnly);

    Ref<Image> image = Graphic::make<Image>();
    ASSERT_FALSE(image->dontCopyLinkLocally());
    accessory.updateForGraphic(image.get());
    EXPECT_EQ(accessory.cacheOrTrashMatrix().selectedTag(), 0) << "the picture is kept in the document";
    EXPECT_TRUE(linkOnly->isEnabled());
    // A picture without a link to its file must keep its copy: the choice goes to the picture, which
    // refuses it.
    linkOnly->click();
    EXPECT_FALSE(image->dontCopyLinkLocally());

    Ref<Graphic> box = Graphic::make<Rectangle>();
    accessory.updateForGraphic(box.get());
    EXPECT_EQ(accessory.cacheOrTrashMatrix().selectedTag(), 1) << "a graphic without a picture keeps the choice shown";
    EXPECT_TRUE(keepCopy->isEnabled());

    accessory.updateForGraphic(nullptr);
    EXPECT_EQ(accessory.cacheOrTrashMatrix().selectedTag(), -1);
    EXPECT_FALSE(keepCopy->isEnabled());

    accessory.updateForGraphic(image.get());
    EXPECT_EQ(accessory.cacheOrTrashMatrix().selectedTag(), 0);
    accessory.updateForGraphic(nullptr);
}

}
