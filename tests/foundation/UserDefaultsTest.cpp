/*
 * Checks the settings store: typed reading, registered defaults, the JSON file behind it, and what
 * happens when that file is damaged or shared. Most tests open a UserDefaults on a path in the
 * fixture's own folder, change it, then open a second one on the same path to see what really
 * reached the disk. A global environment first moves the standard store away from the user's
 * settings. The last two tests work as a pair, one starting this same program again to run the
 * other.
 */
#include "platform/foundation/UserDefaults.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test of this program keeps its settings in a temporary folder, never in the user's own.
class PrivateConfigHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A folder already named in the variable is respected. The reset comes after the variable
        // is set, so that the standard store is not left tied to an earlier place.
        if (qEnvironmentVariableIsEmpty("QUILLO_CONFIG_HOME"))
            qputenv("QUILLO_CONFIG_HOME", QFile::encodeName(folder_.path()));
        UserDefaults::resetStandardUserDefaults();
    }

private:
    QTemporaryDir folder_;
};
// Runs during static initialization, so the environment is registered before the tests start. The
// test framework takes ownership and deletes it, which is also when the temporary folder goes.
const auto* const privateConfigHome = ::testing::AddGlobalTestEnvironment(new PrivateConfigHome);

// A new fixture object, and with it a new empty folder, is made for each test. The Quillo folder
// inside does not exist at first, so a store's first write has to create it.
class UserDefaultsTest : public ::testing::Test {
protected:
    QString storePath() const { return folder_.filePath("Quillo/defaults.json"); }
    QByteArray storeBytes() const
    {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeStore(const QByteArray& bytes)
    {
        // QFile does not create missing folders, and no store may have been written yet.
        QDir().mkpath(QFileInfo(storePath()).path());
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder_;
};

TEST_F(UserDefaultsTest, TypedReadersConvertLikeThePlatform)
{
    struct Case {
        const char* what;
        QVariant value;
        qint64 integer;
        float real;
        bool boolean;
        QString string;
    };
    // Integers are read from the leading digits and floats from the longest leading number:
    // "1.5e2" is 1 as an integer but 150 as a float. Too large an integer stops at the qint64
    // maximum. Text is true for a yes in any case or a number other than zero, so "0.5" is true
    // although its integer is 0. Data and arrays are not converted at all.
    const Case cases[] = {
        {"integer text", "10", 10, 10.0f, true, "10"},
        {"trailing point", "6.", 6, 6.0f, true, "6."},
        {"fraction", "-3.75", -3, -3.75f, true, "-3.75"},
        {"leading spaces and junk", "  12abc", 12, 12.0f, true, "  12abc"},
        {"exponent", "1.5e2", 1, 150.0f, true, "1.5e2"},
        {"fraction below one", "0.5", 0, 0.5f, true, "0.5"},
        {"zero", "0", 0, 0.0f, false, "0"},
        {"yes", "yes", 0, 0.0f, true, "yes"},
        {"YES", "YES", 0, 0.0f, true, "YES"},
        {"mixed case", "yEs", 0, 0.0f, true, "yEs"},
        {"no", "no", 0, 0.0f, false, "no"},
        {"true is not a yes", "true", 0, 0.0f, false, "true"},
        {"empty", "", 0, 0.0f, false, ""},
        {"huge integer text", "99999999999999999999", std::numeric_limits<qint64>::max(), 1e20f, true, "99999999999999999999"},
        {"boolean", true, 1, 1.0f, true, "1"},
        {"integer", 42, 42, 42.0f, true, "42"},
        {"real", 2.75, 2, 2.75f, true, "2.75"},
        {"data", QByteArray("7"), 0, 0.0f, false, QString()},
        {"array", QVariantList{1, 2}, 0, 0.0f, false, QString()},
    };
    UserDefaults defaults(storePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        defaults.setObject(c.value, "key");
        EXPECT_EQ(defaults.integerForKey("key"), c.integer);
        EXPECT_FLOAT_EQ(defaults.floatForKey("key"), c.real);
        EXPECT_EQ(defaults.boolForKey("key"), c.boolean);
        EXPECT_EQ(defaults.stringForKey("key"), c.string);
        // QString compares null and empty as equal, so the line above cannot tell the empty text,
        // which stays a string, from data or an array, which give no string.
        EXPECT_EQ(defaults.stringForKey("key").isNull(), c.string.isNull());
    }
}

TEST_F(UserDefaultsTest, MissingKeysReadAsNothing)
{
    UserDefaults defaults(storePath());
    EXPECT_FALSE(defaults.objectForKey("none").isValid());
    EXPECT_EQ(defaults.integerForKey("none"), 0);
    EXPECT_EQ(defaults.floatForKey("none"), 0.0f);
    EXPECT_FALSE(defaults.boolForKey("none"));
    EXPECT_TRUE(defaults.stringForKey("none").isNull());
    EXPECT_TRUE(defaults.dataForKey("none").isNull());
    EXPECT_TRUE(defaults.arrayForKey("none").isEmpty());
}

TEST_F(UserDefaultsTest, UserValuesHideRegisteredOnesWhichAreNeverSaved)
{
    UserDefaults defaults(storePath());
    UserDefaults::Dictionary registered;
    registered.setObject("yes", "Flag");
    registered.setObject("10", "Count");
    // Setting a key again replaces its value but keeps its place, so Flag stays ahead of Count and
    // now reads as no.
    registered.setObject("no", "Flag");
    EXPECT_EQ(registered.keys(), QStringList({"Flag", "Count"}));
    defaults.registerDefaults(registered);
    EXPECT_FALSE(defaults.boolForKey("Flag"));

    defaults.setBool(true, "Flag");
    EXPECT_TRUE(defaults.boolForKey("Flag"));
    defaults.setInteger(3, "Count");
    EXPECT_EQ(defaults.integerForKey("Count"), 3);
    defaults.removeObjectForKey("Count");
    // With the user's 3 removed, the registered "10" shows through again, while
    // persistentObjectForKey looks past registered values and finds nothing.
    EXPECT_EQ(defaults.integerForKey("Count"), 10);
    EXPECT_FALSE(defaults.persistentObjectForKey("Count").isValid());

    // This object has no registered defaults, so it shows only what was saved: Flag is there,
    // Count is not.
    UserDefaults reread(storePath());
    EXPECT_TRUE(reread.boolForKey("Flag"));
    EXPECT_FALSE(reread.objectForKey("Count").isValid());
}

TEST_F(UserDefaultsTest, EveryWriteIsOnDiskAtOnceWithItsType)
{
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The 8 bytes are the seven written out and the literal's closing zero.
    const QByteArray binary("\x00\xff\x80 end", 8);
    const QVariantList array{150, 2.5, "two", true, QVariantList{QByteArray("x")}};
    const QVariantMap frames{{"Inspector", "10 20 300 400"}, {"Count", 4}};
    {
        UserDefaults defaults(storePath());
        defaults.setObject("text é", "String");
        defaults.setInteger(9000000000123456789LL, "Integer");
        defaults.setFloat(0.1f, "Float");
        defaults.setDouble(1e-300, "Double");
        defaults.setBool(false, "Bool");
        defaults.setObject(binary, "Data");
        defaults.setObject(array, "Array");
        defaults.setObject(frames, "Frames");
        // Read while defaults is still alive, so a store that saved only in its destructor would
        // fail here.
        EXPECT_TRUE(storeBytes().contains("Frames"));
    }
    UserDefaults reread(storePath());
    EXPECT_EQ(reread.objectForKey("String"), QVariant("text é"));
    EXPECT_EQ(reread.integerForKey("Integer"), 9000000000123456789LL);
    EXPECT_EQ(reread.floatForKey("Float"), 0.1f);
    EXPECT_EQ(reread.doubleForKey("Double"), 1e-300);
    // The type is checked as well as the value, since a false saved as the number 0 would read the
    // same through boolForKey.
    EXPECT_EQ(reread.objectForKey("Bool").typeId(), QMetaType::Bool);
    EXPECT_EQ(reread.dataForKey("Data"), binary);
    EXPECT_EQ(reread.arrayForKey("Array"), array);
    EXPECT_EQ(reread.objectForKey("Frames").toMap(), frames);
    EXPECT_EQ(QFileInfo(storePath()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
}

TEST_F(UserDefaultsTest, RefusesValuesThatAreNotPropertyLists)
{
    UserDefaults defaults(storePath());
    defaults.setObject(QPoint(1, 2), "Point");
    // One unsuitable element refuses the whole array; the 1 is not kept on its own.
    defaults.setObject(QVariantList{1, QPoint(1, 2)}, "Mixed");
    EXPECT_FALSE(defaults.objectForKey("Point").isValid());
    EXPECT_FALSE(defaults.objectForKey("Mixed").isValid());
    // A refused value causes no write, so the store is not even created.
    EXPECT_FALSE(QFile::exists(storePath()));
}

TEST_F(UserDefaultsTest, DamagedStoreReadsEmptyAndIsKeptAtTheNextWrite)
{
    const QByteArray good = R"({"format": "Quillo defaults", "version": 1, "values": {"A": {"string": "kept"}}})";
    struct Case {
        const char* what;
        QByteArray bytes;
        bool keepsA;
    };
    // The first three texts are unusable as a whole, the third because it lacks the format mark.
    // In the last only B is bad, so A survives, yet the file still counts as damaged and must be
    // copied aside.
    const Case cases[] = {
        {"not JSON", "\x01garbage{", false},
        {"truncated", good.left(good.size() / 2), false},
        {"another format", R"({"values": {}})", false},
        {"a bad value among good ones",
         R"({"format": "Quillo defaults", "version": 1, "values": {"A": {"string": "kept"}, "B": {"integer": "x"}}})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeStore(c.bytes);
        UserDefaults defaults(storePath());
        EXPECT_EQ(defaults.stringForKey("A"), c.keepsA ? QString("kept") : QString());
        EXPECT_FALSE(defaults.objectForKey("B").isValid());
        // Opening and reading leave the damaged bytes alone; the copy is made only when the next
        // write is about to replace them.
        EXPECT_EQ(storeBytes(), c.bytes);

        defaults.setBool(true, "C");
        // The rounds share one folder, so from the second on a .damaged file from the round before
        // is already there. Finding the new bytes means the older copy was replaced.
        QFile kept(storePath() + ".damaged");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
        UserDefaults reread(storePath());
        EXPECT_TRUE(reread.boolForKey("C"));
        EXPECT_EQ(reread.objectForKey("A").isValid(), c.keepsA);
    }
}

TEST_F(UserDefaultsTest, ADamagedStoreStaysUntilACopyOfItIsKept)
{
    const QByteArray damaged = "\x01garbage{";
    writeStore(damaged);
    // A folder with something in it cannot be replaced by a file, so keeping the copy fails.
    ASSERT_TRUE(QDir().mkpath(storePath() + ".damaged/in the way"));  // where the copy would go
    UserDefaults defaults(storePath());
    defaults.setBool(true, "C");
    // Without a copy the write is given up and the file stays untouched, but the change still
    // holds in memory.
    EXPECT_EQ(storeBytes(), damaged);
    EXPECT_TRUE(defaults.boolForKey("C"));

    ASSERT_TRUE(QDir(storePath() + ".damaged").removeRecursively());
    defaults.setBool(true, "D");
    QFile kept(storePath() + ".damaged");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    UserDefaults reread(storePath());
    EXPECT_TRUE(reread.boolForKey("C")) << "a change that could not be written goes with the next";
    EXPECT_TRUE(reread.boolForKey("D"));
}

TEST_F(UserDefaultsTest, TwoRunningCopiesKeepEachOthersChanges)
{
    // Two objects on one file stand in for two processes. A write has to merge its own change into
    // what is on disk now: if second saved all it knew from its start, One would be lost, and if
    // it saved all it had ever read, Gone could return.
    UserDefaults first(storePath());
    UserDefaults second(storePath());
    first.setObject(QStringLiteral("A"), "One");
    first.setObject(QStringLiteral("old"), "Gone");
    second.setObject(QStringLiteral("B"), "Two");  // second read the store before first wrote
    first.removeObjectForKey("Gone");
    second.setInteger(3, "Three");                // must not bring back what first removed

    UserDefaults reread(storePath());
    EXPECT_EQ(reread.stringForKey("One"), "A");
    EXPECT_EQ(reread.stringForKey("Two"), "B");
    EXPECT_EQ(reread.integerForKey("Three"), 3);
    EXPECT_FALSE(reread.objectForKey("Gone").isValid());
    EXPECT_EQ(second.stringForKey("One"), "A") << "a write brings in what the other copy wrote";
    EXPECT_FALSE(QFile::exists(storePath() + ".lock"));
}

TEST_F(UserDefaultsTest, StandardStoreLivesUnderTheConfigHome)
{
    QByteArray saved = qgetenv("QUILLO_CONFIG_HOME");
    qputenv("QUILLO_CONFIG_HOME", QFile::encodeName(folder_.path()));
    // The reset follows the change of the variable, so that the standard store is opened anew at
    // the new path. The same pair of steps at the end keeps later tests out of this folder, which
    // is deleted with the fixture.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(UserDefaults::defaultStorePath(), storePath());
    UserDefaults::standardUserDefaults().setObject("here", "Where");
    EXPECT_TRUE(storeBytes().contains("Where"));
    qputenv("QUILLO_CONFIG_HOME", saved);
    UserDefaults::resetStandardUserDefaults();
}

// Run as a child process by the test below: reads what the parent wrote and writes an answer.
TEST(UserDefaultsChild, ReadsWhatAnotherProcessWrote)
{
    QString path = qEnvironmentVariable("QUILLO_DEFAULTS_CHILD_STORE");
    // In a normal run of all tests the variable is not set, and there is no parent's store to
    // read.
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of UserDefaultsTest.ANewProcessReadsWhatWasWritten";
    UserDefaults defaults(path);
    EXPECT_EQ(defaults.integerForKey("FromParent"), 1234);
    EXPECT_EQ(defaults.stringForKey("Text"), "parent text");
    defaults.setObject(QVariantList{7, 8}, "FromChild");
    // The parent looks for this line, because a child that skipped the test or matched none could
    // also exit with 0.
    printf("child ran\n");
}

TEST_F(UserDefaultsTest, ANewProcessReadsWhatWasWritten)
{
    UserDefaults defaults(storePath());
    defaults.setInteger(1234, "FromParent");
    defaults.setObject("parent text", "Text");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUILLO_DEFAULTS_CHILD_STORE", storePath());
    child.setProcessEnvironment(environment);
    // On Linux this link leads to the running program, so the child is this same test binary, and
    // the filter limits it to the one test. It inherits the parent's environment, including the
    // private config home, plus the path of the store.
    child.start(QFileInfo("/proc/self/exe").canonicalFilePath(),
                {"--gtest_filter=UserDefaultsChild.ReadsWhatAnotherProcessWrote"});
    ASSERT_TRUE(child.waitForFinished(-1));
    QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("child ran")) << output.constData();

    // The parent's own object was opened before the child wrote, so a new one is used to read the
    // answer from disk.
    UserDefaults reread(storePath());
    EXPECT_EQ(reread.arrayForKey("FromChild"), (QVariantList{7, 8}));
}

} // namespace
