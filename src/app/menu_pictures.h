#pragma once
// The two pictures of the Terminal menu's switches: a green disc with a white tick
// (on) and a red disc with a white cross (off), 16 x 16.
#include <QIcon>

namespace quill {

enum class MenuPicture { Tick = 0, Cross = 1 };

QIcon MenuPictureIcon(MenuPicture picture);

}  // namespace quill
