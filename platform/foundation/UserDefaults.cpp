/*
 * Keeps settings in two layers of normalized values, with saved ones looked up before registered
 * ones, and persists the saved layer as type-tagged JSON. Incoming values pass through
 * propertyListValue(), so storage, lookup and the typed readers deal with a small fixed set of
 * variant types. A change goes into both persistent_ and unsaved_ and then into save(), which
 * locks the store, reads it again, applies the unsaved keys and writes the result. When a save
 * fails, unsaved_ keeps its entries for the next attempt, while readers already see the new value
 * through persistent_.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FolderHelpers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QLocale>
#include <QStandardPaths>
#include <QtDebug>
#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace {

// Written under "format" and compared by readStore(), so changing this text makes existing stores
// read as damaged.
const char* const FormatName = "Quillo defaults";
constexpr int FormatVersion = 1;

// The holder is a function-local static, so it exists from the first call on and both
// standardUserDefaults() and resetStandardUserDefaults() work on the same pointer. Null means that
// no store has been made yet or that it was dropped.
std::unique_ptr<UserDefaults>& standardInstance()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

// --- Property-list values ---------------------------------------------------------------------------

std::optional<QVariant> propertyListValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // An unsigned value above 9223372036854775807 does not fit qlonglong and would turn
        // negative, so it is kept as a double, at the cost of its lowest digits.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(value.toDouble());
        return QVariant(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return QVariant(value.toDouble());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            auto converted = propertyListValue(element);
            // One unsupported element rejects the whole list, at whatever depth it lies, so a
            // container is never stored with parts missing. Maps below follow the same rule.
            if (!converted)
                return std::nullopt;
            list.append(*converted);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            auto converted = propertyListValue(it.value());
            if (!converted)
                return std::nullopt;
            map.insert(it.key(), *converted);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// --- The leading number of a string, as the platform's intValue and floatValue read it --------------

int skipSpaces(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

// Reads optional spaces, one optional sign and then digits up to the first other character: "
// -12px" gives -12, "3.9" gives 3, and text without leading digits gives 0. Numbers out of range
// stop at the nearest qint64 limit.
qint64 leadingInteger(const QString& s)
{
    int i = skipSpaces(s);
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    qint64 value = 0;
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        int digit = s[i].unicode() - u'0';
        // Tested before multiplying, because signed overflow is undefined. With value
        // 922337203685477580, a digit 7 still passes and gives exactly the maximum, while a digit
        // 8 returns a limit. For a negative number that limit is -9223372036854775808, which is
        // also the exact result for those digits.
        if (value > (limit - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : limit;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double leadingReal(const QString& s)
{
    int i = skipSpaces(s);
    const int start = i;
    auto digits = [&] {
        int from = i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
            ++i;
        return i - from;
    };
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    int mantissa = digits();
    if (i < s.size() && s[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // Counts digits on both sides of the point, so ".5" and "5." are numbers, but "." or a lone
    // sign is not.
    if (mantissa == 0)
        return 0;
    // The end moves past an exponent only when digits follow it. For "3em" the scan steps over the
    // e, finds no digit, and end stays after the 3, giving 3.
    int end = i;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        if (digits() > 0)
            end = i;
    }
    QString number = s.mid(start, end - start);
    // "5." is handed on as "5", so the conversion does not depend on how a bare trailing point is
    // treated.
    if (number.endsWith(u'.'))
        number.chop(1);
    return QLocale::c().toDouble(number);
}

// Truncates toward zero, so -2.7 gives -2. Converting a NaN or an out-of-range double to an
// integer is undefined in C++, hence the tests before the cast.
qint64 integerOfReal(double d)
{
    if (std::isnan(d))
        return 0;
    // The literal is 2^63 as a double. The largest qint64, 2^63 - 1, has no exact double, so the
    // comparison must include equality.
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// --- The store file: JSON with every value tagged by its type ---------------------------------------

QJsonValue encodeValue(const QVariant& value)
{
    QJsonObject tagged;
    switch (value.typeId()) {
    case QMetaType::QString: tagged.insert("string", value.toString()); break;
    case QMetaType::Bool: tagged.insert("bool", value.toBool()); break;
    // Written as text so that all 64 bits survive, even in JSON tools that hold numbers as doubles
    // and round beyond 2^53.
    case QMetaType::LongLong: tagged.insert("integer", QString::number(value.toLongLong())); break;
    case QMetaType::Double:
        // The shortest text that reads back as the same double: 0.1 is written as "0.1". Text can
        // also carry infinities and NaN, for which JSON has no number.
        tagged.insert("real", QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        break;
    case QMetaType::QByteArray: tagged.insert("data", QString::fromLatin1(value.toByteArray().toBase64())); break;
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(encodeValue(element));
        tagged.insert("array", array);
        break;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), encodeValue(it.value()));
        tagged.insert("dictionary", object);
        break;
    }
    default: break;
    }
    return tagged;
}

// The inverse of encodeValue(). Tag and JSON type must both match, and an unknown tag, unparsable
// number or bad base64 gives nullopt. A bad element fails its whole container, so the caller loses
// that one top-level key and does not get a silently shortened list.
std::optional<QVariant> decodeValue(const QJsonValue& json)
{
    if (!json.isObject() || json.toObject().size() != 1)
        return std::nullopt;
    const QJsonObject tagged = json.toObject();
    const QString type = tagged.constBegin().key();
    const QJsonValue v = tagged.constBegin().value();
    if (type == "string" && v.isString())
        return QVariant(v.toString());
    if (type == "bool" && v.isBool())
        return QVariant(v.toBool());
    bool ok = false;
    if (type == "integer" && v.isString()) {
        qlonglong i = v.toString().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(i)) : std::nullopt;
    }
    if (type == "real" && v.isString()) {
        double d = QLocale::c().toDouble(v.toString(), &ok);
        return ok ? std::optional<QVariant>(QVariant(d)) : std::nullopt;
    }
    if (type == "data" && v.isString()) {
        auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional<QVariant>(QVariant(*decoded)) : std::nullopt;
    }
    if (type == "array" && v.isArray()) {
        QVariantList list;
        for (const QJsonValue& element : v.toArray()) {
            auto decoded = decodeValue(element);
            if (!decoded)
                return std::nullopt;
            list.append(*decoded);
        }
        return QVariant(list);
    }
    if (type == "dictionary" && v.isObject()) {
        QVariantMap map;
        const QJsonObject object = v.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            auto decoded = decodeValue(it.value());
            if (!decoded)
                return std::nullopt;
            map.insert(it.key(), *decoded);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

} // namespace

// --- Dictionary -------------------------------------------------------------------------------------

void UserDefaults::Dictionary::setObject(const QVariant& value, const QString& key)
{
    // Setting a key again replaces its value but keeps its first position, and keys_ stays free of
    // duplicates.
    if (!values_.contains(key))
        keys_.append(key);
    values_.insert(key, value);
}

// --- UserDefaults -----------------------------------------------------------------------------------

UserDefaults::UserDefaults(QString storePath) : storePath_(std::move(storePath))
{
    load();
}

// The instance is made without a lock around the check. The reference stays valid until
// resetStandardUserDefaults() is called, so it should not be held across that call.
UserDefaults& UserDefaults::standardUserDefaults()
{
    auto& instance = standardInstance();
    if (!instance)
        instance = std::make_unique<UserDefaults>(defaultStorePath());
    return *instance;
}

void UserDefaults::resetStandardUserDefaults()
{
    standardInstance().reset();
}

QString UserDefaults::defaultStorePath()
{
    QString home = qEnvironmentVariable("QUILLO_CONFIG_HOME");
    if (home.isEmpty())
        home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.config");
    return home + QStringLiteral("/Quillo/defaults.json");
}

// A value that cannot be normalized is logged and skipped, which leaves any earlier registration
// of its key in force. Nothing here touches the store file.
void UserDefaults::registerDefaults(const Dictionary& defaults)
{
    for (const QString& key : defaults.keys()) {
        auto value = propertyListValue(defaults.objectForKey(key));
        if (value)
            registered_.insert(key, *value);
        else
            qWarning("UserDefaults: registered value of %s is not a property-list value", qPrintable(key));
    }
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    auto it = persistent_.constFind(key);
    if (it != persistent_.cend())
        return *it;
    return registered_.value(key);
}

// Lists, maps, data and absent keys fall to the default and give a null string. A real uses the
// shortest exact text, so 0.5 reads as "0.5".
QString UserDefaults::stringForKey(const QString& key) const
{
    QVariant value = objectForKey(key);
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: return {};
    }
}

// The cases match the scalar types that propertyListValue() yields; data, containers and an
// invalid variant give 0.
qint64 UserDefaults::integerValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return leadingInteger(value.toString());
    case QMetaType::Bool: return value.toBool() ? 1 : 0;
    case QMetaType::LongLong: return value.toLongLong();
    case QMetaType::Double: return integerOfReal(value.toDouble());
    default: return 0;
    }
}

double UserDefaults::doubleValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return leadingReal(value.toString());
    case QMetaType::Bool: return value.toBool() ? 1 : 0;
    case QMetaType::LongLong: return double(value.toLongLong());
    case QMetaType::Double: return value.toDouble();
    default: return 0;
    }
}

// A string is true when it is exactly "yes" in any case or starts with a nonzero number: "YES",
// "1" and "0.5" are true, while "0", "no" and "true" are false, the last because it has no leading
// number.
bool UserDefaults::boolValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: {
        QString s = value.toString();
        return s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || leadingReal(s) != 0;
    }
    case QMetaType::Bool: return value.toBool();
    case QMetaType::LongLong: return value.toLongLong() != 0;
    case QMetaType::Double: return value.toDouble() != 0;
    default: return false;
    }
}

qint64 UserDefaults::integerForKey(const QString& key) const { return integerValue(objectForKey(key)); }
double UserDefaults::doubleForKey(const QString& key) const { return doubleValue(objectForKey(key)); }
float UserDefaults::floatForKey(const QString& key) const { return float(doubleForKey(key)); }
bool UserDefaults::boolForKey(const QString& key) const { return boolValue(objectForKey(key)); }

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

// persistent_ is updated before save() runs, so this copy reads the new value even if the file
// cannot be written. A rejected value leaves the previous one in place.
void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    auto stored = propertyListValue(value);
    if (!stored) {
        qWarning("UserDefaults: value for %s is not a property-list value (%s); not stored", qPrintable(key),
                 value.typeName());
        return;
    }
    persistent_.insert(key, *stored);
    unsaved_.insert(key, *stored);
    save();
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    // A key without a saved value causes no write. Otherwise the invalid variant in unsaved_ marks
    // the removal, so that save() also takes the key out of the values it reads again from disk.
    // Afterwards a registered value for the key shows through.
    if (persistent_.remove(key) > 0) {
        unsaved_.insert(key, QVariant());
        save();
    }
}

// The returned state is not needed here: after damage, persistent_ holds whatever could be
// decoded, and save() determines the state afresh before replacing anything.
void UserDefaults::load()
{
    readStore(&persistent_);
}

// The values on disk; a store that cannot be read whole reads as what of it could be read, and Damaged.
UserDefaults::StoreState UserDefaults::readStore(QVariantMap* values) const
{
    QFile file(storePath_);
    if (!file.exists())
        return StoreState::Missing;
    // An existing file that cannot be opened counts as Damaged and not as Missing, so save() will
    // not replace it unless keepDamagedStore() manages to copy it first.
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("UserDefaults: cannot read %s: %s", qPrintable(storePath_), qPrintable(file.errorString()));
        return StoreState::Damaged;
    }
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    QJsonObject top = document.object();
    // After a parse error the document is null and its object empty, so these lookups are
    // harmless.
    if (error.error != QJsonParseError::NoError || !top.value("values").isObject()
        || top.value("format").toString() != QLatin1String(FormatName)) {
        qWarning("UserDefaults: %s is damaged; starting with no saved settings", qPrintable(storePath_));
        return StoreState::Damaged;
    }
    StoreState state = StoreState::Fine;
    const QJsonObject stored = top.value("values").toObject();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        auto value = decodeValue(it.value());
        if (value) {
            values->insert(it.key(), *value);
        } else {
            qWarning("UserDefaults: damaged value for %s in %s ignored", qPrintable(it.key()), qPrintable(storePath_));
            // Only this key is dropped and reading goes on, but the state makes the next save keep
            // a copy of the file that still holds the undecodable value.
            state = StoreState::Damaged;
        }
    }
    return state;
}

// Another running copy of the program may have written since this one read: under a lock shared with
// it, the store is read again and only the keys this copy changed are applied to it. A damaged store is
// replaced only once a copy of it has been kept.
void UserDefaults::save()
{
    // The folder comes first because the lock file is created in it too.
    if (!createWritableDirectory(QFileInfo(storePath_).path())) {
        qWarning("UserDefaults: cannot make the folder of %s", qPrintable(storePath_));
        return;
    }
    // Held until the function returns, so reading, merging and writing form one step for programs
    // using the same lock. Reading before locking could lose a change written in between. On each
    // early return unsaved_ is left intact, and the next save applies those changes again.
    QLockFile lock(storePath_ + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMilliseconds)) {
        qWarning("UserDefaults: %s is locked; the change is written with the next one", qPrintable(storePath_));
        return;
    }
    QVariantMap merged;
    const StoreState state = readStore(&merged);
    if (state == StoreState::Damaged) {
        if (!keepDamagedStore())
            return;
        // What was read from a damaged store may be partial, so the values in memory serve as the
        // base instead.
        merged = persistent_;
    }
    // Example: both copies loaded a=1, b=2; the other then saved b=3 and this one sets a=5. merged
    // starts as a=1, b=3 and ends as a=5, b=3. Where both changed the same key, the later save
    // wins.
    for (auto it = unsaved_.cbegin(); it != unsaved_.cend(); ++it) {
        if (it.value().isValid())
            merged.insert(it.key(), it.value());
        else
            merged.remove(it.key());
    }
    if (!writeStore(merged))
        return;
    // Done only after a successful write. Taking over merged also brings in other programs'
    // changes, so a save can alter what this copy returns for keys it did not touch.
    persistent_ = merged;
    unsaved_.clear();
}

// Returns whether the store may now be replaced. False makes save() stop and leave the damaged
// file as the only copy of its contents.
bool UserDefaults::keepDamagedStore() const
{
    if (!QFile::exists(storePath_))
        return true;
    const QString keep = storePath_ + QStringLiteral(".damaged");
    // QFile::copy() does not overwrite an existing file, so an earlier kept copy has to go first;
    // only the latest damaged store is retained.
    QFile::remove(keep);
    if (!QFile::copy(storePath_, keep)) {
        qWarning("UserDefaults: %s is damaged and no copy of it could be kept as %s; it is left as it is",
                 qPrintable(storePath_), qPrintable(keep));
        return false;
    }
    qWarning("UserDefaults: the damaged store was kept as %s", qPrintable(keep));
    return true;
}

// Produces the layout that readStore() checks: the format name, plus an object of tagged values
// under "values". The requested permissions limit reading and writing to the owner, since settings
// are personal.
bool UserDefaults::writeStore(const QVariantMap& values) const
{
    QJsonObject encoded;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        encoded.insert(it.key(), encodeValue(it.value()));
    QJsonObject top;
    top.insert("format", QLatin1String(FormatName));
    top.insert("version", FormatVersion);
    top.insert("values", encoded);

    QString error;
    if (!AtomicFile::write(storePath_, QJsonDocument(top).toJson(QJsonDocument::Indented), &error,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning("UserDefaults: cannot write %s: %s", qPrintable(storePath_), qPrintable(error));
        return false;
    }
    return true;
}
