#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

// The per-user settings store: a registration domain, set up at start and never saved, under the
// user's own values, which are kept in a file and saved at once, atomically, on every change.
//
// Values are typed like a property list: QString, bool, integers (kept as qlonglong), reals (double),
// QByteArray, and QVariantList / QVariantMap of these. The typed readers convert as the original
// platform did: a string reads through its leading number, "yes" in any letter case is true.
//
// The file is <config home>/Quillo/defaults.json, the config home being $QUILLO_CONFIG_HOME when set,
// else the XDG config folder. A damaged file is logged and read as empty; it is kept, as
// defaults.json.damaged, when the next change is saved over it.
class UserDefaults {
public:
    // An ordered dictionary of defaults: keys keep the order in which they were first set.
    class Dictionary {
    public:
        void setObject(const QVariant& value, const QString& key);
        QVariant objectForKey(const QString& key) const { return values_.value(key); }
        bool contains(const QString& key) const { return values_.contains(key); }
        const QStringList& keys() const { return keys_; }
        int count() const { return int(keys_.size()); }

    private:
        QStringList keys_;
        QHash<QString, QVariant> values_;
    };

    explicit UserDefaults(QString storePath);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The program's store, made on first use at defaultStorePath().
    static UserDefaults& standardUserDefaults();
    // Drops the program's store (registrations included); the next standardUserDefaults() reads anew.
    static void resetStandardUserDefaults();
    static QString defaultStorePath();

    // Adds to the registration domain; later registrations of a key replace earlier ones.
    void registerDefaults(const Dictionary& defaults);

    // The user's value, else the registered one, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    // A string as it stands, a number or boolean as its decimal text; null for anything else.
    QString stringForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;       // null unless the value is data
    QVariantList arrayForKey(const QString& key) const;    // empty unless the value is an array

    // Every change is saved before the call returns. An invalid value removes the key; a value that is
    // not of a property-list type is logged and not stored.
    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key) { setObject(value, key); }
    void setInteger(qint64 value, const QString& key) { setObject(qlonglong(value), key); }
    void setFloat(float value, const QString& key) { setObject(double(value), key); }
    void setDouble(double value, const QString& key) { setObject(value, key); }
    void removeObjectForKey(const QString& key);

    // The user's own value, without the registration domain.
    QVariant persistentObjectForKey(const QString& key) const { return persistent_.value(key); }
    const QString& storePath() const { return storePath_; }

    // The conversions of the typed readers, usable on any value.
    static qint64 integerValue(const QVariant& value);
    static double doubleValue(const QVariant& value);
    static bool boolValue(const QVariant& value);

private:
    enum class StoreState { Missing, Fine, Damaged };
    static constexpr int LockWaitMilliseconds = 2000;

    void load();
    void save();
    StoreState readStore(QVariantMap* values) const;
    bool keepDamagedStore() const;
    bool writeStore(const QVariantMap& values) const;

    QString storePath_;
    QVariantMap persistent_;
    QVariantMap unsaved_;  // this copy's changes not yet on disk; an invalid value is a removal
    QHash<QString, QVariant> registered_;
};
