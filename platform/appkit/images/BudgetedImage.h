#pragma once
#include <QImage>

// An image kept as a cache and counted in the shared cache budget (CacheBudget): making one may drop
// caches shown less recently, and the budget may drop this one in turn to make room for others. A
// copy starts without an image, so that two owners never count one image twice.
class BudgetedImage {
public:
    BudgetedImage() = default;
    BudgetedImage(const BudgetedImage&) {}
    BudgetedImage& operator=(const BudgetedImage& other);
    ~BudgetedImage();

    bool isNull() const { return image_.isNull(); }
    QSize size() const { return image_.size(); }
    const QImage& image() const { return image_; }
    // For drawing into; the size stays as allocated.
    QImage& image() { return image_; }

    // A new image of the size (its content undefined) in place of the old one; NO, leaving no image,
    // when the budget cannot hold it.
    bool allocate(QSize size, QImage::Format format);
    // The image was shown: it is among the last the budget drops.
    void touch() const;
    void reset();

private:
    QImage image_;
};
