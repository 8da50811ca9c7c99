// The runtime's Format: text with "%" specifiers filled from a list of
// arguments, as in Format("%s has %d tracks", {title, count}).
//
// A specifier is "%" [index ":"] ["-"] [width] ["." precision] type:
//   d  a signed integer; precision is the minimum number of digits (at most
//      32, a larger one is ignored), zeros go after the sign
//   u  an integer as unsigned;  x  an integer in upper-case hexadecimal
//   e  a real as "-d.ddd...E+ddd", precision digits in all (default 15)
//   f  a real as "-ddd.dd", precision decimals (default 2)
//   g  a real as FloatToStr writes it, precision significant digits (default 15)
//   n  as f, with thousand separators;  m  as n, as money ("$1,234.50")
//   p  a pointer in upper-case hexadecimal, at least 8 digits
//   s  a text or a character; precision is the maximum length
// "%%" is a "%". The type letter may be upper case. index (from 0) picks the
// argument; later specifiers go on from the one after it. width pads with
// blanks on the left, or on the right with "-"; a field is at most 4096
// characters wide. "*" for index, width or precision takes the next argument,
// an integer. A bad specifier, a missing argument or one of the wrong kind
// raises EConvertError "Format '<format>' invalid or incompatible with argument":
// Format("%0.0n", {1}) raises, as an integer is not a real.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// One argument of Format: an integer, a real, a text, a character or a
// pointer. Texts are referred to, not copied; they must outlive the call.
class TVarRec {
public:
    // Signed integers of up to 32 bits are Integer; wider or unsigned ones
    // Int64, so that a Cardinal keeps its value.
    template <std::integral T>
    TVarRec(T value) : value_(Widen(value))
    {
    }
    template <std::floating_point T>
    TVarRec(T value) : value_(static_cast<long double>(value))
    {
    }
    TVarRec(char value) : value_(value) {}
    TVarRec(const char* value) : value_(std::string_view(value ? value : "")) {}
    TVarRec(const std::string& value) : value_(std::string_view(value)) {}
    TVarRec(const void* value) : value_(value) {}
    TVarRec(std::nullptr_t) : value_(static_cast<const void*>(nullptr)) {}

    using Value = std::variant<int32_t, int64_t, long double, std::string_view, char, const void*>;
    const Value& Get() const { return value_; }

private:
    template <class T>
    static Value Widen(T value)
    {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= sizeof(int32_t))
            return static_cast<int32_t>(value);
        else
            return static_cast<int64_t>(value);
    }

    Value value_;
};

std::string Format(const std::string& format, std::initializer_list<TVarRec> args);

// The runtime's CreateFmt: an exception of class E with the message
// Format(format, args), e.g. throw CreateFmt<EConvertError>("'%s' is bad", {text}).
template <class E>
E CreateFmt(const std::string& format, std::initializer_list<TVarRec> args)
{
    return E(Format(format, args));
}
