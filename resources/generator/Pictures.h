// Every picture of the library, drawn by window. Each function returns the
// pictures of one window (or one family of small pictures) by bitmap id.
#pragma once

#include <QImage>

#include <vector>

namespace tr60::gen {

struct Picture {
    int id;
    QImage image;
};

using Pictures = std::vector<Picture>;

Pictures mainWindowPictures();  // 101, 102, 103
Pictures progressPictures();    // 139, 140, 141
Pictures firmwarePictures();    // 128, 129, 130
Pictures backlightPictures();   // 131, 142, 143
Pictures keySettingsPictures(); // 107..127
Pictures smallPictures();       // 1 (program icon), 138 (scroll-bar skin), 132..137, 144

// The program icon drawn at size x size pixels (with alpha); bitmap 1 is the
// 256-pixel one, the desktop's icon theme gets every size.
QImage programIcon(int size);

} // namespace tr60::gen
