/*
 * The image and its budget entry come and go together: the budget's drop callback clears the
 * image, and clearing it here releases the entry.
 */
#include "platform/appkit/images/BudgetedImage.h"
#include "platform/appkit/images/CacheBudget.h"

BudgetedImage& BudgetedImage::operator=(const BudgetedImage& other)
{
    if (this != &other)
        reset();
    return *this;
}

BudgetedImage::~BudgetedImage()
{
    CacheBudget::shared().release(this);
}

bool BudgetedImage::allocate(QSize size, QImage::Format format)
{
    reset();
    const qint64 bytes = qint64(std::max(size.width(), 0)) * std::max(size.height(), 0) * 4;
    // Admitted before allocating, so that older caches free their memory first.
    if (!CacheBudget::shared().admit(this, bytes, [this] { image_ = QImage(); }))
        return false;
    image_ = QImage(size, format);
    // A failed allocation must not stay counted.
    if (image_.isNull())
        CacheBudget::shared().release(this);
    return !image_.isNull();
}

void BudgetedImage::touch() const
{
    CacheBudget::shared().touch(this);
}

void BudgetedImage::reset()
{
    if (image_.isNull())
        return;
    image_ = QImage();
    CacheBudget::shared().release(this);
}
