#pragma once
#include <QList>

// Numbers a drawing operation leaves for its caller, taken off one at a time from the top, as the
// client library's get-integer and get-float calls take them off the interpreter's operand stack.
class PSOperandStack {
public:
    void pushInteger(int value) { values_.append({true, double(value)}); }
    void pushReal(double value) { values_.append({false, value}); }
    void clear() { values_.clear(); }
    int count() const { return int(values_.size()); }
    bool isEmpty() const { return values_.isEmpty(); }

    // Take the top value; false (and nothing taken) when the stack is empty or, for popInteger, when
    // the top is a real. popReal takes integers too.
    bool popInteger(int* value);
    bool popReal(float* value);

private:
    struct Entry {
        bool integer;
        double value;
    };
    QList<Entry> values_;
};
