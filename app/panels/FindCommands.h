#pragma once
#include <QStringList>

class Object;

// The find panel's commands, answered for whichever text has the keyboard.
class FindCommands {
public:
    static const QStringList& names();
    static void perform(const QString& command, Object* sender);
};
