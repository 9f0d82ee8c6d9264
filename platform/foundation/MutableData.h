#pragma once
#include "platform/foundation/Data.h"

// Bytes that can change (archived as NSMutableData, the same values as Data).
class MutableData : public Data {
    QUILLO_CLASS(MutableData)
public:
    MutableData() = default;
    explicit MutableData(QByteArray bytes) : Data(std::move(bytes)) {}

    void setData(const QByteArray& bytes) { bytes_ = bytes; }
    void appendData(const QByteArray& bytes) { bytes_ += bytes; }
};
