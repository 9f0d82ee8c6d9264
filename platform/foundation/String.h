#pragma once
#include "platform/foundation/Object.h"
#include <QString>

// An immutable string (archived as NSString, version 1: one "+" group of UTF-8 bytes).
class String : public Object {
    QUILLO_CLASS(String)
public:
    String() = default;
    explicit String(QString string) : string_(std::move(string)) {}

    const QString& string() const { return string_; }
    qsizetype length() const { return string_.size(); }

    bool isEqual(const Object* other) const override;
    QString description() const override { return string_; }
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    QString string_;
};
