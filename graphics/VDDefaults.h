#pragma once
#include "platform/foundation/Ref.h"
#include <QList>
#include <QString>
#include <QVariant>

class Color;

// Typed access to the settings in the standard user defaults. Nothing is cached: each call reads the
// store, and each write is saved at once. A missing key reads as 0, 0.0, NO or a null string; a colour
// key that holds no archived colour reads as black.
bool VDGetDefaultBoolValue(const QString& key);
int VDGetDefaultIntValue(const QString& key);
float VDGetDefaultFloatValue(const QString& key);
QString VDGetDefaultStringValue(const QString& key);
Ref<Color> VDGetDefaultColorValue(const QString& key);

// The elements of an array setting read as numbers (each through its leading number when a string);
// no elements when the setting is not an array.
QList<float> VDGetDefaultNumberArray(const QString& key);

// Stores any property-list value (strings, numbers, booleans, data, arrays).
void VDWriteDefaultStringValue(const QString& key, const QVariant& value);
void VDWriteDefaultBoolValue(const QString& key, bool value);
void VDWriteDefaultColorValue(const QString& key, const Ref<Color>& color);
void VDWriteDefaultIntValue(const QString& key, int value);
void VDWriteDefaultFloatValue(const QString& key, float value);

// A colour as the settings keep it: an archive whose root object is the colour.
QByteArray VDArchivedColor(const Ref<Color>& color);
// The colour of such an archive, or null when the data does not hold one.
Ref<Color> VDUnarchivedColor(const QByteArray& data);
