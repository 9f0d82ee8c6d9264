#pragma once
#include "effects/patterns/Pattern.h"
#include "tests/graphics/FakeServices.h"
#include <QStringList>
#include <QTemporaryDir>

// Application answers for pattern tests: a user library folder of the test's own (so that patterns a
// test adds are written there), and a record of the patterns asked to go. The registry is forgotten
// before and after, so each test loads its own folders.
class PatternServicesForTest : public FakeApplicationServices {
public:
    QTemporaryDir home;
    QString library = home.filePath(QStringLiteral("library"));
    QStringList deleted;

    PatternServicesForTest() { Pattern::forgetRegistry(); }
    ~PatternServicesForTest() override { Pattern::forgetRegistry(); }

    QString libraryDirectory(bool) const override { return library; }
    bool okToDeletePatternNamed(const QString& name) override
    {
        deleted << name;
        return true;
    }
};
