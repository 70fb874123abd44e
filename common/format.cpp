#include "common/format.h"

#include <cstdlib>

#include "common/text.h"

namespace kelvarix::detail {
namespace {

std::string sprintfField(const std::string& field, auto value) {
    int size = std::snprintf(nullptr, 0, field.c_str(), value);
    std::string out(static_cast<std::size_t>(size), '\0');
    std::snprintf(out.data(), out.size() + 1, field.c_str(), value);
    return out;
}

// Width and alignment of a field, for the "nan" case.
std::string alignInField(const std::string& field, std::string_view text) {
    bool left = false;
    std::size_t i = 1;
    while (i < field.size() && std::string_view("-+ #0").find(field[i]) != std::string_view::npos) {
        if (field[i] == '-') left = true;
        ++i;
    }
    std::size_t width = std::strtoul(field.c_str() + i, nullptr, 10);
    std::string out(text);
    std::size_t chars = charCount(text);
    if (chars < width) {
        std::string pad(width - chars, ' ');
        out = left ? out + pad : pad + out;
    }
    return out;
}

}  // namespace

std::string nextField(std::string_view fmt, std::size_t& pos, std::string& out) {
    while (pos < fmt.size()) {
        char c = fmt[pos];
        if (c != '%') { out += c; ++pos; continue; }
        if (pos + 1 < fmt.size() && fmt[pos + 1] == '%') { out += '%'; pos += 2; continue; }
        std::size_t end = pos + 1;
        while (end < fmt.size() && std::string_view("diufFeEgGsxXc").find(fmt[end]) == std::string_view::npos)
            ++end;
        if (end == fmt.size()) throw Error("internal: unfinished format field");
        std::string field(fmt.substr(pos, end - pos + 1));
        pos = end + 1;
        return field;
    }
    return {};
}

std::string formatOne(const std::string& field, double value) {
    char conv = field.back();
    if (conv == 'd' || conv == 'i') {
        if (std::isnan(value)) return alignInField(field, "nan");
        return formatOne(field, static_cast<long long>(value));
    }
    if (conv == 's') throw Error("internal: number given for a text field");
    if (std::isnan(value)) return alignInField(field, "nan");
    return sprintfField(field, value);
}

std::string formatOne(const std::string& field, long long value) {
    char conv = field.back();
    if (conv == 'd' || conv == 'i') {
        std::string s = field.substr(0, field.size() - 1) + "lld";
        return sprintfField(s, value);
    }
    if (conv == 's') throw Error("internal: number given for a text field");
    return sprintfField(field, static_cast<double>(value));
}

std::string formatOne(const std::string& field, std::string_view value) {
    if (field.back() != 's') throw Error("internal: text given for a number field");
    return alignInField(field, value);  // widths of text fields count characters
}

}  // namespace kelvarix::detail
