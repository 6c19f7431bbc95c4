/*
 * Formats printf-style text from a list of typed arguments. Format walks the format string,
 * collects flags, width, precision and size in an SConversionForm, and hands it with the next
 * argument to the Put function for the conversion letter. Output goes through a COutput, which
 * drops what does not fit and adds the terminator in Finish. Narrow and wide formats share the
 * same templates, with characters carried as char16_t in between.
 */
#include "core/CoreFormat.h"

#include <cstdio>

namespace
{
// Bounded writer that holds back one place for the terminator: size 8 leaves room for 7
// characters. With size 0 or a null buffer, m_out is null and m_room is 0, so Put and Finish write
// nothing.
template <typename CharT> class COutput
{
public:
    COutput(CharT* out, uint32_t size) : m_out(size ? out : nullptr), m_room(m_out ? size - 1 : 0)
    {
    }

    bool IsFull() const { return m_written >= m_room; }
    void Put(char16_t c)
    {
        if (IsFull())
            return;
        if constexpr (sizeof(CharT) == 1)
            m_out[m_written++] = static_cast<CharT>(c > 255 ? u'?' : c);
        else
            m_out[m_written++] = static_cast<CharT>(c);
    }
    // A negative count writes nothing, so callers may pass a padding they have not checked. A full
    // buffer ends the loop early, however large the width.
    void Repeat(char16_t c, int64_t times)
    {
        for (int64_t i = 0; i < times && !IsFull(); ++i)
            Put(c);
    }
    uint32_t Finish()
    {
        if (m_out)
            m_out[m_written] = 0;
        return m_written;
    }

private:
    // Must stay declared before m_room, whose initialiser reads it.
    CharT* m_out;
    uint32_t m_room;
    uint32_t m_written = 0;
};

struct SConversionForm
{
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    int64_t width = 0;
    // Negative means that no precision was given, which differs from 0: "%.0d" of 0 prints no
    // digit, "%d" prints "0".
    int64_t precision = -1;
    int bits = 32;     // of an integer conversion
    int textWidth = 0; // 1 narrow, 2 wide, 0 by the conversion letter
};

// Hands out the arguments in order. Past the end, or with no list, Next returns a shared KIND_NONE
// argument, so conversions without an argument write nothing.
class CArguments
{
public:
    CArguments(const CCoreFormatArgument* list, uint32_t count) : m_list(list), m_count(count) {}
    const CCoreFormatArgument* Next()
    {
        static const CCoreFormatArgument none{};
        return m_list && m_next < m_count ? &m_list[m_next++] : &none;
    }

private:
    const CCoreFormatArgument* m_list;
    uint32_t m_count;
    uint32_t m_next = 0;
};

bool IsInteger(const CCoreFormatArgument& argument)
{
    return argument.m_kind == CCoreFormatArgument::KIND_SIGNED ||
           argument.m_kind == CCoreFormatArgument::KIND_UNSIGNED;
}

// Call only after IsInteger, since for other kinds the union holds a double or a pointer. A signed
// -1 becomes 64 one bits, which the caller then truncates.
uint64_t RawBits(const CCoreFormatArgument& argument)
{
    return argument.m_kind == CCoreFormatArgument::KIND_SIGNED
               ? static_cast<uint64_t>(argument.m_signed)
               : argument.m_unsigned;
}

uint64_t TruncateUnsigned(uint64_t value, int bits)
{
    // A shift by 64 would be undefined, hence the separate case. With 8 bits, 300 becomes 44.
    return bits >= 64 ? value : value & ((uint64_t{1} << bits) - 1);
}

int64_t TruncateSigned(uint64_t value, int bits)
{
    if (bits >= 64)
        return static_cast<int64_t>(value);
    const uint64_t kept = TruncateUnsigned(value, bits);
    // With 16 bits, 0xFFFF has the sign bit 0x8000 set and gives 65535 - 65536 = -1.
    const uint64_t sign = uint64_t{1} << (bits - 1);
    return kept & sign ? static_cast<int64_t>(kept) - static_cast<int64_t>(sign << 1)
                       : static_cast<int64_t>(kept);
}

template <typename CharT>
void PutPadded(COutput<CharT>& output, const SConversionForm& form, const char16_t* prefix,
               const char16_t* body, int64_t bodyLength, int64_t zeros)
{
    int64_t prefixLength = 0;
    while (prefix[prefixLength])
        ++prefixLength;
    // The order is spaces, prefix, zeros, body, or with the spaces last. Width 8 with "-", 2 zeros
    // and 3 digits leaves 2 spaces.
    const int64_t padding = form.width - prefixLength - zeros - bodyLength;
    if (!form.left)
        output.Repeat(u' ', padding);
    for (int64_t i = 0; i < prefixLength; ++i)
        output.Put(prefix[i]);
    output.Repeat(u'0', zeros);
    for (int64_t i = 0; i < bodyLength; ++i)
        output.Put(body[i]);
    if (form.left)
        output.Repeat(u' ', padding);
}

template <typename CharT>
void PutInteger(COutput<CharT>& output, const SConversionForm& form, char conversion,
                const CCoreFormatArgument& argument)
{
    if (!IsInteger(argument))
        return;
    const uint64_t raw = RawBits(argument);
    bool negative = false;
    uint64_t magnitude;
    // The conversion letter, not the argument's kind, decides about the sign: -1 prints as
    // 4294967295 with "%u".
    if (conversion == 'd' || conversion == 'i')
    {
        const int64_t value = TruncateSigned(raw, form.bits);
        negative = value < 0;
        // Negated as unsigned, since the lowest 64-bit value has no positive int64_t counterpart.
        magnitude =
            negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    }
    else
        magnitude = TruncateUnsigned(raw, form.bits);

    const unsigned base = conversion == 'o' ? 8 : conversion == 'x' || conversion == 'X' ? 16 : 10;
    const char* digits = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // The longest number is 64 bits in octal, which takes 22 digits.
    char16_t body[32];
    int64_t length = 0;
    for (uint64_t rest = magnitude; rest; rest /= base)
        body[length++] = static_cast<char16_t>(digits[rest % base]);
    for (int64_t i = 0; i < length / 2; ++i)
    {
        const char16_t swap = body[i];
        body[i] = body[length - 1 - i];
        body[length - 1 - i] = swap;
    }
    if (magnitude == 0 && form.precision != 0)
        body[length++] = u'0';

    char16_t prefix[3] = {0, 0, 0};
    if (negative)
        prefix[0] = u'-';
    else if ((conversion == 'd' || conversion == 'i') && form.plus)
        prefix[0] = u'+';
    else if ((conversion == 'd' || conversion == 'i') && form.space)
        prefix[0] = u' ';
    else if (form.alternate && magnitude != 0 && base == 16)
    {
        prefix[0] = u'0';
        prefix[1] = static_cast<char16_t>(conversion);
    }
    // Precision is the least number of digits: "%.5d" of 42 adds 3 zeros for "00042".
    int64_t zeros = form.precision > length ? form.precision - length : 0;
    if (form.alternate && base == 8 && zeros == 0 && body[0] != u'0')
        zeros = 1;
    // The zero flag gives way to "-" and to a precision. Its zeros go between sign and digits:
    // "%06d" of -42 needs 6 - 1 - 2 = 3 and prints "-00042".
    if (form.zero && !form.left && form.precision < 0)
    {
        int64_t prefixLength = prefix[0] ? (prefix[1] ? 2 : 1) : 0;
        if (form.width > prefixLength + length + zeros)
            zeros = form.width - prefixLength - length;
    }
    PutPadded(output, form, prefix, body, length, zeros);
}

template <typename CharT>
void PutCharacter(COutput<CharT>& output, const SConversionForm& form, bool wide,
                  const CCoreFormatArgument& argument)
{
    if (!IsInteger(argument))
        return;
    const uint64_t raw = RawBits(argument);
    const char16_t c =
        wide ? static_cast<char16_t>(raw & 0xFFFF) : static_cast<char16_t>(raw & 0xFF);
    PutPadded(output, form, u"", &c, 1, 0);
}

template <typename CharT>
void PutText(COutput<CharT>& output, const SConversionForm& form,
             const CCoreFormatArgument& argument)
{
    static const char16_t kNull[] = u"(null)";
    const bool narrow = argument.m_kind == CCoreFormatArgument::KIND_NARROW_TEXT;
    if (!narrow && argument.m_kind != CCoreFormatArgument::KIND_WIDE_TEXT)
        return;
    const bool missing = narrow ? !argument.m_narrow : !argument.m_wide;
    // The argument's kind picks the pointer, not the letter or size prefix, so a narrow text is
    // never read as a wide one.
    auto at = [&](int64_t index) -> char16_t
    {
        if (missing)
            return kNull[index];
        return narrow ? static_cast<char16_t>(static_cast<unsigned char>(argument.m_narrow[index]))
                      : argument.m_wide[index];
    };
    int64_t length = 0;
    // The precision is tested before the character is read, so a text without a terminator can be
    // passed when the precision stays within its length. A null text is cut too: "%.3s" prints
    // "(nu".
    while ((form.precision < 0 || length < form.precision) && at(length))
        ++length;
    const int64_t padding = form.width - length;
    if (!form.left)
        output.Repeat(u' ', padding);
    for (int64_t i = 0; i < length && !output.IsFull(); ++i)
        output.Put(at(i));
    if (form.left)
        output.Repeat(u' ', padding);
}

template <typename CharT>
void PutFloating(COutput<CharT>& output, const SConversionForm& form, char conversion,
                 const CCoreFormatArgument& argument)
{
    if (argument.m_kind != CCoreFormatArgument::KIND_DOUBLE)
        return;
    char pattern[16];
    int at = 0;
    pattern[at++] = '%';
    if (form.left)
        pattern[at++] = '-';
    if (form.plus)
        pattern[at++] = '+';
    if (form.space)
        pattern[at++] = ' ';
    if (form.alternate)
        pattern[at++] = '#';
    if (form.zero)
        pattern[at++] = '0';
    pattern[at++] = '*';
    pattern[at++] = '.';
    pattern[at++] = '*';
    pattern[at++] = conversion;
    pattern[at] = 0;
    char text[512];
    const int width = static_cast<int>(form.width > 400 ? 400 : form.width);
    const int precision = static_cast<int>(form.precision < 0     ? 6
                                           : form.precision > 300 ? 300
                                                                  : form.precision);
    const int length =
        std::snprintf(text, sizeof text, pattern, width, precision, argument.m_double);
    // snprintf returns the length it wanted, not what it stored: the largest double with "%.300f"
    // wants 610 characters, while text holds 511. A negative result, an error, skips the loop.
    for (int i = 0; i < length && i < static_cast<int>(sizeof text) - 1; ++i)
        output.Put(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
}

template <typename CharT> int64_t ReadNumber(const CharT*& at)
{
    int64_t value = 0;
    while (*at >= '0' && *at <= '9')
    {
        // Further digits are skipped without being counted, so the result stays at or below
        // 999999999. No digits give 0, which makes "%.d" a precision of 0.
        if (value < 100000000)
            value = value * 10 + (*at - '0');
        ++at;
    }
    return value;
}

int64_t StarValue(CArguments& arguments)
{
    const CCoreFormatArgument* argument = arguments.Next();
    return IsInteger(*argument) ? TruncateSigned(RawBits(*argument), 32) : 0;
}

template <typename CharT>
uint32_t Format(CharT* out, uint32_t size, const CharT* format, CArguments arguments)
{
    constexpr bool wideFormat = sizeof(CharT) == 2;
    COutput<CharT> output(out, size);
    if (!format)
        return output.Finish();
    for (const CharT* at = format; *at && !output.IsFull();)
    {
        if (*at != '%')
        {
            // Without the unsigned step a signed char of 0xE9 would widen to 0xFFE9 and come out
            // of a narrow format as "?".
            output.Put(static_cast<char16_t>(static_cast<std::make_unsigned_t<CharT>>(*at++)));
            continue;
        }
        const CharT* start = at++;
        SConversionForm form;
        // Flags may come in any order and repeat. A leading 0 is taken here, so "%08d" is the zero
        // flag and width 8.
        for (;; ++at)
        {
            if (*at == '-')
                form.left = true;
            else if (*at == '+')
                form.plus = true;
            else if (*at == ' ')
                form.space = true;
            else if (*at == '#')
                form.alternate = true;
            else if (*at == '0')
                form.zero = true;
            else
                break;
        }
        if (*at == '*')
        {
            ++at;
            form.width = StarValue(arguments);
            // As in C, a negative "*" width means left alignment. The value came from 32 bits, so
            // negating it in 64 cannot overflow.
            if (form.width < 0)
            {
                form.left = true;
                form.width = -form.width;
            }
        }
        else
            form.width = ReadNumber(at);
        if (*at == '.')
        {
            ++at;
            if (*at == '*')
            {
                ++at;
                // A negative value stays negative and so counts as no precision.
                form.precision = StarValue(arguments);
            }
            else
                form.precision = ReadNumber(at);
        }
        // The longer prefixes are tested first, "hh" before "h", "ll" before "l" and "I64" before
        // "I"; otherwise the shorter one would match and leave the rest to be taken as the
        // conversion letter.
        if (at[0] == 'h' && at[1] == 'h')
        {
            form.bits = 8;
            form.textWidth = 1;
            at += 2;
        }
        else if (at[0] == 'h')
        {
            form.bits = 16;
            form.textWidth = 1;
            ++at;
        }
        else if (at[0] == 'l' && at[1] == 'l')
        {
            form.bits = 64;
            at += 2;
        }
        else if (at[0] == 'I' && at[1] == '6' && at[2] == '4')
        {
            form.bits = 64;
            at += 3;
        }
        else if (at[0] == 'I' && at[1] == '3' && at[2] == '2')
            at += 3;
        else if (at[0] == 'l' || at[0] == 'w')
        {
            // The bits stay at 32, so "%ld" prints the low 32 bits of a 64-bit argument.
            form.textWidth = 2;
            ++at;
        }
        else if (at[0] == 'j' || at[0] == 'z' || at[0] == 't' || at[0] == 'I')
        {
            form.bits = 64;
            ++at;
        }
        else if (at[0] == 'L')
            ++at;

        const CharT conversion = *at;
        // A format that ends inside a conversion leaves the position on the terminator, so the
        // loop ends instead of running past it.
        if (conversion)
            ++at;
        switch (conversion)
        {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            PutInteger(output, form, static_cast<char>(conversion), *arguments.Next());
            break;
        case 'c':
        case 'C':
        {
            // Without a size prefix, "c" follows the width of the format and "C" is the opposite.
            bool wide = form.textWidth ? form.textWidth == 2 : (conversion == 'c') == wideFormat;
            PutCharacter(output, form, wide, *arguments.Next());
            break;
        }
        case 's':
        case 'S':
            PutText(output, form, *arguments.Next());
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            PutFloating(output, form, static_cast<char>(conversion), *arguments.Next());
            break;
        case '%':
            output.Put(u'%');
            break;
        default:
            // Not a conversion: the characters stand as written.
            for (const CharT* c = start; c < at; ++c)
                output.Put(static_cast<char16_t>(static_cast<std::make_unsigned_t<CharT>>(*c)));
            break;
        }
    }
    return output.Finish();
}
} // namespace

uint32_t CoreFormatArguments(char* out, uint32_t size, const char* format,
                             const CCoreFormatArgument* arguments, uint32_t count)
{
    return Format(out, size, format, CArguments(arguments, count));
}

uint32_t CoreFormatArguments(char16_t* out, uint32_t size, const char16_t* format,
                             const CCoreFormatArgument* arguments, uint32_t count)
{
    return Format(out, size, format, CArguments(arguments, count));
}
