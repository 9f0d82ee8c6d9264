#pragma once

// The bitmap file types a bitmap can be written as, numbered as the original platform numbered them.
enum class BitmapFileType { TIFF = 0, BMP = 1, GIF = 2, JPEG = 3, PNG = 4 };

// The properties of one writing: GIF dithers transparency into one transparent index; PNG may be
// interlaced; JPEG takes the compression factor (0.0 to 1.0, the quality divided by 100).
struct BitmapProperties {
    bool ditherTransparency = false;
    bool interlaced = false;
    float compressionFactor = 0.75f;
};
