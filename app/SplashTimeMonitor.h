#pragma once
#include "app/TimeMonitor.h"

// The progress panel of the launch: the same reports, with the user's name and the program's version.
class SplashTimeMonitor : public TimeMonitor {
    QUILLO_CLASS(SplashTimeMonitor)
public:
    SplashTimeMonitor() = default;

    static Ref<SplashTimeMonitor> create();

    QLabel* userNameField() const { return userNameField_; }
    QLabel* versionField() const { return versionField_; }
    void setVersionField(QLabel* field);

protected:
    void initStuff() override;

private:
    QLabel* userNameField_ = nullptr;
    QLabel* versionField_ = nullptr;
};
