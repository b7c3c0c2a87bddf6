// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows registry under HKEY_CURRENT_USER, as the settings store needs
// it, in plain C++ over the Win32 calls (no Qt: QSettings can neither say
// which value failed nor store a string without its terminating zero).
//
// Values are strings (REG_SZ) stored without a terminating zero, so a
// reader gets back exactly the characters written. A save is whole or
// nothing: when a subkey cannot be created or a value cannot be set, every
// value already written by that save gets its earlier contents back (or is
// removed when it did not exist before), and subkeys the save created are
// removed again.

#ifdef _WIN32

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace WinRegistry {

// (subkey, value name) -> text. Values of another type than REG_SZ or
// REG_EXPAND_SZ (a number written by another tool) are left out, so that the
// reader takes its default.
using Texts = std::map<std::pair<std::wstring, std::wstring>, std::wstring>;

// Opens the key keyPath ("Software\\P.Quenor\\Fluxar\\<title>") below
// HKEY_CURRENT_USER, creating every missing level, and reads the string
// values of its direct subkeys. A key that can be neither opened nor created
// reads as empty.
Texts ReadSubKeyTexts(const std::wstring &keyPath);

struct Write {
    std::wstring SubKey;
    std::wstring Name;
    std::wstring Text;
};

struct WriteResult {
    enum Kind { Written, KeyNotCreated, DataNotSet };
    Kind Result = Written;
    std::wstring Name;  // the subkey or the value that failed
};

// Writes the values in order, each into the subkey of keyPath it names.
WriteResult WriteTexts(const std::wstring &keyPath, const std::vector<Write> &values);

} // namespace WinRegistry

#endif
