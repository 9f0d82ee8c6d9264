#pragma once
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <vector>

// Where the scalar fields of one C value of a type string lie in memory, with the natural alignment
// of each scalar: what encodeArrayOfObjCType and decodeArrayOfObjCType step through. Objects ("@")
// are Ref<Object> (one pointer), classes ("#") const Class*.
class TypeLayout {
public:
    struct Field {
        char code;
        std::size_t offset;
    };

    static constexpr std::size_t MaxFields = 4096;

    // False with *why set when the type is malformed or holds a type with no memory form here.
    bool compute(QByteArrayView type, QString* why);

    const std::vector<Field>& fields() const { return fields_; }
    std::size_t size() const { return size_; }
    // Whether the element is one byte ("c" or "C"), so that arrays of it move as one block.
    bool isByte() const { return fields_.size() == 1 && size_ == 1; }

private:
    struct Parser;
    std::vector<Field> fields_;
    std::size_t size_ = 0;
};
