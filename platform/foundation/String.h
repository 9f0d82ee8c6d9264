#pragma once
#include "platform/foundation/Object.h"
#include <QString>
#include <atomic>
#include <cstddef>

// An immutable string (archived as NSString, version 1: one "+" group of UTF-8 bytes).
class String : public Object {
    QUILLO_CLASS(String)
public:
    String() = default;
    explicit String(QString string) : string_(std::move(string)) {}
    String(const String& other) : Object(other), string_(other.string_) {}

    const QString& string() const { return string_; }
    qsizetype length() const { return string_.size(); }
    // qHash of the text, kept once computed: a dictionary read from an archive hashes every key, and
    // the same key objects serve thousands of dictionaries.
    std::size_t hash() const;

    bool isEqual(const Object* other) const override;
    QString description() const override { return string_; }
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    // Subclasses that change string_ call this.
    void textChanged() { hash_.store(0, std::memory_order_relaxed); }
    QString string_;

private:
    mutable std::atomic<std::size_t> hash_{0}; // 0 until computed
};
