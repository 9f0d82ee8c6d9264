#pragma once
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/Object.h"
#include <functional>

// An object that archives as another class (Graphic, HTMLRecord, ...) and writes whatever rows a test
// gives it: hand-made streams of older versions, and the exact rows a class is expected to write.
class ArchivedRows : public Object {
public:
    ArchivedRows(const Class& as, std::function<void(Archiver&)> rows) : as_(as), rows_(std::move(rows)) {}
    const Class* isa() const override { return &as_; }
    void encodeWithCoder(Archiver& coder) const override { rows_(coder); }

    static QByteArray archive(const Class& as, std::function<void(Archiver&)> rows)
    {
        Ref<ArchivedRows> object = makeRef<ArchivedRows>(as, std::move(rows));
        return Archiver::archivedDataWithRootObject(object.get());
    }

private:
    const Class& as_;
    std::function<void(Archiver&)> rows_;
};

// Sets a class's archive version for the life of the object, as an older program wrote it.
class ClassVersionForTest {
public:
    ClassVersionForTest(Class& cls, int version) : cls_(cls), saved_(cls.version()) { cls_.setVersion(version); }
    ~ClassVersionForTest() { cls_.setVersion(saved_); }

private:
    Class& cls_;
    int saved_;
};
