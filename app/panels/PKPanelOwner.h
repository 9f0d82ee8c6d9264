#pragma once
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/foundation/Ref.h"

class Panel;

// The owner of a panel that each subclass has once and loads from its interface file on first use:
// the panel keeps its frame under the class's name between runs, and each time it comes forward the
// subclass shows the current values.
class PKPanelOwner : public InterfaceOwner {
    QUILLO_CLASS(PKPanelOwner)
public:
    PKPanelOwner();
    ~PKPanelOwner() override;

    // The one instance of the subclass, made on first use.
    template <class T>
    static T* instance()
    {
        static auto* kept = new Ref<T>();
        if (!*kept)
            *kept = makeRef<T>();
        return kept->get();
    }

    // Loads the interface file with this object as owner; the base loads nothing.
    virtual void loadNib() {}
    // Shows the current values in the panel's controls; the base shows nothing.
    virtual void updateControls() {}
    void loadPanel();
    void orderFront(Object* sender = nullptr);
    void makeKeyAndOrderFront(Object* sender = nullptr);
    void orderOut(Object* sender = nullptr);
    bool isVisible() const;
    Panel* panel() const { return panel_.get(); }
    void setPanel(Ref<Panel> panel);

protected:
    Ref<Panel> panel_;
};
