#pragma once

#include <cstdint>
#include <type_traits>

// One argument of the engine's formatter. Arguments carry their type, so a conversion never
// reads an argument as something it is not: a mismatch writes nothing for that conversion.
class CCoreFormatArgument
{
public:
    enum EKind : uint8_t
    {
        KIND_NONE,
        KIND_SIGNED,
        KIND_UNSIGNED,
        KIND_DOUBLE,
        KIND_NARROW_TEXT,
        KIND_WIDE_TEXT,
    };

    CCoreFormatArgument() = default;
    template <typename T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) CCoreFormatArgument(T value)
    {
        using Underlying = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                       std::type_identity<T>>::type;
        if constexpr (std::is_signed_v<Underlying>)
        {
            m_kind = KIND_SIGNED;
            m_signed = static_cast<int64_t>(value);
        }
        else
        {
            m_kind = KIND_UNSIGNED;
            m_unsigned = static_cast<uint64_t>(value);
        }
    }
    CCoreFormatArgument(double value) : m_kind(KIND_DOUBLE), m_double(value) {}
    CCoreFormatArgument(const char* text) : m_kind(KIND_NARROW_TEXT), m_narrow(text) {}
    CCoreFormatArgument(const char16_t* text) : m_kind(KIND_WIDE_TEXT), m_wide(text) {}

    EKind m_kind = KIND_NONE;
    union
    {
        int64_t m_signed = 0;
        uint64_t m_unsigned;
        double m_double;
        const char* m_narrow;
        const char16_t* m_wide;
    };
};

// printf-style formatting with the meanings of the Windows run-time: in a narrow format "%s"
// is a narrow text and "%S" a wide one; in a wide format "%s" is wide and "%S" narrow ("%hs"
// is always narrow, "%ls" and "%ws" always wide). A text of the other width is converted: a
// narrow byte widens to the character of the same value; a wide character above 255 narrows
// to "?". "l" is 32 bits as on Windows; "ll" and "I64" are 64. Conversions: d i u o x X c C s
// S e E f F g G a A %; flags - + space # 0; width and precision, also as "*".
// The output holds at most size - 1 characters and is always terminated (when size > 0);
// the result is the number of characters written.
uint32_t CoreFormatArguments(char* out, uint32_t size, const char* format,
                             const CCoreFormatArgument* arguments, uint32_t count);
uint32_t CoreFormatArguments(char16_t* out, uint32_t size, const char16_t* format,
                             const CCoreFormatArgument* arguments, uint32_t count);

template <typename... Arguments>
uint32_t CoreFormat(char* out, uint32_t size, const char* format, const Arguments&... arguments)
{
    const CCoreFormatArgument list[] = {CCoreFormatArgument(arguments)..., CCoreFormatArgument()};
    return CoreFormatArguments(out, size, format, list, sizeof...(Arguments));
}

template <typename... Arguments>
uint32_t CoreFormat(char16_t* out, uint32_t size, const char16_t* format,
                    const Arguments&... arguments)
{
    const CCoreFormatArgument list[] = {CCoreFormatArgument(arguments)..., CCoreFormatArgument()};
    return CoreFormatArguments(out, size, format, list, sizeof...(Arguments));
}
