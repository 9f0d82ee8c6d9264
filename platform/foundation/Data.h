#pragma once
#include "platform/foundation/Object.h"
#include <QByteArray>

// Immutable bytes (archived as NSData: an "i" group with the length, then a "[Nc]" group).
class Data : public Object {
    QUILLO_CLASS(Data)
public:
    Data() = default;
    explicit Data(QByteArray bytes) : bytes_(std::move(bytes)) {}

    const QByteArray& bytes() const { return bytes_; }
    qsizetype length() const { return bytes_.size(); }

    bool isEqual(const Object* other) const override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    QByteArray bytes_;
};
