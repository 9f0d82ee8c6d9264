#pragma once
#include <QString>
#include <exception>
#include <string>

// The platform's exception: a name (such as "NSInternalInconsistencyException" or
// "NSArchiverArchiveInconsistency") and a human-readable reason.
class Exception : public std::exception {
public:
    Exception(QString name, QString reason);

    const QString& name() const { return name_; }
    const QString& reason() const { return reason_; }
    const char* what() const noexcept override { return what_.c_str(); }

    [[noreturn]] static void raise(const QString& name, const QString& reason);

    // Called with every exception raise makes, before it is thrown: the program's reporter watches
    // raises through it when every raise is to be reported. Null for none.
    using RaiseObserver = void (*)(const Exception& exception);
    static void setRaiseObserver(RaiseObserver observer);

    // Whether a reporter has shown this exception already, so that it is not reported again when
    // nobody handles it.
    bool wasReported() const { return reported_; }
    void setReported() const { reported_ = true; }

    static inline const char* const InternalInconsistency = "NSInternalInconsistencyException";
    static inline const char* const InvalidArgument = "NSInvalidArgumentException";
    static inline const char* const RangeError = "NSRangeException";
    static inline const char* const ArchiveInconsistency = "NSArchiverArchiveInconsistency";

private:
    QString name_;
    QString reason_;
    std::string what_;
    mutable bool reported_ = false;
};
