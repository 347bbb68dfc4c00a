#include "bbs/picture_link.h"

#include <gtest/gtest.h>

namespace quill::testing {
namespace {

TEST(PictureLink, PicturesAndImgurPagesOnly) {
  struct Case {
    std::u16string link;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {u"http://example.org/a.jpg", "http://example.org/a.jpg"},
      {u"https://example.org/dir/b.JPEG", "https://example.org/dir/b.JPEG"},
      {u"HTTPS://example.org/c.Png?size=large&x=1", "HTTPS://example.org/c.Png?size=large&x=1"},
      {u"http://example.org/d.gif#top", "http://example.org/d.gif#top"},
      {u"https://example.org/e.webp", "https://example.org/e.webp"},
      {u"www.example.org/f.jpg", "http://www.example.org/f.jpg"},
      {u"https://imgur.com/AbC123", "https://i.imgur.com/AbC123.jpg"},
      {u"http://www.imgur.com/xYz9", "https://i.imgur.com/xYz9.jpg"},
      {u"https://m.IMGUR.com/q1", "https://i.imgur.com/q1.jpg"},
      {u"https://i.imgur.com/AbC123.png", "https://i.imgur.com/AbC123.png"},
      // Not pictures.
      {u"https://imgur.com/a/AbC123", std::nullopt},      // an album
      {u"https://imgur.com/gallery/Ab", std::nullopt},
      {u"https://imgur.com/", std::nullopt},
      {u"https://notimgur.com/AbC123", std::nullopt},
      {u"http://example.org/a.jpg.html", std::nullopt},
      {u"http://example.org/page?file=a.jpg", std::nullopt},  // only the query names a picture
      {u"http://example.org/.jpg", std::nullopt},
      {u"http://a.jpg", std::nullopt},                      // a host, no path
      {u"http://example.org/jpg", std::nullopt},
      {u"ftp://example.org/a.jpg", std::nullopt},
      {u"telnet://example.org/a.png", std::nullopt},
      {u"mailto:a@b.png", std::nullopt},
      {u"http:///a.jpg", std::nullopt},
      {u"http://example.org/\u4f60.jpg", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureAddress(c.link), c.address) << std::string(c.link.begin(), c.link.end());
}

}  // namespace
}  // namespace quill::testing
