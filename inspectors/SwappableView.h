#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"

class Panel;
class View;

// A palette controller that loads the interface file named after its class, with itself as owner: the
// palette window and the view holding its contents are outlets of the file.
class SwappableView : public InterfaceOwner {
    QUILLO_CLASS(SwappableView)
public:
    SwappableView();
    ~SwappableView() override;

    // NO (logged) when the file does not load.
    virtual bool loadNib();
    View* containerView() const { return containerView_.get(); }
    Panel* window() const { return window_.get(); }
    QString title() const;

protected:
    Ref<View> containerView_;
    Ref<Panel> window_;
};
