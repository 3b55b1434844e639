#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include "platform/Shortcut.h"
#include "platform/windows/ComApartment.h"
#include "tests/windows/UnderWine.h"
#include "tests/windows/WindowsTempTree.h"

namespace sorvane::platform {
namespace {

using test::WindowsTempTree;

// What a shell link holds, read back through the shell itself.
struct LinkContents {
    std::wstring path, arguments, workingFolder;
};

LinkContents readLink(const std::wstring& file) {
    const ComApartment com;
    ComPointer<IShellLinkW> link;
    ComPointer<IPersistFile> persist;
    LinkContents contents;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.outVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, persist.outVoid())) ||
        FAILED(persist->Load(file.c_str(), 0)))
        throw std::runtime_error("no shell link to read");
    wchar_t text[MAX_PATH * 2] = {};
    if (SUCCEEDED(link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH))) contents.path = text;
    if (SUCCEEDED(link->GetArguments(text, MAX_PATH * 2))) contents.arguments = text;
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH * 2))) contents.workingFolder = text;
    return contents;
}

TEST(WindowsShortcut, PointsAtTheProgramWithItsArgumentAndFolder) {
    WindowsTempTree tree;
    // The program's folder and the shortcut's both outside any code page.
    const std::string program = tree.writeFile("\xE7\xA8\x8B\\\xF0\x9F\x98\x80.exe", "MZ");
    const std::string folder = tree.path("\xE3\x82\xB9\\SendTo");  // made by CreateShortcut
    CreateShortcut(program, folder + "\\", "Sorvane");

    const std::wstring file = WindowsTempTree::wide(folder + "\\Sorvane.lnk");
    ASSERT_TRUE(test::pathExists(folder + "\\Sorvane.lnk"));
    const LinkContents link = readLink(file);
    // Wine 8 keeps the link's target as an item list of ANSI names and gives
    // back '?' for every character outside the code page; Windows keeps it.
    if (!test::underWine()) {
        EXPECT_EQ(link.path, WindowsTempTree::wide(program));
    }
    EXPECT_EQ(link.path.rfind(WindowsTempTree::wide(tree.root() + "\\"), 0), 0U);
    EXPECT_EQ(link.arguments, L"/starup");
    EXPECT_EQ(link.workingFolder, WindowsTempTree::wide(tree.path("\xE7\xA8\x8B")));
}

TEST(WindowsShortcut, ThrowsWithATextWhenItCannotBeWritten) {
    WindowsTempTree tree;
    const std::string program = tree.writeFile("Sorvane.exe", "MZ");
    // A file stands where the shortcut's folder should be.
    const std::string blocked = tree.writeFile("blocked");
    try {
        CreateShortcut(program, blocked + "\\inner", "Sorvane");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STRNE(error.what(), "");
    }
    EXPECT_FALSE(test::pathExists(blocked + "\\inner\\Sorvane.lnk"));
}

}  // namespace
}  // namespace sorvane::platform
