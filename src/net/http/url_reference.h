#pragma once

#include <string>
#include <string_view>

// The URL that a reference, such as a Location header's, names when it is read beside an absolute URL (RFC 3986 5.2).
// The fragment is dropped, as no request carries one.
std::string ResolveUrlReference(std::string_view base, std::string_view reference);
