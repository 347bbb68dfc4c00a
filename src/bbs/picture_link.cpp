#include "bbs/picture_link.h"

namespace quill {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (Lower(text[i]) != start[i]) return false;
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && StartsWithNoCase(text.substr(text.size() - end.size()), end);
}

bool IsAlnum(char c) {
  c = Lower(c);
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsImgurHost(std::string_view host) {
  for (std::string_view name : {"imgur.com", "www.imgur.com", "m.imgur.com"})
    if (host.size() == name.size() && StartsWithNoCase(host, name)) return true;
  return false;
}

}  // namespace

std::optional<std::string> PictureAddress(std::u16string_view link) {
  std::string url;
  for (char16_t c : link) {
    if (c <= u' ' || c >= 0x7f) return std::nullopt;  // links found on the screen are ASCII
    url += char(c);
  }
  if (StartsWithNoCase(url, "www.")) url.insert(0, "http://");
  size_t hostStart = 0;
  if (StartsWithNoCase(url, "http://"))
    hostStart = 7;
  else if (StartsWithNoCase(url, "https://"))
    hostStart = 8;
  else
    return std::nullopt;
  const std::string_view rest = std::string_view(url).substr(hostStart);
  const size_t hostEnd = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, hostEnd);
  if (host.empty()) return std::nullopt;
  std::string_view path = hostEnd == std::string_view::npos ? std::string_view() : rest.substr(hostEnd);
  path = path.substr(0, path.find_first_of("?#"));
  for (std::string_view ext : {".jpg", ".jpeg", ".png", ".gif", ".webp"})
    if (path.size() > ext.size() + 1 && EndsWithNoCase(path, ext)) return url;
  if (IsImgurHost(host) && path.size() > 1) {
    const std::string_view id = path.substr(1);
    for (char c : id)
      if (!IsAlnum(c)) return std::nullopt;
    return "https://i.imgur.com/" + std::string(id) + ".jpg";
  }
  return std::nullopt;
}

}  // namespace quill
