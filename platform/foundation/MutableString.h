#pragma once
#include "platform/foundation/String.h"

// A string that can change (archived as NSMutableString, version 1, the same values as String).
class MutableString : public String {
    QUILLO_CLASS(MutableString)
public:
    MutableString() = default;
    explicit MutableString(QString string) : String(std::move(string)) {}

    void setString(const QString& string)
    {
        string_ = string;
        textChanged();
    }
    void appendString(const QString& string)
    {
        string_ += string;
        textChanged();
    }
};
