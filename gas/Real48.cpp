// SPDX-License-Identifier: GPL-3.0-or-later
#include "Real48.h"

// Converts between the 48-bit word and its six bytes by shifts, byte 0 lowest, so the machine's
// byte order does not matter.
void Real48::ThrowOverflow() { throw Real48Overflow(); }

Real48 Real48::FromBytes(const std::array<std::uint8_t, 6> &bytes)
{
    Real48 r;
    for (int i = 5; i >= 0; --i)
        r.FWord = (r.FWord << 8) | bytes[i];
    return r;
}

std::array<std::uint8_t, 6> Real48::Bytes() const
{
    std::array<std::uint8_t, 6> bytes;
    for (int i = 0; i < 6; ++i)
        bytes[i] = std::uint8_t(FWord >> (8 * i));
    return bytes;
}
