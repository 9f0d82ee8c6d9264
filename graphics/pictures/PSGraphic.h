#pragma once
#include "graphics/Graphic.h"
#include <QByteArray>

// Stored PostScript of old documents. It is never made: as soon as its page or graphic list is read it
// gives way to an image graphic of the same PostScript (replaceWithImage). Written, it keeps the rows it
// was read with.
class PSGraphic : public Graphic {
    QUILLO_CLASS(PSGraphic)
public:
    const QByteArray& newData() const { return newData_; }
    void setNewData(const QByteArray& data) { newData_ = data; }

    // An Image of the PostScript with the same bounds, selection and lock.
    Ref<Graphic> replaceWithImage() override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    // What a replacement takes over from the graphic it stands in for: bounds, selection and lock.
    void takePlaceInto(Graphic& replacement) const;

private:
    QByteArray newData_;
};
