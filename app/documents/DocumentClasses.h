#pragma once
#include <QStringList>

// The classes that documents name in their archives. Each lives in one of the program's libraries; a
// library the program did not load leaves its classes unregistered, and every document naming one
// of them would then fail to open.
class DocumentClasses {
public:
    static QStringList names();
    // The names that are not registered as classes an archive may make; empty when all are.
    static QStringList missing();
};
