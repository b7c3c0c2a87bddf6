// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinRegistry.h"

#ifdef _WIN32

#include <windows.h>

namespace WinRegistry {

namespace {

// A value's type and raw bytes as they were before a save touched it.
struct Earlier {
    // Borrowed from the map of open subkeys in WriteTexts, so an entry can be restored only until
    // that map's handles are closed.
    HKEY SubKey;
    std::wstring Name;
    // When false, undoing means deleting the value, and Type and Data are not used.
    bool Existed = false;
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data;
};

// Asks for the size first and for the bytes second, starting again when the value outgrew the
// buffer. Any other failure gives false, a missing value included.
bool QueryRaw(HKEY key, const std::wstring &name, DWORD &type, std::vector<BYTE> &data)
{
    for (;;) {
        DWORD size = 0;
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        data.resize(size);
        const LONG status = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (status == ERROR_MORE_DATA)
            continue;  // grew between the two calls
        if (status != ERROR_SUCCESS)
            return false;
        // The second call reports what it really delivered, which is less than the buffer when the
        // value shrank in between.
        data.resize(size);
        return true;
    }
}

// The string values of one key; other types are skipped.
void ReadValues(HKEY key, const std::wstring &subKey, Texts &texts)
{
    DWORD longestName = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longestName, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // The reported length leaves out the terminating zero, so a longest name of 5 characters needs
    // room for 6.
    std::vector<wchar_t> name(longestName + 1);
    for (DWORD index = 0;; ++index) {
        // Goes in as the buffer's capacity and comes back as the name's length, so it must be set
        // again for every value.
        DWORD length = static_cast<DWORD>(name.size());
        const LONG status = RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return;
        if (status != ERROR_SUCCESS)
            continue;
        const std::wstring valueName(name.data(), length);
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        if (!QueryRaw(key, valueName, type, data) || (type != REG_SZ && type != REG_EXPAND_SZ))
            continue;
        // The size is in bytes: 8 bytes make 4 characters, and an odd last byte is dropped by the
        // division.
        std::wstring text(reinterpret_cast<const wchar_t *>(data.data()), data.size() / sizeof(wchar_t));
        // Other tools store the terminating zero with the text.
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        // An empty text is stored too, which keeps it apart from a value that is absent.
        texts[{subKey, valueName}] = text;
    }
}

} // namespace

Texts ReadSubKeyTexts(const std::wstring &keyPath)
{
    Texts texts;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return texts;
    wchar_t name[256];  // the longest key name the registry allows, and its zero
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        const LONG status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS)
            continue;
        const std::wstring subKeyName(name, length);
        HKEY subKey = nullptr;
        if (RegOpenKeyExW(key, subKeyName.c_str(), 0, KEY_READ, &subKey) != ERROR_SUCCESS)
            continue;
        ReadValues(subKey, subKeyName, texts);
        RegCloseKey(subKey);
    }
    RegCloseKey(key);
    return texts;
}

WriteResult WriteTexts(const std::wstring &keyPath, const std::vector<Write> &values)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return {WriteResult::KeyNotCreated, values.empty() ? keyPath : values.front().SubKey};

    // One handle for each subkey, opened at the first write that names it and shared by the later
    // ones.
    std::map<std::wstring, HKEY> opened;
    std::vector<std::wstring> created;  // subkeys this save made, in order
    std::vector<Earlier> earlier;       // first write of each value, in order
    WriteResult result;

    for (const Write &value : values) {
        // A name not met before gets a null handle here. The reference lets the call below store
        // the opened handle straight in the map.
        HKEY &subKey = opened[value.SubKey];
        if (!subKey) {
            DWORD disposition = 0;
            if (RegCreateKeyExW(key, value.SubKey.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                                &subKey, &disposition)
                != ERROR_SUCCESS) {
                // The closing loop goes by null, so a failed open must leave null behind.
                subKey = nullptr;
                result = {WriteResult::KeyNotCreated, value.SubKey};
                break;
            }
            // Subkeys that were there before are not listed, so a failed save leaves them
            // standing.
            if (disposition == REG_CREATED_NEW_KEY)
                created.push_back(value.SubKey);
        }
        bool seen = false;
        for (const Earlier &e : earlier)
            seen = seen || (e.SubKey == subKey && e.Name == value.Name);
        // Only the first write of a value takes a snapshot. If a value holds "0" and the save
        // writes "1" and then "2", undoing must give "0", not "1".
        if (!seen) {
            Earlier e{subKey, value.Name, false, REG_NONE, {}};
            e.Existed = QueryRaw(subKey, value.Name, e.Type, e.Data);
            earlier.push_back(std::move(e));
        }
        // The byte count covers the characters only; the registry adds the
        // terminating zero that follows them (loading strips it again).
        if (RegSetValueExW(subKey, value.Name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(value.Text.data()),
                           static_cast<DWORD>(value.Text.size() * sizeof(wchar_t)))
            != ERROR_SUCCESS) {
            result = {WriteResult::DataNotSet, value.Name};
            break;
        }
    }

    if (result.Result != WriteResult::Written) {
        // Runs while the subkey handles are still open. Registry names ignore case but the
        // comparison above does not, so "Left" and "left" make two entries for one value; going
        // backwards ends on the oldest contents.
        for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) {
            if (it->Existed)
                RegSetValueExW(it->SubKey, it->Name.c_str(), 0, it->Type, it->Data.data(),
                               static_cast<DWORD>(it->Data.size()));
            else
                RegDeleteValueW(it->SubKey, it->Name.c_str());
        }
    }
    // Comes before the deletion below, since a deleted key stays until its last handle is closed.
    for (auto &[name, subKey] : opened) {
        if (subKey)
            RegCloseKey(subKey);
    }
    if (result.Result != WriteResult::Written) {
        // Newest first, because RegDeleteKeyW refuses a key that has subkeys: "A\B" made after "A"
        // has to go before it.
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            RegDeleteKeyW(key, it->c_str());
    }
    RegCloseKey(key);
    return result;
}

} // namespace WinRegistry

#endif
