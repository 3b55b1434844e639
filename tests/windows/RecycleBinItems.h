/*
 * Lists what the shell shows in the Recycle Bin, for tests to search by name. The path runs from
 * the desktop folder to the bin's folder, then through an enumerator that yields one item at a
 * time. A shell call that fails before the enumeration gives an empty list, just as an empty bin
 * does.
 */
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>
#include <shobjidl.h>

#include "platform/windows/ComApartment.h"
#include "platform/windows_rules/WideText.h"

namespace sorvane::test {

// The names of the items in the Recycle Bin, as the shell's Recycle Bin
// folder shows them (each item's original name), read anew at each call.
inline std::vector<std::string> recycleBinNames() {
    std::vector<std::string> names;
    // Declared ahead of the COM pointers, so it is destroyed after them.
    const platform::ComApartment com;
    platform::ComPointer<IShellFolder> desktop;
    LPITEMIDLIST binList = nullptr;
    if (FAILED(::SHGetDesktopFolder(desktop.out())) ||
        FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &binList)))
        return names;
    platform::ComPointer<IShellFolder> bin;
    const HRESULT bound = desktop->BindToObject(binList, nullptr, IID_IShellFolder, bin.outVoid());
    ::CoTaskMemFree(binList);
    if (FAILED(bound)) return names;
    platform::ComPointer<IEnumIDList> items;
    // Compared with S_OK, as S_FALSE counts as success yet can come without an enumerator.
    if (bin->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                         items.out()) != S_OK)
        return names;
    LPITEMIDLIST item = nullptr;
    while (items->Next(1, &item, nullptr) == S_OK) {
        STRRET name{};
        wchar_t* text = nullptr;
        if (SUCCEEDED(bin->GetDisplayNameOf(item, SHGDN_INFOLDER, &name)) &&
            SUCCEEDED(::StrRetToStrW(&name, item, &text))) {
            names.push_back(platform::bytesOfWide(text));
            ::CoTaskMemFree(text);
        }
        ::CoTaskMemFree(item);
    }
    return names;
}

}  // namespace sorvane::test
