#pragma once
// Which links point at a picture the view can show on hover, and where to fetch it.
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// The address of the picture a link shows: an http or https link (or a "www." one) whose
// path ends in .jpg, .jpeg, .png, .gif or .webp (any letter case, a query or fragment
// after it allowed) as written; an imgur.com/ID page as its picture
// https://i.imgur.com/ID.jpg. Nothing for any other link.
std::optional<std::string> PictureAddress(std::u16string_view link);

}  // namespace quill
