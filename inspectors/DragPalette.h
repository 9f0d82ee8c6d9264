#pragma once
#include "inspectors/SwappableView.h"
#include "platform/appkit/views/DragMatrix.h"
#include "platform/appkit/views/DragMatrixOwner.h"

class ScrollView;

// A palette of cells dragged out onto pages: its interface file holds a drag matrix named "matrix",
// which the palette owns and shows in a scroll view. A cell carries its title as a pattern name.
class DragPalette : public SwappableView, public DragMatrixOwner {
    QUILLO_CLASS(DragPalette)
public:
    DragPalette();

    // The one palette of the class T (DragPalette or a subclass), loaded on first use; null when its
    // interface file does not load.
    template <class T = DragPalette>
    static T* instance()
    {
        static auto* kept = new Ref<T>();
        if (!*kept) {
            Ref<T> made = makeRef<T>();
            if (!made->loadNib())
                return nullptr;
            *kept = made;
        }
        return kept->get();
    }

    bool loadNib() override;
    DragMatrix* matrix() const { return matrix_.get(); }
    ScrollView* scrollView() const { return scrollView_.get(); }

    QString pasteboardType() override;
    bool fillPasteboard(Pasteboard* pasteboard, Nifty2DMatrix::Cell* cell) override;
    // Palettes that fill their matrix from a bundle do it here; this one has none.
    virtual void loadMatrixFromBundleNamed(const QString&) {}

protected:
    Ref<DragMatrix> matrix_;
    Ref<ScrollView> scrollView_;
};
