#include "common/format.h"

#include <cstdlib>

#include "common/text.h"

namespace kelvarix::detail {
namespace {

std::string sprintfSpec(const std::string& spec, auto value) {
    int size = std::snprintf(nullptr, 0, spec.c_str(), value);
    std::string out(static_cast<std::size_t>(size), '\0');
    std::snprintf(out.data(), out.size() + 1, spec.c_str(), value);
    return out;
}

// Width and alignment of a spec, for the "nan" case.
std::string alignInField(const std::string& spec, std::string_view text) {
    bool left = false;
    std::size_t i = 1;
    while (i < spec.size() && std::string_view("-+ #0").find(spec[i]) != std::string_view::npos) {
        if (spec[i] == '-') left = true;
        ++i;
    }
    std::size_t width = std::strtoul(spec.c_str() + i, nullptr, 10);
    std::string out(text);
    std::size_t chars = charCount(text);
    if (chars < width) {
        std::string pad(width - chars, ' ');
        out = left ? out + pad : pad + out;
    }
    return out;
}

}  // namespace

std::string nextSpec(std::string_view fmt, std::size_t& pos, std::string& out) {
    while (pos < fmt.size()) {
        char c = fmt[pos];
        if (c != '%') { out += c; ++pos; continue; }
        if (pos + 1 < fmt.size() && fmt[pos + 1] == '%') { out += '%'; pos += 2; continue; }
        std::size_t end = pos + 1;
        while (end < fmt.size() && std::string_view("diufFeEgGsxXc").find(fmt[end]) == std::string_view::npos)
            ++end;
        if (end == fmt.size()) throw Error("internal: unfinished format field");
        std::string spec(fmt.substr(pos, end - pos + 1));
        pos = end + 1;
        return spec;
    }
    return {};
}

std::string formatOne(const std::string& spec, double value) {
    char conv = spec.back();
    if (conv == 'd' || conv == 'i') {
        if (std::isnan(value)) return alignInField(spec, "nan");
        return formatOne(spec, static_cast<long long>(value));
    }
    if (conv == 's') throw Error("internal: number given for a text field");
    if (std::isnan(value)) return alignInField(spec, "nan");
    return sprintfSpec(spec, value);
}

std::string formatOne(const std::string& spec, long long value) {
    char conv = spec.back();
    if (conv == 'd' || conv == 'i') {
        std::string s = spec.substr(0, spec.size() - 1) + "lld";
        return sprintfSpec(s, value);
    }
    if (conv == 's') throw Error("internal: number given for a text field");
    return sprintfSpec(spec, static_cast<double>(value));
}

std::string formatOne(const std::string& spec, std::string_view value) {
    if (spec.back() != 's') throw Error("internal: text given for a number field");
    return alignInField(spec, value);  // widths of text fields count characters
}

}  // namespace kelvarix::detail
