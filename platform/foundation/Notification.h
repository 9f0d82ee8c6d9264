#pragma once
#include <QString>
#include <QVariantMap>

class Object;

// A notice that something happened to an object, with details under named keys.
struct Notification {
    QString name;
    Object* object = nullptr;
    QVariantMap userInfo;
};
