/*
 * Checks that a pasteboard hands out data on demand, names its types for other programs and
 * exchanges content with the system clipboard and with drops. A test declares types with or
 * without an owner, sets some data itself, and reads the rest, at which point the owner is asked.
 * The change count ties the tests together: it moves when content is declared or taken over, and
 * stays put when content is merely read.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/pasteboard/PasteboardOwner.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace {

const QString graphicList = QStringLiteral("VorlanDesign Graphic ListType");

// Records every request it gets, so a test can tell when and how often the pasteboard turned to
// it. It answers PostScript alone; a request for another type is noted but leaves the pasteboard
// without data.
class LazyOwner : public PasteboardOwner {
public:
    QStringList asked;
    int changedOwner = 0;
    void provideData(Pasteboard* pasteboard, const QString& type) override
    {
        asked << type;
        if (type == NSPostScriptPboardType) pasteboard->setData("%!PS-Adobe-3.0 EPSF-3.0\n", type);
    }
    void pasteboardChangedOwner(Pasteboard*) override { ++changedOwner; }
};

class PasteboardTest : public ScriptedAppTest {};

TEST_F(PasteboardTest, LazyDataIsMadeOnlyWhenAskedAndOnce)
{
    Pasteboard* board = Pasteboard::named("Lazy test");
    LazyOwner owner;
    // Counts are compared with this starting value, so the test does not depend on what the
    // board's count was before.
    int before = board->changeCount();
    EXPECT_EQ(board->declareTypes({graphicList, NSPostScriptPboardType, NSTIFFPboardType}, &owner), before + 1);
    EXPECT_TRUE(board->setData("list", graphicList));
    EXPECT_FALSE(board->setData("rtf", NSRTFPboardType));  // not declared
    EXPECT_TRUE(owner.asked.isEmpty());

    EXPECT_EQ(board->dataForType(graphicList), "list");
    EXPECT_TRUE(owner.asked.isEmpty());
    EXPECT_EQ(board->dataForType(NSPostScriptPboardType), "%!PS-Adobe-3.0 EPSF-3.0\n");
    EXPECT_EQ(board->dataForType(NSPostScriptPboardType), "%!PS-Adobe-3.0 EPSF-3.0\n");
    EXPECT_TRUE(board->dataForType(NSTIFFPboardType).isEmpty());  // the owner could not make it
    board->dataForType(NSTIFFPboardType);
    // PostScript and TIFF were each read twice, yet four reads give two requests: the answer is
    // kept, and so is the failure to answer.
    EXPECT_EQ(owner.asked, (QStringList{NSPostScriptPboardType, NSTIFFPboardType}));

    // The order of the request decides, not the order of declaration. RTF was never declared, so
    // TIFF wins over the graphic list, though it was declared last and its owner produced nothing.
    EXPECT_EQ(board->availableTypeFromArray({NSRTFPboardType, NSTIFFPboardType, graphicList}), NSTIFFPboardType);
    EXPECT_EQ(board->availableTypeFromArray({NSRTFPboardType}), QString());

    // A new declaration replaces the whole content: the old owner is told once, and data set under
    // the earlier types is gone.
    EXPECT_EQ(board->declareTypes({NSStringPboardType}, nullptr), before + 2);
    EXPECT_EQ(owner.changedOwner, 1);
    EXPECT_TRUE(board->dataForType(graphicList).isEmpty());
}

TEST_F(PasteboardTest, AnOwnerThatGoesAwayIsNeverAsked)
{
    Pasteboard* board = Pasteboard::named("Owner test");
    auto owner = std::make_unique<LazyOwner>();
    board->declareTypes({NSPostScriptPboardType}, owner.get());
    // The owner is destroyed while its promise still stands. The type stays declared, but reading
    // it must give empty data instead of calling the dead object.
    owner.reset();
    EXPECT_TRUE(board->dataForType(NSPostScriptPboardType).isEmpty());
    EXPECT_EQ(board->types(), QStringList{NSPostScriptPboardType});
}

TEST_F(PasteboardTest, TypesHaveMimeNamesOutsideTheProgram)
{
    const std::pair<QString, QString> names[] = {
        {NSStringPboardType, "text/plain"},
        {NSRTFPboardType, "text/rtf"},
        {NSTIFFPboardType, "image/tiff"},
        {NSPostScriptPboardType, "application/postscript"},
        {graphicList, "application/x-quillo-vorlandesign-graphic-listtype"},
        {"WebStep Universal Resource Identifier 1.0", "application/x-quillo-webstep-universal-resource-identifier-1.0"},
    };
    for (const auto& [type, mime] : names) {
        EXPECT_EQ(Pasteboard::mimeTypeForType(type), mime);
        EXPECT_EQ(Pasteboard::typeForMimeType(mime), type);
    }
    // Parameters after the semicolon do not count in the lookup, and a MIME type with no
    // pasteboard name of its own serves as the type name unchanged.
    EXPECT_EQ(Pasteboard::typeForMimeType("text/plain;charset=utf-8"), NSStringPboardType);
    EXPECT_EQ(Pasteboard::typeForMimeType("image/png"), "image/png");
}

TEST_F(PasteboardTest, TheGeneralPasteboardIsTheSystemClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    Pasteboard* general = Pasteboard::general();
    LazyOwner owner;
    int count = general->declareTypes({graphicList, NSPostScriptPboardType}, &owner);
    general->setData("list", graphicList);

    const QMimeData* offered = clipboard->mimeData();
    ASSERT_TRUE(offered);
    // Listing the formats must not ask the owner for anything; only reading the PostScript data
    // below does.
    EXPECT_EQ(offered->formats(), (QStringList{"application/x-quillo-vorlandesign-graphic-listtype", "application/postscript"}));
    EXPECT_TRUE(owner.asked.isEmpty());
    EXPECT_EQ(offered->data("application/postscript"), "%!PS-Adobe-3.0 EPSF-3.0\n");
    EXPECT_EQ(owner.asked, QStringList{NSPostScriptPboardType});
    EXPECT_EQ(general->changeCount(), count);

    // Text set directly on the clipboard stands for another program taking it over. The declared
    // types give way to it, and the count only has to grow, by whatever amount.
    clipboard->setText("from another program");
    EXPECT_GT(general->changeCount(), count);
    EXPECT_EQ(general->availableTypeFromArray({graphicList, NSStringPboardType}), NSStringPboardType);
    EXPECT_EQ(general->stringForType(NSStringPboardType), "from another program");
}

TEST_F(PasteboardTest, DropsAreReadFromTheirMimeData)
{
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile("/tmp/a.tiff"), QUrl::fromLocalFile("/tmp/b.eps")});
    dropped.setData("application/x-quillo-vorlandesign-graphic-listtype", "list");
    Pasteboard* drag = Pasteboard::drag();
    int before = drag->changeCount();
    drag->readFromMimeData(&dropped);
    EXPECT_EQ(drag->changeCount(), before + 1);
    EXPECT_EQ(drag->propertyListForType(NSFilenamesPboardType), (QStringList{"/tmp/a.tiff", "/tmp/b.eps"}));
    EXPECT_EQ(drag->dataForType(graphicList), "list");
}

}  // namespace
