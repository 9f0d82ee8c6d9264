#pragma once
#include "web/PageHtmlRecord.h"

// The holder in which documents of version 5 stored each page's settings record; only read.
class PRecord : public Object {
    QUILLO_CLASS(PRecord)
public:
    PRecord() = default;
    explicit PRecord(Ref<PageHtmlRecord> record) : pRecord_(std::move(record)) {}

    Ref<PageHtmlRecord> pRecord() const { return pRecord_; }

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    Ref<PageHtmlRecord> pRecord_;
};
