#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/foundation/Ref.h"
#include "platform/appkit/controls/TextField.h"

class Panel;

// The program's version, kept in the interface file "Version": a major number, a minor number and a
// date text.
class Version : public InterfaceOwner {
    QUILLO_CLASS(Version)
public:
    Version();
    ~Version() override;
    // The one version object, loaded on first use; null when its interface file does not load.
    static Version* shared();
    // "V<major> rev:<minor with one decimal> <date>".
    QString versionString() const;
    static QString versionString(int major, double minor, const QString& date);

private:
    Ref<TextField> minorVersionField_;
    Ref<TextField> majorVersionField_;
    Ref<TextField> dateField_;
    Ref<Panel> window_;
};
