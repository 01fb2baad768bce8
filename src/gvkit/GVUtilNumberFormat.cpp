#include "gvkit/GVUtilNumberFormat.hpp"

#include <cctype>

#include "platform/core/Errors.hpp"

namespace gv {

NumberFormat NumberFormat::check(const std::string& format, std::string_view module,
                                 std::string_view operation) {
    NumberFormat out;
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.format += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.format += "%%";
            ++i;
            continue;
        }
        // %[flags][width][.precision]conversion
        std::size_t j = i + 1;
        while (j < format.size() &&
               std::string_view("-+ #0").find(format[j]) != std::string::npos) {
            ++j;
        }
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        }
        const bool known = j < format.size() &&
                           std::string_view("diouxXeEfgG").find(format[j]) != std::string::npos;
        gv::check(known, module, operation, "unsupported conversion in \"" + format + "\"");
        out.integer = std::string_view("eEfgG").find(format[j]) == std::string::npos;
        out.format += format.substr(i, j - i);
        if (out.integer) out.format += "ll";
        out.format += format[j];
        ++conversions;
        i = j;
    }
    gv::check(conversions == 1, module, operation,
              "the format \"" + format + "\" needs exactly one numeric conversion");
    return out;
}

}  // namespace gv
