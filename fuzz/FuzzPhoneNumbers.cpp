// "PhoneNumbers.dat": decoded, the numbers shown, and the list encoded and decoded again.

#include "fuzz/FuzzSupport.h"
#include "screens/PhoneNumbers.h"

#include <string>
#include <vector>

// Decodes the input, checks the shown numbers for count, length and characters, then sends the
// list through Encode and a second Decode.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPhoneNumbers numbers;
    // The result is not looked at, because what is shown must obey the limits however the decoding
    // went.
    numbers.Decode(std::vector<uint8_t>(data, data + size));
    const std::vector<std::string> shown = numbers.Shown();
    FuzzCheck(shown.size() <= CPhoneNumbers::kEntryCount, "more numbers than entries are shown");
    for (const std::string& number : shown)
    {
        FuzzCheck(!number.empty() && number.size() <= CPhoneNumbers::kLongestNumber,
                  "a shown number is empty or too long");
        for (const char c : number)
            FuzzCheck(IsPhoneNumberChar(uint8_t(c)) != 0, "a shown number holds another character");
    }
    CPhoneNumbers again;
    // Stricter than the first decoding: the object's own output must read as good.
    FuzzCheck(again.Decode(numbers.Encode()) == CPhoneNumbers::READ_GOOD && again.Shown() == shown,
              "the shown numbers do not read back as written");
    return 0;
}
