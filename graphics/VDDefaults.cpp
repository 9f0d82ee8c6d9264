/*
 * Reads and writes typed settings through the one standard user defaults object that store()
 * returns. Colours take a detour: VDArchivedColor turns them into bytes before they are stored,
 * and VDUnarchivedColor turns the bytes back when they are read. The code holds no state of its
 * own between calls.
 */
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include <algorithm>
#include <limits>
#include <QtDebug>

namespace {
UserDefaults& store() { return UserDefaults::standardUserDefaults(); }
}

bool VDGetDefaultBoolValue(const QString& key) { return store().boolForKey(key); }

int VDGetDefaultIntValue(const QString& key)
{
    qint64 value = store().integerForKey(key);
    // Clamps instead of wrapping: a stored 3000000000 reads as 2147483647, where a plain cast
    // would give a negative number.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float VDGetDefaultFloatValue(const QString& key) { return store().floatForKey(key); }

QString VDGetDefaultStringValue(const QString& key) { return store().stringForKey(key); }

Ref<Color> VDGetDefaultColorValue(const QString& key)
{
    Ref<Color> color = VDUnarchivedColor(store().dataForKey(key));
    return color ? color : Color::black();
}

QList<float> VDGetDefaultNumberArray(const QString& key)
{
    QList<float> numbers;
    for (const QVariant& element : store().arrayForKey(key))
        numbers.append(float(UserDefaults::doubleValue(element)));
    return numbers;
}

void VDWriteDefaultStringValue(const QString& key, const QVariant& value) { store().setObject(value, key); }
void VDWriteDefaultBoolValue(const QString& key, bool value) { store().setBool(value, key); }
void VDWriteDefaultIntValue(const QString& key, int value) { store().setInteger(value, key); }
void VDWriteDefaultFloatValue(const QString& key, float value) { store().setFloat(value, key); }

void VDWriteDefaultColorValue(const QString& key, const Ref<Color>& color)
{
    store().setObject(VDArchivedColor(color), key);
}

QByteArray VDArchivedColor(const Ref<Color>& color)
{
    return Archiver::archivedDataWithRootObject(color.get());
}

Ref<Color> VDUnarchivedColor(const QByteArray& data)
{
    // Empty data means that no colour was stored, so it gives null without the warning below.
    if (data.isEmpty())
        return {};
    // A damaged archive must not stop a settings read: the exception ends here as a warning and a
    // null colour.
    try {
        return refCast<Color>(Unarchiver::unarchiveObjectWithData(data));
    } catch (const Exception& e) {
        qWarning("Settings: archived colour unreadable: %s", e.what());
        return {};
    }
}
