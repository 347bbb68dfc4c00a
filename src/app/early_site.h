#pragma once
// `quillmere --site NAME ...`: the first site's connection starts before the window is
// built, so that its host's first screen is on its way meanwhile. Only a site the
// session takes it over for: plain TCP (Telnet or SSH) to a numeric address with no
// proxy; any other connects as the page opens.
namespace quill {

void ConnectFirstSiteEarly(int argc, char** argv);

}  // namespace quill
