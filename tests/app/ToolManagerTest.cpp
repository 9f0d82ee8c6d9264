/*
 * Tests how a ToolManager fills itself from a Tools folder. Constructing the manager does the
 * whole scan, so a test first arranges a temporary folder of sample bundles, then makes a manager
 * on it and reads classList() and refusals(). Loaded classes also enter the process-wide registry
 * behind Class::named(), and they stay there after their manager is gone. Tests run in one process
 * therefore share those registrations.
 */
#include "app/tools/ToolManager.h"
#include "graphics/Graphic.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Class.h"
#include "tests/app/ToolBundleTestSupport.h"
#include <QFile>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// chmod sets exactly the bits given, whatever the umask, so a case decides precisely which write
// bits a file has. A failed ASSERT here returns from this helper only; the caller carries on with
// the failure recorded.
void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << qPrintable(path);
}

} // namespace

TEST(ToolManagerTest, LoadsEveryBundleOfTheFolderInNameOrderInBothForms)
{
    ToolsFolder tools;
    tools.install(QStringLiteral("SampleStar2"));
    tools.installAsFile(QStringLiteral("SampleStar3"), QStringLiteral("Flat"));
    tools.install(QStringLiteral("SampleStar"));
    QFile notes(tools.path() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    // Only the extension "bundle" counts: a bundle put aside under another extension is not loaded.
    tools.install(QStringLiteral("SampleStar4"), QStringLiteral("Old.bundle"));
    // install() appends ".bundle" to the name it is given, so the folder starts as
    // Old.bundle.bundle. After the rename its last extension is "off", while "bundle" still stands
    // inside the name.
    QDir(tools.path()).rename(QStringLiteral("Old.bundle.bundle"), QStringLiteral("Old.bundle.off"));

    ToolManager manager(tools.path());

    // The order follows the names in the folder, not the class names or the order of installation:
    // Flat.bundle holds SampleStar3 and still comes first.
    EXPECT_EQ(toolNames(manager), (QStringList {"SampleStar3", "SampleStar", "SampleStar2"}));
    EXPECT_TRUE(manager.refusals().empty());
    for (const ToolBundle& tool : manager.classList()) {
        EXPECT_FALSE(tool.image().isNull());
        // Compares pointers: the registry must hand out the very class object that the manager
        // lists, not an equal one.
        EXPECT_EQ(Class::named(tool.toolClass()->name()), tool.toolClass());
    }
}

TEST(ToolManagerTest, BundleClassJoinsTheRegistryAndDraws)
{
    ToolsFolder tools;
    tools.install(QStringLiteral("SampleStar"));
    ToolManager manager(tools.path());
    ASSERT_EQ(manager.classList().size(), 1u);

    const Class* star = Class::named(QStringLiteral("SampleStar"));
    ASSERT_NE(star, nullptr);
    EXPECT_TRUE(star->isSubclassOf(&Graphic::staticClass()));
    Ref<Object> made = star->make();
    // The static_cast checks nothing at run time and rests on the class descending from Graphic,
    // which the expectation above tests.
    auto* graphic = static_cast<Graphic*>(made.get());
    graphic->setBounds(NSMakeRect(10, 10, 40, 40));
    RecordingDrawContext context;
    // draw() is given no context, so Focus has to make the recorder the current one first.
    // Recorded lines then show that the drawing code of the bundle ran.
    DrawContext::Focus focus(context);
    EXPECT_TRUE(graphic->draw());
    EXPECT_FALSE(context.lines().isEmpty());
}

// The same library found again, by another manager or under another name, gives the same class rather
// than a second registration of its name.
TEST(ToolManagerTest, SameBundleFoundAgainGivesTheSameClass)
{
    ToolsFolder first, second;
    first.install(QStringLiteral("SampleStar"));
    // The copy has the same bytes under another path and file name, so a match by path would miss
    // it. The "Changed" case further down is the opposite: altered bytes make it a different
    // bundle.
    second.install(QStringLiteral("SampleStar"), QStringLiteral("Copy"));
    ToolManager one(first.path());
    ToolManager other(second.path());

    ASSERT_EQ(one.classList().size(), 1u);
    ASSERT_EQ(other.classList().size(), 1u);
    EXPECT_EQ(one.classList()[0].toolClass(), other.classList()[0].toolClass());
    EXPECT_TRUE(other.refusals().empty());
}

TEST(ToolManagerTest, UnsafeOrBrokenBundlesAreRefusedWithALoggedReason)
{
    // A case spoils one thing in a fresh folder and names a fragment of the expected reason. The
    // fragment must turn up both in the recorded refusal and in the logged warning.
    struct Case {
        const char* what;
        std::function<void(const ToolsFolder&)> arrange;
        const char* reason;
        bool needsRoot = false;  // only root can give a folder to another user
    };
    const Case cases[] = {
        {"world-writable library", [](const ToolsFolder& t) {
             // 0757 gives write permission to others but not to the group, and 0775 in the next
             // two cases does the reverse. Each bit is thus tried alone, although the reason text
             // is the same.
             setMode(t.install("SampleStar") + "/SampleStar.so", 0757);
         }, "group- or world-writable"},
        {"group-writable library file", [](const ToolsFolder& t) {
             setMode(t.installAsFile("SampleStar", "Flat"), 0775);
         }, "group- or world-writable"},
        {"group-writable bundle folder", [](const ToolsFolder& t) {
             setMode(t.install("SampleStar"), 0775);
         }, "group- or world-writable"},
        {"wrong entry version", [](const ToolsFolder& t) { t.install("SampleStarOldAbi"); },
         "built for tool bundle version 0"},
        {"link leading outside the folder", [](const ToolsFolder& t) {
             // The bundle lands beside the Tools folder and only the link lies within it, so the
             // refusal has to come from where the link leads.
             const QString elsewhere = t.install("SampleStar", {}, t.outside());
             ASSERT_TRUE(QFile::link(elsewhere, t.path() + "/Linked.bundle"));
         }, "leads outside the Tools folder"},
        {"folder without its library", [](const ToolsFolder& t) {
             QDir().mkpath(t.path() + "/Empty.bundle");
             // mkpath leaves the mode to the umask. Setting 0755 keeps a group-writable folder
             // from being refused for its mode before the missing library is noticed.
             setMode(t.path() + "/Empty.bundle", 0755);
         }, "does not exist"},
        {"different library whose class name is taken", [](const ToolsFolder& t) {
             ToolsFolder earlier;
             earlier.install("SampleStar");
             // Both the earlier folder and its manager end with this lambda, before the manager
             // under test is made. The name is still taken then, because the registration outlives
             // them.
             ToolManager loaded(earlier.path());
             ASSERT_EQ(loaded.classList().size(), 1u);
             // Bytes appended to a library leave it loadable, but make it another bundle.
             const QString library = t.install("SampleStar", "Changed") + "/Changed.so";
             QFile file(library);
             ASSERT_TRUE(file.open(QIODevice::Append));
             // The destructor of the QFile closes it when the lambda returns, so the added bytes
             // are written out before the library is read.
             file.write("changed");
         }, "another class already has the name of its class"},
        {"file that is no library", [](const ToolsFolder& t) {
             QFile text(t.path() + "/Text.bundle");
             ASSERT_TRUE(text.open(QIODevice::WriteOnly));
             text.write("not a library");
             text.close();
             setMode(text.fileName(), 0644);
         }, "does not load"},
        {"FIFO named like a bundle, which would block the reader that opens it", [](const ToolsFolder& t) {
             ASSERT_EQ(mkfifo(QFile::encodeName(t.path() + "/Pipe.bundle").constData(), 0644), 0);
         }, "not a regular file"},
        {"folder above the Tools folder owned by another user", [](const ToolsFolder& t) {
             t.install("SampleStar");
             // Only the parent of the Tools folder changes hands; the Tools folder and the bundle
             // keep their owner and modes.
             ASSERT_EQ(chown(QFile::encodeName(t.outside()).constData(), 54321, 54321), 0);
         }, "belongs to another user", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Passes over this case alone, where GTEST_SKIP would leave the whole test.
        if (c.needsRoot && geteuid() != 0)
            continue;
        ToolsFolder tools;
        c.arrange(tools);
        // Made after arrange(), so warnings from preparing the case are not counted, and before
        // the manager, whose scan does the logging. Its destructor empties the shared list for the
        // next case.
        WarningLog log;
        ToolManager manager(tools.path());

        EXPECT_TRUE(manager.classList().empty());
        ASSERT_EQ(manager.refusals().size(), 1u);
        EXPECT_TRUE(manager.refusals()[0].reason.contains(QLatin1String(c.reason))) << qPrintable(manager.refusals()[0].reason);
        ASSERT_EQ(WarningLog::lines().size(), 1);
        EXPECT_TRUE(WarningLog::lines()[0].contains(QLatin1String("refused"))) << qPrintable(WarningLog::lines()[0]);
        EXPECT_TRUE(WarningLog::lines()[0].contains(QLatin1String(c.reason))) << qPrintable(WarningLog::lines()[0]);
    }
}

TEST(ToolManagerTest, WritableToolsFolderLoadsNothing)
{
    ToolsFolder tools;
    tools.install(QStringLiteral("SampleStar"));
    // The bundle itself keeps mode 0755. The folder is refused as a whole, which gives one refusal
    // and one warning rather than one for each bundle in it.
    setMode(tools.path(), 0777);
    WarningLog log;
    ToolManager manager(tools.path());

    EXPECT_TRUE(manager.classList().empty());
    ASSERT_EQ(manager.refusals().size(), 1u);
    EXPECT_TRUE(manager.refusals()[0].reason.contains(QLatin1String("group- or world-writable")));
    EXPECT_EQ(WarningLog::lines().size(), 1);
}

TEST(ToolManagerTest, MissingToolsFolderAddsNothing)
{
    ToolsFolder tools;
    // A null path and a path that does not exist both count as having no tools, which is not a
    // refusal.
    for (const QString& folder : {QString(), tools.outside() + QStringLiteral("/NoSuchFolder")}) {
        ToolManager manager(folder);
        EXPECT_TRUE(manager.classList().empty());
        EXPECT_TRUE(manager.refusals().empty());
    }
}

TEST(ToolManagerTest, ApplicationFolderIsNeverTakenFromTheEnvironment)
{
    ToolsFolder tools;
    tools.install(QStringLiteral("SampleStar"));
    // The variable names the parent of a Tools folder that holds a loadable bundle, so following
    // it would lead straight to tools.path().
    qputenv("QUILLO_RESOURCES", QFile::encodeName(tools.outside()));
    const QString folder = ToolManager::applicationToolsDirectory();
    // Unset before the expectation, so the setting does not reach later tests in the same process.
    qunsetenv("QUILLO_RESOURCES");
    EXPECT_NE(folder, QFileInfo(tools.path()).canonicalFilePath());
}
