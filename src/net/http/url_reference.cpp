#include "net/http/url_reference.h"

namespace {

struct sUrlParts {
    std::string_view scheme, authority, path, query; // the query with its '?', the authority without its "//"
    bool hasScheme = false, hasAuthority = false;
};

bool IsSchemeCharacter(char c, bool first)
{
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

std::string_view TakeScheme(std::string_view& text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == ':' && at > 0) {
            const std::string_view scheme = text.substr(0, at);
            text.remove_prefix(at + 1);
            return scheme;
        }
        if (!IsSchemeCharacter(text[at], at == 0))
            break;
    }
    return {};
}

sUrlParts Split(std::string_view text)
{
    sUrlParts parts;
    text = text.substr(0, text.find('#'));
    parts.scheme = TakeScheme(text);
    parts.hasScheme = !parts.scheme.empty();
    if (text.starts_with("//")) {
        const size_t end = text.find_first_of("/?", 2);
        parts.authority = text.substr(2, end == text.npos ? text.npos : end - 2);
        parts.hasAuthority = true;
        text.remove_prefix(std::min(text.size(), 2 + parts.authority.size()));
    }
    const size_t query = text.find('?');
    parts.path = text.substr(0, query);
    parts.query = query == text.npos ? std::string_view() : text.substr(query);
    return parts;
}

void DropLastSegment(std::string& output)
{
    const size_t slash = output.rfind('/');
    output.resize(slash == output.npos ? 0 : slash);
}

// RFC 3986 5.2.4.
std::string RemoveDotSegments(std::string_view input)
{
    std::string output;
    while (!input.empty()) {
        if (input.starts_with("../") || input.starts_with("./")) {
            input.remove_prefix(input.find('/') + 1);
        } else if (input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../")) {
            input.remove_prefix(3);
            DropLastSegment(output);
        } else if (input == "/..") {
            input = "/";
            DropLastSegment(output);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            const size_t end = input.find('/', 1);
            output += input.substr(0, end);
            input = end == input.npos ? std::string_view() : input.substr(end);
        }
    }
    return output;
}

// RFC 3986 5.2.3.
std::string MergePaths(const sUrlParts& base, std::string_view path)
{
    if (base.hasAuthority && base.path.empty())
        return "/" + std::string(path);
    const size_t slash = base.path.rfind('/');
    return std::string(slash == base.path.npos ? std::string_view() : base.path.substr(0, slash + 1)) +
           std::string(path);
}

std::string Join(std::string_view scheme, bool hasAuthority, std::string_view authority, std::string_view path,
                 std::string_view query)
{
    std::string url = std::string(scheme) + ':';
    if (hasAuthority)
        url += "//" + std::string(authority);
    return url + std::string(path) + std::string(query);
}

} // namespace

std::string ResolveUrlReference(std::string_view base, std::string_view reference)
{
    const sUrlParts from = Split(base), to = Split(reference);
    if (to.hasScheme)
        return Join(to.scheme, to.hasAuthority, to.authority, RemoveDotSegments(to.path), to.query);
    if (to.hasAuthority)
        return Join(from.scheme, true, to.authority, RemoveDotSegments(to.path), to.query);
    if (to.path.empty())
        return Join(from.scheme, from.hasAuthority, from.authority, from.path,
                    to.query.empty() ? from.query : to.query);
    const std::string path = to.path.starts_with('/') ? std::string(to.path) : MergePaths(from, to.path);
    return Join(from.scheme, from.hasAuthority, from.authority, RemoveDotSegments(path), to.query);
}
