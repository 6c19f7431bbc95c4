#pragma once

#include <cstdint>
#include <vector>

// The setup-state message the host "Hana" sends her session with "Ari" and "Bo": Hana plays at
// her machine, the other two at theirs, each seated at the node given.
std::vector<uint8_t> SetupOfThreeMessage(uint32_t hana, uint32_t ari, uint32_t bo);
