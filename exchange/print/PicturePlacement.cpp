/*
 * Sizes a picture in one of three ways, fitted in proportion, stretched over the whole area or at
 * a fixed size cut down to the area, then rounds the result to whole points and centres it.
 */
#include "exchange/print/PicturePlacement.h"
#include "storage/text/StoredForms.h"

TPicturePlace PlacePicture(std::uint16_t flags, double width, double height, std::int32_t dw, std::int32_t dh,
                           double fixedWidthMM, double fixedHeightMM)
{
    TPicturePlace place;
    // Each of these would divide by zero below.
    if (!(width > 0) || !(height > 0) || dw <= 0 || dh <= 0)
        return place;
    double w = 0, h = 0;
    if ((flags & PictureFlag::FitPage) && (flags & PictureFlag::KeepAspect)) {
        // A 400 x 200 picture on a 300 x 100 area first gets 300 x 150, then both sides are
        // divided by 1.5: 200 x 100, placed at X = 50, Y = 0.
        if (dw > dh) {
            w = width, h = width * dh / dw;
            if (height < h)
                w = w / (h / height), h = height;
        } else {
            h = height, w = height * dw / dh;
            if (width < w)
                h = h / (w / width), w = width;
        }
    } else if (flags & PictureFlag::FitPage) {
        w = width, h = height;
    } else {
        const double wf = double(MMToPoints(fixedWidthMM));
        double hf = double(MMToPoints(fixedHeightMM));
        if (!(wf > 0) || !(hf > 0))
            return place;
        w = width > wf ? wf : width;
        // A size cut to the area's width loses height in the same proportion: 200 x 100 points on
        // a width of 100 become 100 x 50.
        if (w != wf)
            hf = hf / (wf / width);
        if (height < hf)
            w = w / (hf / height), hf = height;
        h = hf;
    }
    place.W = int(w + 0.5);
    place.H = int(h + 0.5);
    place.X = int(width + 0.5) / 2 - place.W / 2;
    place.Y = int(height + 0.5) / 2 - place.H / 2;
    place.Draw = true;
    return place;
}
