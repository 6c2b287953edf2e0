// Code page 1253 (Greek) to and from Unicode and UTF-8.
// Text inside the system is single-byte code page 1253; these convert at the
// edges that need Unicode (font rendering, clipboard, file names, arguments).
#pragma once
#include <string>
#include <string_view>

namespace host {

// The Unicode code point of a code page 1253 byte; 0 for the 17 undefined bytes.
char32_t cp1253_to_unicode(unsigned char byte);
// The code page 1253 byte of a code point, or -1 when the code page has none.
int unicode_to_cp1253(char32_t cp);

std::string cp1253_to_utf8(std::string_view text);
// Characters that code page 1253 lacks become '?'; malformed UTF-8 bytes too.
std::string utf8_to_cp1253(std::string_view text);

}  // namespace host
