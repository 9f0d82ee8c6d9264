/*
 * Builds object graphs for the archive tests and takes them through an archive and back. Tests
 * compose a graph from str, q, array and dict, hand it to encode, and pass the bytes, or those of
 * a fixture file, to decode or damageReason. The builders return Ref<Object>, so their results
 * nest in one another's lists.
 */
#pragma once
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include <QFile>
#include <gtest/gtest.h>
#include <initializer_list>

// Small builders and file helpers shared by the archive tests.
namespace archivetest {

inline QString fixturePath(const QString& name)
{
    return QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/typedstream/") + name;
}

inline QByteArray fixture(const QString& name)
{
    QFile file(fixturePath(name));
    // ASSERT_TRUE cannot stand in a function that returns a value, so a file that does not open is
    // recorded as a failure and the caller goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
    return file.readAll();
}

inline Ref<Object> str(const QString& s) { return makeRef<String>(s); }
inline Ref<Object> q(qint64 v) { return Number::numberWithLongLong(v); }

template <class A = Array>
Ref<Object> array(std::initializer_list<Ref<Object>> objects)
{
    return makeRef<A>(QList<Ref<Object>>(objects));
}

template <class D = Dictionary>
Ref<Object> dict(std::initializer_list<std::pair<QString, Ref<Object>>> entries)
{
    QList<Dictionary::Entry> list;
    for (const auto& [key, value] : entries)
        list.append({str(key), value});
    return makeRef<D>(list);
}

inline QByteArray encode(const Ref<Object>& root) { return Archiver::archivedDataWithRootObject(root.get()); }
inline Ref<Object> decode(const QByteArray& bytes) { return Unarchiver::unarchiveObjectWithData(bytes); }

// The reason of the ArchiveInconsistency that decoding bytes raises, or "" when it decodes.
inline QString damageReason(const QByteArray& bytes)
{
    try {
        decode(bytes);
    } catch (const Exception& e) {
        // An Exception of another name fails the test, but its reason is still returned.
        EXPECT_EQ(e.name(), QString::fromLatin1(Exception::ArchiveInconsistency)) << qPrintable(e.reason());
        return e.reason();
    }
    return QString();
}

} // namespace archivetest
